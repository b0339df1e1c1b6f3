/*
 * Writes a snippet to a script file in a temporary folder and runs it through the shell, with the
 * path and each argument quoted.
 */
#include "support/media_python.h"

#include "support/temp_dir.h"

namespace tabla::testing {

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      // Closes the quote, adds an escaped quote and reopens: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

int RunPython(const std::string& script, const std::vector<std::string>& args, std::string* out) {
  TempDir dir;
  const auto path = dir / "script.py";
  WriteFile(path, script);
  std::string command = "python3 " + ShellQuote(path.string());
  for (const auto& arg : args) command += " " + ShellQuote(arg);
  return RunCommand(command, out);
}

}  // namespace tabla::testing
