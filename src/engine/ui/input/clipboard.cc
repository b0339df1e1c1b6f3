/*
 * Both accessors share one function-local static string, created on first use and kept until exit.
 */
#include "engine/ui/input/clipboard.h"

namespace engine::ui {
namespace {
std::string& Text() {
  static std::string text;
  return text;
}
}  // namespace

const std::string& Clipboard::text() {
  return Text();
}

void Clipboard::set_text(std::string text) {
  Text() = std::move(text);
}

}  // namespace engine::ui
