// tabla-plinkogen: makes the Plinko way tables of an app's board on the virtual clock.
//
//   tabla-plinkogen --app DIR --out DIR [--start-force N] [--jobs N] [--board CONTENT-PATH]
//                   [--golden] [--render FILE.png] [--quiet]
//
// Runs the generator's unattended batch (JenKinsRunData) with the tables under OUT/Plinko: exit 0
// after "JenKinsRunData OnFinish", 2 when the pass limit stopped it (files written), 1 on error.
// --jobs N (default: the core count) splits it over N processes; every N writes the same tree.
// --golden prints the fixture's trajectory hash instead; --render draws the board and the golden
// run's paths as a PNG.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "coordinator.h"
#include "engine/base/log.h"
#include "golden.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "tabla-plinkogen: %s\n", why);
  std::fprintf(stderr,
               "usage: tabla-plinkogen --app DIR --out DIR [--start-force N] [--jobs N] [--board PATH]\n"
               "                       [--golden] [--render FILE.png] [--quiet]\n");
  return 1;
}

bool ParseInt(const char* text, int* out) {
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), *out);
  return ec == std::errc() && *end == '\0';
}

std::string Self(const char* argv0) {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return argv0;
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tabla::plinkogen;
  BatchOptions options;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int worker = -1;
  bool golden = false;
  std::string render;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--golden") {
      golden = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (!(v = value())) {
      return Usage(("missing value for " + arg).c_str());
    } else if (arg == "--app") {
      options.app = v;
    } else if (arg == "--out") {
      options.out = v;
    } else if (arg == "--board") {
      options.board = v;
    } else if (arg == "--render") {
      render = v;
    } else if (arg == "--start-force") {
      int n;
      if (!ParseInt(v, &n)) return Usage("--start-force needs an integer");
      options.start_force = n;
    } else if (arg == "--jobs") {
      if (!ParseInt(v, &jobs) || jobs < 1 || jobs > 256) return Usage("--jobs needs an integer from 1 to 256");
    } else if (arg == "--worker") {
      int k = 0, n = 0;
      if (std::sscanf(v, "%d/%d", &k, &n) != 2 || n < 1 || k < 0 || k >= n) return Usage("bad --worker");
      worker = k;
      jobs = n;
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (options.app.empty()) return Usage("--app is required");
  if (golden || !render.empty()) {
    GoldenRun run = RunGolden(options.app, options.board, !render.empty());
    if (golden) std::printf("%016llx saturations=%llu landed=%d\n", static_cast<unsigned long long>(run.hash),
                            static_cast<unsigned long long>(run.saturations), run.landed);
    if (!render.empty() && !RenderBoard(options.app, options.board, run, render)) return 1;
    return run.hash ? 0 : 1;
  }
  if (options.out.empty()) return Usage("--out is required");
  options.app = std::filesystem::absolute(options.app);
  options.out = std::filesystem::absolute(options.out);
  if (worker >= 0) return RunWorker(options, worker, jobs);
  if (jobs == 1) return RunBatch(options, {});
  return RunCoordinator(Self(argv[0]), options, jobs);
}
