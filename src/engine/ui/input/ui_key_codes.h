// Key codes as the engine numbers them, for the key names the input layer uses ("return", "a",
// "f1", "up"...). Unknown names give 0 (None).
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

int KeyCodeOf(std::string_view name);
std::string KeyNameOf(int code);

}  // namespace engine::ui
