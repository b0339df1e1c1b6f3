// devserver: the dev game server (see game_server.h) and its HTTP side (see http_side.h).
//
//   devserver [--port N] [--http-port N|-1] [--lifetime SECONDS] [--key TEXT] [--key-command N]
//             [--close-after K] [--send-length L]... [--burst N] [--chunk N]
//             [--stop-reading] [--receive-buffer BYTES] [--max-connections N] [--content TREE]
//
// Prints "devserver listening tcp=PORT http=PORT" as its first line (http=-1 without the HTTP side),
// then serves until the lifetime (default 600 s) runs out or it gets SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "game_server.h"
#include "http_side.h"

namespace {

// Written by the handler and polled by main's wait loop; volatile sig_atomic_t is a type the
// standard lets a signal handler write.
volatile std::sig_atomic_t signalled = 0;

// Does no more than set the flag, since joining threads or printing with stdio is not allowed in a
// signal handler. The shutdown itself is left to main.
void OnSignal(int) {
  signalled = 1;
}

struct Options {
  tabla::devserver::GameServerOptions game;
  int http_port = 0;
  double lifetime = 600;
  std::string content;
};

// Exits with 2, which keeps a bad command line apart from the 1 main returns for a failure at run
// time. As it never returns, callers need no error path after it.
[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "devserver: %s\nusage: devserver [--port N] [--http-port N|-1] [--lifetime S] [--key TEXT] "
               "[--key-command N] [--close-after K] [--send-length L]... [--burst N] [--chunk N] "
               "[--stop-reading] [--receive-buffer BYTES] [--max-connections N] [--content TREE]\n",
               why);
  std::exit(2);
}

// The whole text must be one decimal number: "-1" passes, while "", "12x" and "0.5" end in
// Usage().
long Number(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') Usage("not a number");
  return v;
}

// A repeated option overwrites its earlier value, except --send-length, which appends, so the
// lengths are sent in command-line order. Ranges are checked after the loop, for the ports and the
// lifetime.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so each branch calls it
    // just once. For example, "--key --port" makes "--port" the key.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(("missing value for " + a).c_str());
      return argv[++i];
    };
    if (a == "--port")
      o.game.port = static_cast<int>(Number(value()));
    else if (a == "--http-port")
      o.http_port = static_cast<int>(Number(value()));
    else if (a == "--lifetime")
      o.lifetime = static_cast<double>(Number(value()));
    else if (a == "--key")
      o.game.key = value();
    else if (a == "--key-command")
      o.game.key_command = static_cast<int>(Number(value()));
    else if (a == "--close-after")
      o.game.close_after = static_cast<int>(Number(value()));
    else if (a == "--send-length")
      o.game.send_lengths.push_back(static_cast<std::int32_t>(Number(value())));
    else if (a == "--burst")
      o.game.burst = static_cast<int>(Number(value()));
    else if (a == "--chunk")
      o.game.chunk = static_cast<int>(Number(value()));
    else if (a == "--stop-reading")
      o.game.stop_reading = true;
    else if (a == "--receive-buffer")
      o.game.receive_buffer = static_cast<int>(Number(value()));
    else if (a == "--content")
      o.content = value();
    else if (a == "--max-connections")
      o.game.max_connections = static_cast<int>(Number(value()));
    else
      Usage(("unknown option " + a).c_str());
  }
  // The HTTP port alone may be -1, which main takes as leaving the HTTP side out.
  if (o.game.port < 0 || o.game.port > 65535 || o.http_port < -1 || o.http_port > 65535)
    Usage("port out of range");
  if (o.lifetime <= 0) Usage("the lifetime must be above 0");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A write to a socket whose peer has gone then returns an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    tabla::devserver::GameServer game(options.game);
    game.Start();
    // Declared after game, so when an exception leaves this block the HTTP side is destroyed, and
    // its thread joined, before the game server.
    std::optional<tabla::devserver::HttpSide> http;
    if (options.http_port >= 0) {
      http.emplace();
      if (!options.content.empty() && !http->ServeTree(options.content))
        throw std::runtime_error("no content tree at " + options.content);
      http->Start(options.http_port);
    }
    std::printf("devserver listening tcp=%d http=%d\n", game.port(), http ? http->port() : -1);
    // Into a pipe stdout is fully buffered, so without the flush a parent process waiting for the
    // port numbers would not see the line yet.
    std::fflush(stdout);
    // Counts 50 ms naps rather than reading a clock: the default 600 s is about 12000 of them. A
    // signal is noticed after one nap at most, even when another thread receives it.
    for (double waited = 0; waited < options.lifetime && !signalled; waited += 0.05) {
      struct timespec pause {
        0, 50 * 1000 * 1000
      };
      nanosleep(&pause, nullptr);
    }
    if (http) http->Stop();
    game.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
