#include "platform/sdk/other_wrappers.h"

#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "engine/java/journal.h"

namespace tabla {

void RecordWrapperCall(const char* wrapper, const std::string& call) {
  Logger::Infor(std::string("SDK ") + wrapper + "." + call);
  engine::java::Journal::Global().Add({"sdk", wrapper, call, nlohmann::ordered_json::array(),
                                       nlohmann::ordered_json{{"type", "void"}}});
}

void FBToolKit::OnApplicationPause(bool isPause) {
  RecordWrapperCall("FBToolKit", "OnApplicationPause(" + BoolText(isPause) + ")");
}

void FBToolKit::FacebookLogAppEvent(const std::string& evtName, float valToSum, const std::string& paramsMapJson) {
  RecordWrapperCall("FBToolKit", "FacebookLogAppEvent(" + evtName + ", " + FloatText(valToSum) + ", " +
                                     engine::java::Redact(paramsMapJson) + ")");
}

}  // namespace tabla
