// Texts of values as the host writes them into logs and script arguments: flags as "True" and
// "False"; numbers as the shortest decimal that reads back to the same value ("0.1", "3", "1e+20"),
// culture-invariant.
#pragma once

#include <string>

namespace tabla {

std::string BoolText(bool value);
std::string FloatText(float value);
std::string FloatText(double value);

}  // namespace tabla
