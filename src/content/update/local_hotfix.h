// LocalHotfix: the development switch that points the version request and the content at a
// development server. It is off and nothing switches it on; the server's host and port are the
// setting "content.localHotfixHost".
#pragma once

#include <string>

namespace tabla {

class LocalHotfix {
 public:
  static inline std::string HotUpdateURLProtocol = "http";
  static inline std::string HotUpdateURLPath = "hotupdate";
  static inline bool isLocalHotfix = false;
  static inline std::string ProjectName = "Kartela_1.2.16";
  static inline std::string AppName = "Kartela";

  static std::string HotUpdateURLHost();
  // "{protocol}://{host}/{path}/HotUpdate.txt"
  static std::string HotUpdateInfoUrl();
  // "{protocol}://{host}/{path}/{ProjectName}/Bundles/{AppName}/"
  static std::string HotUpdateUrl();
  // The project folder's name: the last part of the app folder.
  static std::string projectName();

  static constexpr const char* kHostSetting = "content.localHotfixHost";
  static constexpr const char* kHostDefault = "127.0.0.1:8000";
};

}  // namespace tabla
