// tabla-player: runs an app folder (by default the demo app) on the headless engine, with the host's
// layers composed, so that a first scene holding TablaClient starts the host.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/host_commands.h"
#include "app/host_composition.h"
#include "engine/base/log.h"
#include "engine/player/app_player.h"

namespace {

constexpr const char* kUsage =
    "usage: tabla-player [--app DIR] [--data DIR] [--cache DIR] [--platform android|desktop]\n"
    "                    [--frames N] [--seconds S] [--virtual-clock] [--fps N] [--log-all]\n"
    "                    [--settings FILE] [--deep-link URL]\n"
    "Commands on standard input, one a line: pause, resume, quit, send OBJECT METHOD TEXT, key NAME,\n"
    "mic FILE.wav, mic silence, mic none, dialog confirm, dialog cancel, ui dump|click|press|move|\n"
    "release|scroll|key|text|screen ..., clipboard, java ..., device ..., screen load FILE, sdk ...\n";

// SIGINT and SIGTERM received so far (a lock-free atomic: safe in a signal handler).
std::atomic<int> stop_signals{0};

void OnSignal(int) {
  stop_signals.fetch_add(1);
}

// How long the scripts have to return, after a stop signal and then after the interrupt.
constexpr auto kStopGrace = std::chrono::seconds(2);

// Watches for stop signals until `done`: the first ends the player after the current frame; a
// second one, or a run that has not ended kStopGrace later, interrupts the scripts; a run that has
// still not ended kStopGrace after that (a script loop the interrupt cannot reach) ends the process
// at once with the interrupted status.
void WatchStopSignals(engine::AppPlayer& player, const std::atomic<bool>& done) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> stopping, interrupted;
  while (!done) {
    const int signals = stop_signals.load();
    const auto now = Clock::now();
    if (signals > 0 && !stopping) {
      stopping = now;
      player.RequestStop();
    }
    if (stopping && !interrupted && (signals > 1 || now - *stopping >= kStopGrace)) {
      std::fprintf(
          stderr, "tabla-player: %s; interrupting the scripts\n",
          signals > 1 ? "a second stop signal" : "the scripts did not return within 2 s of the stop signal");
      interrupted = now;
      player.Interrupt();
    }
    if (interrupted && now - *interrupted >= kStopGrace) {
      std::fprintf(stderr, "tabla-player: the scripts did not stop when interrupted; exiting at once\n");
      std::fflush(nullptr);
      std::_Exit(engine::AppPlayer::kInterruptedStatus);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

[[noreturn]] void UsageError(const std::string& message) {
  std::fprintf(stderr, "tabla-player: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

long ParseLong(const std::string& flag, const std::string& text) {
  try {
    size_t used = 0;
    long value = std::stol(text, &used);
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  UsageError(flag + " needs a whole number, got '" + text + "'");
}

double ParseSeconds(const std::string& text) {
  try {
    size_t used = 0;
    double value = std::stod(text, &used);
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  UsageError("--seconds needs a number of seconds, got '" + text + "'");
}

engine::PlayerOptions ParseArguments(int argc, char** argv) {
  engine::PlayerOptions options;
  options.app = TABLA_DEMO_APP;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--app") {
      options.app = value();
    } else if (arg == "--data") {
      options.data = value();
    } else if (arg == "--cache") {
      options.cache = value();
    } else if (arg == "--settings") {
      options.settings_file = value();
    } else if (arg == "--platform") {
      std::string p = value();
      if (!engine::ParsePlatform(p, &options.platform))
        UsageError("--platform is android or desktop, got '" + p + "'");
    } else if (arg == "--frames") {
      options.frames = ParseLong(arg, value());
    } else if (arg == "--seconds") {
      options.seconds = ParseSeconds(value());
    } else if (arg == "--fps") {
      options.fps = static_cast<int>(ParseLong(arg, value()));
    } else if (arg == "--virtual-clock") {
      options.virtual_clock = true;
    } else if (arg == "--deep-link") {
      options.deep_link = value();
    } else if (arg == "--log-all") {
      options.log_all = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      UsageError("unknown argument '" + arg + "'");
    }
  }
  return options;
}

// Reads commands from standard input until `done`; polls so that it can be joined.
void ReadCommands(engine::AppPlayer& player, const std::atomic<bool>& done) {
  std::string pending;
  char buf[4096];
  while (!done) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&fd, 1, 50);
    if (ready <= 0) continue;
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) return;  // end of input: the player goes on
    pending.append(buf, static_cast<size_t>(n));
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      player.Command(tabla::TranslateHostCommand(line));
      pending.erase(0, newline + 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::PlayerOptions options = ParseArguments(argc, argv);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);
  tabla::ComposeHost();
  try {
    engine::AppPlayer player(options);
    // The stop signals are watched from here on, so that a script stuck while the first scene loads
    // is interrupted as well.
    std::atomic<bool> done{false};
    std::thread watcher(WatchStopSignals, std::ref(player), std::cref(done));
    std::thread reader;
    int status = 1;
    try {
      player.LoadFirstScene();
      reader = std::thread(ReadCommands, std::ref(player), std::cref(done));
      status = player.Run();
    } catch (const engine::PlayerError& e) {
      std::fprintf(stderr, "tabla-player: %s\n", e.what());
    }
    done = true;
    if (reader.joinable()) reader.join();
    watcher.join();
    return status;
  } catch (const engine::PlayerError& e) {
    std::fprintf(stderr, "tabla-player: %s\n", e.what());
    return 1;
  }
}
