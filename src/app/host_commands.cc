/*
 * Splits a line at whitespace and matches its leading words; in rewritten lines, words past the
 * second are dropped and a missing button becomes empty.
 */
#include "app/host_commands.h"

#include <sstream>

namespace tabla {

std::string TranslateHostCommand(const std::string& line) {
  std::istringstream in(line);
  std::string verb, button;
  in >> verb >> button;
  if (verb == "network") return "send VersionManager Network " + button;
  if (verb == "content" && button == "dump") return "send VersionManager ContentDump -";
  if (verb != "dialog") return line;
  return "send TipsManager DialogButton " + button;
}

}  // namespace tabla
