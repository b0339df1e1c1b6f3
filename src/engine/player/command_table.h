// PlayerCommands: the table of the player's standard-input commands beyond its own (pause, resume,
// quit, send, key). Each library that adds commands registers them in its own file; the player asks
// the table for a verb it does not know. A command answers with at most one JSON line on standard
// output (Answer).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class AppPlayer;

class PlayerCommands {
 public:
  // `args` is the rest of the line after the verb, leading blanks removed.
  using Handler = std::function<void(AppPlayer& player, const std::string& args)>;

  static void Add(std::string verb, Handler handler);
  // False when no command of that verb is registered.
  static bool Run(AppPlayer& player, std::string_view verb, const std::string& args);
  // Writes one JSON line to standard output and flushes it.
  static void Answer(const nlohmann::json& answer);
  // The registered verbs, for the usage text.
  static std::string Verbs();
};

// The commands of the libraries below the player (registered by the player at start-up).
void AddEngineCommands();

}  // namespace engine
