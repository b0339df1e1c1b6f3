// Runs a Python 3 snippet (standard library only) as an independent peer for the media tests.
#pragma once

#include <string>
#include <vector>

namespace tabla::testing {

// Runs `script` with `args` (each passed as one argument, quoted); returns the exit status and puts
// the standard output in *out. Standard error goes to the test's own.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string* out);

// Quotes one argument for /bin/sh.
std::string ShellQuote(const std::string& arg);

}  // namespace tabla::testing
