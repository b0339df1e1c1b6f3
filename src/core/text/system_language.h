// SystemLanguage: the platform's system language as its SDK reports it (SDKUtils.GetSystemLanguage),
// a short code such as "en" or "fil". The platform layer installs the source; without one the
// answer is empty text, as the SDK gives without its platform object.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace tabla {

class SystemLanguage {
 public:
  using Source = std::function<std::string()>;
  // An empty source uninstalls.
  static void SetSource(Source source);
  static std::string Get();
};

}  // namespace tabla
