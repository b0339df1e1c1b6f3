/*
 * Splits one batch over several processes that advance in lockstep. The coordinator starts the
 * workers over pipes, then goes round by round: it reads one message from each worker, merges them
 * and sends the same answer to each, until a merged message is final. The worker's side is the
 * merge hook, which sends its share and blocks until the answer comes. A worker's standard output
 * carries these messages, so other text printed there would break the decoding.
 */
#include "coordinator.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "sample_wire.h"

// POSIX leaves this declaration to the program; the workers get the coordinator's environment
// through it.
extern char** environ;

namespace tabla::plinkogen {
namespace {

struct Worker {
  pid_t pid = -1;
  FILE* to = nullptr;    // its standard input
  FILE* from = nullptr;  // its standard output
};

// The arguments come by value because argv points into their strings, which must stay in place
// until posix_spawn returns.
bool Spawn(const std::string& self, std::vector<std::string> args, Worker* w) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The actions run in the order they were added, so the raw pipe ends are closed only after their
  // copies stand at 0 and 1.
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  args.insert(args.begin(), self);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&w->pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. With out[1] still open here, reading from a worker that has
  // died would block instead of reaching the end of the stream.
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }
  w->to = fdopen(in[1], "w");
  w->from = fdopen(out[0], "r");
  return w->to && w->from;
}

// Gives the exit code, or 1 for a worker that never started or was ended by a signal. The pid
// check matters: waitpid with -1 would collect whichever child ends first.
int Wait(Worker& w) {
  if (w.to) fclose(w.to);
  if (w.from) fclose(w.from);
  w.to = w.from = nullptr;
  int status = 0;
  if (w.pid > 0 && waitpid(w.pid, &status, 0) == w.pid && WIFEXITED(status)) return WEXITSTATUS(status);
  return 1;
}

// The world here serves only the exporter component: no board is loaded and no frame is stepped.
void WriteExports(const BatchOptions& options, const MergeMessage& merged) {
  ToolEnvironment env(options.app, options.out);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  auto* exporter = engine::GameObject::Create("Exporter")->AddComponent<PlinkoBallTestManager>();
  exporter->testDataDic = merged.table;
  exporter->errorShotDataClass = merged.errors;
  exporter->ExportBatchFiles();
}

}  // namespace

int RunCoordinator(const std::string& self, const BatchOptions& options, int jobs) {
  std::filesystem::path work = options.out / ".plinkogen-workers";
  engine::files::RemoveAll(work);
  engine::files::RemoveAll(options.out / "Plinko");
  std::vector<Worker> workers(jobs);
  for (int k = 0; k < jobs; ++k) {
    // Each worker gets a data folder of its own: with 4 jobs the third runs as "--worker 2/4" in
    // .plinkogen-workers/2.
    std::vector<std::string> args = {"--app", options.app.string(), "--out", (work / std::to_string(k)).string(),
                                     "--worker", fmt::format("{}/{}", k, jobs), "--board", options.board};
    if (options.start_force) args.insert(args.end(), {"--start-force", std::to_string(*options.start_force)});
    if (k > 0 || options.quiet) args.push_back("--quiet");
    if (!Spawn(self, args, &workers[k])) {
      engine::Log::Error("tabla-plinkogen: cannot start a worker");
      for (auto& w : workers) Wait(w);
      return 1;
    }
  }
  int status = 0;
  for (bool done = false; !done;) {
    std::vector<MergeMessage> shares;
    for (auto& w : workers) {
      auto message = Decode(w.from);
      if (!message) {
        done = true;
        status = 1;
        break;
      }
      shares.push_back(std::move(*message));
    }
    if (status) break;
    MergeMessage merged = MergeShares(shares);
    if (merged.final) {
      WriteExports(options, merged);
      done = true;
    }
    // The final answer is sent too, since the workers wait for it. Without the flush the text
    // could stay in the buffer while both sides wait.
    std::string text = Encode(merged);
    for (auto& w : workers) {
      fputs(text.c_str(), w.to);
      fflush(w.to);
    }
  }
  int first = 1;
  for (int k = 0; k < jobs; ++k) {
    int rc = Wait(workers[k]);
    if (k == 0) first = rc;
  }
  if (status) {
    engine::Log::Error("tabla-plinkogen: a worker stopped before the batch ended");
    first = 1;
  }
  engine::files::RemoveAll(work);
  return first;
}

int RunWorker(const BatchOptions& options, int worker, int workers) {
  PlinkoBatchHooks hooks;
  hooks.exports = false;
  hooks.shoots = [=](long sequence) { return sequence % workers == worker; };
  hooks.merge = [=](PlinkoBatchHooks::SampleTable* table, PlinkoBatchHooks::SampleList* errors, bool final) {
    MergeMessage all{final, *table, *errors};
    // After a merge the tables also hold the other workers' samples, so only this worker's own are
    // sent; otherwise they would come back doubled.
    std::string text = Encode(OwnShare(all, worker, workers));
    fputs(text.c_str(), stdout);
    fflush(stdout);
    auto merged = Decode(stdin);
    if (!merged) {
      engine::Log::Error("tabla-plinkogen worker: the coordinator went away");
      std::_Exit(1);
    }
    *table = std::move(merged->table);
    *errors = std::move(merged->errors);
  };
  return RunBatch(options, hooks);
}

}  // namespace tabla::plinkogen
