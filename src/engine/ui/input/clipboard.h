// Clipboard: the text the app copies and pastes. Headless there is no system clipboard, so it is
// held in memory for the process (the player's `clipboard` command prints it).
#pragma once

#include <string>

namespace engine::ui {

class Clipboard {
 public:
  static const std::string& text();
  static void set_text(std::string text);
};

}  // namespace engine::ui
