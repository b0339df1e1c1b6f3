// SDKModule: a routing module for SDK results keyed by "Method". The host never creates one and
// nothing listens to CallBackNotify.
#pragma once

#include <string>

#include "core/base/corvana_delegates.h"
#include "core/modules/tool_base_module.h"

namespace tabla {

class SDKModule final : public ToolBaseModule {
 public:
  static inline CorvanaDelegates::StringDelegate CallBackNotify;

  const std::string& Name() const override;
  // Parses a flat JSON object of texts; dispatches CallBackNotify for its "Method" with the text.
  void NotifyHandle(const std::string& jsonData);
};

}  // namespace tabla
