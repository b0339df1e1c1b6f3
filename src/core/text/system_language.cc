#include "core/text/system_language.h"

namespace tabla {
namespace {

SystemLanguage::Source& Slot() {
  static SystemLanguage::Source source;
  return source;
}

}  // namespace

void SystemLanguage::SetSource(Source source) {
  Slot() = std::move(source);
}

std::string SystemLanguage::Get() {
  return Slot() ? Slot()() : std::string();
}

}  // namespace tabla
