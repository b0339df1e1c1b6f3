/*
 * Maps verbs to handlers in one process-wide table, created on first use so that registration does
 * not depend on static initialization order. Add replaces an earlier handler of the same verb; Run
 * looks one up and calls it.
 */
#include "engine/player/command_table.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

std::map<std::string, PlayerCommands::Handler, std::less<>>& Table() {
  static std::map<std::string, PlayerCommands::Handler, std::less<>> table;
  return table;
}

}  // namespace

void PlayerCommands::Add(std::string verb, Handler handler) {
  Table()[std::move(verb)] = std::move(handler);
}

bool PlayerCommands::Run(AppPlayer& player, std::string_view verb, const std::string& args) {
  auto it = Table().find(verb);
  if (it == Table().end()) return false;
  it->second(player, args);
  return true;
}

void PlayerCommands::Answer(const nlohmann::json& answer) {
  // Invalid UTF-8 is replaced rather than thrown on, and newlines inside strings are escaped, so
  // the answer stays one line.
  std::string line = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string PlayerCommands::Verbs() {
  std::string out;
  for (auto& [verb, handler] : Table()) out += (out.empty() ? "" : ", ") + verb;
  return out;
}

}  // namespace engine
