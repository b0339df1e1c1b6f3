// The text libzip gives for one of its error codes.
#pragma once

#include <string>

namespace engine {

std::string ZipErrorText(int code);

}  // namespace engine
