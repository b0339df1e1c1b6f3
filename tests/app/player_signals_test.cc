// SIGINT and SIGTERM: the player as a child process running the host with scripts that behave, and
// with scripts that never return.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using Clock = std::chrono::steady_clock;

const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

// The player with its standard input on /dev/null and both outputs into a file; killed on destruction.
class RunningPlayer {
 public:
  RunningPlayer(std::vector<std::string> argv, const std::filesystem::path& out) : out_(out) {
    std::filesystem::remove(out);  // no earlier run's output may be read as this one's
    argv.insert(argv.begin(), kPlayer);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, STDIN_FILENO);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~RunningPlayer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string output() const { return std::filesystem::exists(out_) ? ReadFile(out_) : ""; }
  bool WaitFor(const std::string& text, std::chrono::seconds limit) const {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
      if (output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Signal(int sig) const { kill(pid_, sig); }
  // The exit status, or -1 when the player still runs after `limit`.
  int WaitExit(std::chrono::seconds limit) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  std::filesystem::path out_;
  pid_t pid_ = -1;
};

// Scripts that set an unsaved preference at their fifth frame, say so, then run `then`.
std::string MainScript(const std::string& then) {
  return R"(
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }
local function noop() end
LuaAPI.Tcp.OnStart, LuaAPI.Tcp.OnSocket, LuaAPI.Http.OnNotify, LuaAPI.Native.OnNotify = noop, noop, noop, noop
LuaAPI.UI.OnEvent, LuaAPI.UI.OnNotify, LuaAPI.KestroGameObjectNotify = noop, noop, noop
LuaAPI.OnTextDownload, LuaAPI.OnTextureDownload = noop, noop
function Main() end
local frames = 0
function LuaAPI.GameUpdate()
  frames = frames + 1
  if frames == 5 then
    PersistentDataMgr.SetInt("signal.test", 42)
    Logger.Error("signal-test: ready")
    )" + then +
         R"(
  end
end
)";
}

class PlayerSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app,
                          std::filesystem::copy_options::recursive);
  }
  std::unique_ptr<RunningPlayer> Start(const std::string& then) {
    WriteFile(app / "content/Assets/Scripts_lua/Main.lua", MainScript(then));
    return std::make_unique<RunningPlayer>(
        std::vector<std::string>{"--app", app.string(), "--data", (dir / "data").string(), "--cache",
                                 (dir / "cache").string(), "--platform", "desktop", "--virtual-clock"},
        dir / "out.txt");
  }
  // Whether the preference the scripts set reached the database file (read with Python's sqlite3).
  bool PreferenceSaved() {
    const std::string script =
        "import sqlite3, sys\n"
        "db = sqlite3.connect(sys.argv[1])\n"
        "rows = [r for (t,) in db.execute(\"select name from sqlite_master where type='table'\")\n"
        "        for r in db.execute('select * from ' + t)]\n"
        "print(any('signal.test' in str(r) and '42' in str(r) for r in rows))\n";
    WriteFile(dir / "prefs.py", script);
    std::string out;
    RunCommand("python3 " + (dir / "prefs.py").string() + " " + (dir / "data/PlayerPrefs.sqlite").string(),
               &out);
    return out.find("True") != std::string::npos;
  }

  TempDir dir;
  std::filesystem::path app = dir / "demo";
};

TEST_F(PlayerSignalsTest, AStopSignalEndsThePlayerAfterTheFrameWithThePreferencesSaved) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    std::filesystem::remove_all(dir / "data");
    auto player = Start("");
    ASSERT_TRUE(player->WaitFor("signal-test: ready", std::chrono::seconds(60))) << player->output();
    player->Signal(sig);
    EXPECT_EQ(player->WaitExit(std::chrono::seconds(20)), 0) << player->output();
    EXPECT_TRUE(PreferenceSaved());
  }
}

TEST_F(PlayerSignalsTest, AScriptThatDoesNotReturnIsInterruptedAndThePlayerExitsNonZero) {
  struct Case {
    const char* name;
    const char* then;
    bool second_signal;
    const char* says;
    bool saved;
  };
  const Case cases[] = {
      // Interpreted code reaches the interrupt: the frame unwinds and the player ends in order.
      {"interpreted loop", "jit.off(); while true do end", false, "interrupted: the player is stopping",
       true},
      {"second signal", "jit.off(); while true do end", true, "a second stop signal; interrupting", true},
      // A loop the JIT compiled never reaches it: the player ends at once, 2 s later.
      {"compiled loop", "while true do end", false, "did not stop when interrupted; exiting at once", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir / "data");
    auto player = Start(c.then);
    ASSERT_TRUE(player->WaitFor("signal-test: ready", std::chrono::seconds(60))) << player->output();
    player->Signal(SIGTERM);
    if (c.second_signal) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      player->Signal(SIGINT);
    }
    EXPECT_EQ(player->WaitExit(std::chrono::seconds(30)), 3) << player->output();
    const std::string out = player->output();
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(PreferenceSaved(), c.saved);
  }
}

}  // namespace
