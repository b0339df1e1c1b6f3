// MD5 digests as hexadecimal text (32 digits).
#pragma once

#include <string>
#include <string_view>

namespace tabla {

enum class HexCase { Lower, Upper };

std::string Md5Hex(std::string_view bytes, HexCase hex_case = HexCase::Lower);

}  // namespace tabla
