#include "platform/sdk/other_wrappers.h"

#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "engine/java/journal.h"

namespace tabla {

void RecordWrapperCall(const char* wrapper, const std::string& method, nlohmann::ordered_json args,
                       const std::string& shown) {
  Logger::Infor(std::string("SDK ") + wrapper + "." + method + shown);
  engine::java::Journal::Global().Add(
      {"sdk", wrapper, method, std::move(args), nlohmann::ordered_json{{"type", "void"}}});
}

void FBToolKit::OnApplicationPause(bool isPause) {
  RecordWrapperCall("FBToolKit", "OnApplicationPause", {{{"type", "boolean"}, {"value", isPause}}},
                    "(" + BoolText(isPause) + ")");
}

void FBToolKit::FacebookLogAppEvent(const std::string& evtName, float valToSum,
                                    const std::string& paramsMapJson) {
  const std::string params = engine::java::Redact(paramsMapJson);
  RecordWrapperCall("FBToolKit", "FacebookLogAppEvent",
                    {engine::java::TypedText(evtName),
                     {{"type", "float"}, {"value", valToSum}},
                     engine::java::TypedText(paramsMapJson)},
                    "(" + evtName + ", " + FloatText(valToSum) + ", " + params + ")");
}

}  // namespace tabla
