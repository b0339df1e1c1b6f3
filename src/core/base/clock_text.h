// Texts of the clock used in reports and dialogs: the local date and time as
// "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <ctime>
#include <string>

namespace tabla {

// Now, in the local time zone.
std::string LocalDateTimeText();
// The given moment (seconds since 1970 UTC), in the local time zone.
std::string LocalDateTimeText(std::time_t moment);

}  // namespace tabla
