// Key codes: the number of each key by its input name (the lower-case names the engine's input
// polls: "escape", "return", "space", "a", "f1", "left shift", "[0]" for keypad 0, "mouse 0"...).
// Printable keys carry their ASCII code; the others the classic numbering above 255 (keypad from
// 256, arrows 273 to 276, F1 282, modifiers 303 to 313, mouse buttons 323 to 329).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// 0 for an unknown name.
int KeyCodeNumber(std::string_view name);
// The input name of a key code ("none" for 0 and for numbers no key has).
std::string KeyCodeName(int code);

}  // namespace engine
