/*
 * Records a wrapper call twice: first as a readable log line, then as a journal entry whose result
 * is typed void whatever the method.
 */
#include "platform/sdk/other_wrappers.h"

#include "core/base/logger.h"
#include "engine/java/journal.h"

namespace tabla {

void RecordWrapperCall(const char* wrapper, const std::string& method, nlohmann::ordered_json args,
                       const std::string& shown) {
  Logger::Infor(std::string("SDK ") + wrapper + "." + method + shown);
  engine::java::Journal::Global().Add(
      {"sdk", wrapper, method, std::move(args), nlohmann::ordered_json{{"type", "void"}}});
}

}  // namespace tabla
