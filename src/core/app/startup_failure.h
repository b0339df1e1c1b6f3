// Start-up failures: what a start-up state does with an exception thrown while it is entered or
// inside its start-up routines. It pushes the dialog "InitFaild" (both buttons quit, empty button
// texts) with `prefix` + the local date and time + `dialog_text`, sends the crash report "InitFaild"
// with `prefix` + the local date and time + the exception message and `stack`, and logs the
// exception message as an error. The state stays current; the user can only quit. Without a dialog
// layer the host quits at once.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/base/exception_text.h"

namespace tabla {

// The exception's message: what() of a std::exception, else a fixed text.
using engine::ExceptionText;

// `dialog_text` empty: the dialog shows the exception message.
void ReportStartupFailure(std::string_view prefix, const std::exception_ptr& error, std::string_view stack,
                          std::string_view dialog_text = {});

}  // namespace tabla
