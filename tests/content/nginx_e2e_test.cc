// The player on a copy of the demo against nginx started on 127.0.0.1 with its own prefix: the
// content arrives signed, verified and resumable, with nginx's access log (with each request's Range)
// as the witness.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "content/package/digest.h"
#include "package_fixture.h"
#include "publisher.h"
#include "support/media_python.h"
#include "support/temp_dir.h"
#include "support/web_test_cert.h"

namespace tabla {
namespace {

using testing::RandomBytes;
using testing::ReadFile;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// Publishes the demo's content into a folder that nginx serves, runs the player against it and
// checks the player's log, its data folder and nginx's access log. A test starts nginx, publishes,
// writes the settings and then runs, in that order, because the URL scheme depends on the
// certificate that starting with TLS creates. The player's input comes from shell loops that watch
// its output file and send a command once a text appears. The data folder survives from run to run
// within a test unless the test removes it, which is how second starts, resumed downloads and
// rejected updates are set up.
const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

// Binding to port 0 makes the system choose an unused port; the script prints it and gives it up
// on exit, leaving it for nginx to bind.
int FreePort() {
  std::string out;
  RunCommand(
      "python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); print(s.getsockname()[1])'",
      &out);
  return std::stoi(out);
}

class NginxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Others may read and enter the folder, so nginx can serve the tree even when it runs under
    // another account.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app, fs::copy_options::recursive);
    // No automatic group: what a start fetches is the preload content alone.
    WriteFile(app / "content/Assets/Arts/Config/Runtime/GroupInfoConfig.asset",
              R"({"$type": "GroupInfo", "allGroup": [{"GroupName": "core", "IsAutoDownload": false},
                  {"GroupName": "extras", "IsAutoDownload": false}], "preloadGroup": ["core"], "preloadAsset": [],
                  "isCompletePkg": false})");
    // The private key stays in the file, where Publish signs with it; the returned key goes into
    // the player's settings as publicKey.
    key_ = publish::GenerateKey(dir / "content.key");
    port_ = FreePort();
  }
  // Runs before the members are destroyed, so the pid file is still there when nginx is stopped.
  void TearDown() override { StopNginx(); }

  // With `redirect_to_http` the TLS server sends the version request on to a plain server.
  void StartNginx(bool tls = false, bool redirect_to_http = false) {
    // Chosen before the configuration is put together, since both Redirect and PlainServer write
    // this port into it.
    if (redirect_to_http) plain_port_ = FreePort();
    const fs::path prefix = dir / "nginx";
    // nginx opens its logs at the start and doesn't create a missing folder for them.
    fs::create_directories(prefix / "logs");
    std::string listen = "listen 127.0.0.1:" + std::to_string(port_) + (tls ? " ssl" : "") + ";";
    std::string certs;
    if (tls) {
      fs::create_directories(dir / "tls");
      // Filling cert_ is also what switches Scheme() to https for Publish and WriteSettings.
      cert_ = testing::MakeSelfSignedCertificate(dir / "tls");
      certs = "ssl_certificate " + cert_.cert.string() + "; ssl_certificate_key " + cert_.key.string() + ";";
    }
    // As a daemon nginx lets the command return once it is up, and without a master process the
    // pid file names the one process to kill. A log line reads like GET /bundles/x.bundle
    // "bytes=500-" 206, with "-" between the quotes when no Range was sent. Bundles alone are
    // slowed: the first 64k go at full speed, the rest at rate_ bytes a second.
    WriteFile(prefix / "nginx.conf",
              "daemon on; master_process off; pid " + (prefix / "nginx.pid").string() + ";\nerror_log " +
                  (prefix / "logs/error.log").string() +
                  ";\nevents { worker_connections 64; }\nhttp {\n"
                  "  log_format ranges '$request_method $uri \"$http_range\" $status';\n"
                  "  access_log " +
                  (prefix / "logs/access.log").string() +
                  " ranges;\n"
                  "  client_body_temp_path " +
                  (prefix / "tmp").string() +
                  ";\n"
                  "  server { " +
                  listen + " " + certs + " root " + tree().string() +
                  ";\n    location ~ \\.bundle$ { limit_rate_after 64k; limit_rate " + std::to_string(rate_) +
                  "; }\n" + Redirect(redirect_to_http) + " }\n" + PlainServer(redirect_to_http) + "}\n");
    fs::create_directories(prefix / "tmp");
    // A failure leaves this function with running_ still false, so TearDown doesn't try to kill a
    // server that never started.
    ASSERT_EQ(RunCommand("nginx -p " + ShellQuote(prefix.string()) + " -c " +
                         ShellQuote((prefix / "nginx.conf").string()) + " 2>&1"),
              0)
        << ReadFile(prefix / "logs/error.log");
    running_ = true;
  }
  // The exact match sends on the version request alone; everything else stays with the first
  // server.
  std::string Redirect(bool on) const {
    if (!on) return "";
    return "    location = /version/upgrade/client_update_config { return 302 http://127.0.0.1:" +
           std::to_string(plain_port_) + "/version/upgrade/client_update_config; }\n";
  }
  // Serves the same tree without TLS on the port that Redirect points to.
  std::string PlainServer(bool on) const {
    if (!on) return "";
    return "  server { listen 127.0.0.1:" + std::to_string(plain_port_) + "; root " + tree().string() +
           "; }\n";
  }
  void StopNginx() {
    if (!running_) return;
    RunCommand("kill $(cat " + ShellQuote((dir / "nginx/nginx.pid").string()) + ") 2>/dev/null");
    running_ = false;
  }
  fs::path tree() const { return dir / "tree"; }
  std::string Scheme() const { return cert_.cert.empty() ? "http" : "https"; }
  // The result reads "published r2" or "unchanged r2", so a test can check with one comparison
  // that a revision was made and which one.
  std::string Publish(const fs::path& content) {
    auto result = publish::Publish(
        {content, tree(), dir / "content.key", Scheme() + "://127.0.0.1:" + std::to_string(port_) + "/", {}});
    return (result.changed ? "published r" : "unchanged r") + std::to_string(result.revision);
  }
  void WriteSettings(const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json settings = {
        {"player", {{"firstScene", "Init"}}},
        {"core",
         {{"hotUpdateURLProtocol", Scheme()}, {"hotUpdateURLHost", "127.0.0.1:" + std::to_string(port_)}}},
        {"content", {{"simulation", false}, {"publicKey", key_}, {"allowLoopbackHttp", true}}}};
    // The patch merges key by key: {"content": {"allowLoopbackHttp": false}} changes that entry
    // and leaves publicKey and simulation alone. The file is written whole each time, so the
    // extras of an earlier call are gone.
    settings.merge_patch(extra);
    WriteFile(dir / "settings.json", settings.dump());
  }
  // Runs the player; `feed` is a shell command whose output is its standard input.
  std::string Run(const std::string& feed, const std::string& platform = "desktop") {
    // The feeds search this file while the player runs; text left from the previous run would make
    // them answer too early.
    fs::remove(dir / "out.txt");
    // The exit status is dropped, so tests judge by the output, and a hanging player is ended
    // after 60 s. `platform` goes in unquoted and may carry further options, as in "desktop
    // --virtual-clock --frames 150".
    RunCommand("(" + feed + ") | timeout 60 " + kPlayer + " --app " + app.string() + " --data " +
               data().string() + " --cache " + (dir / "cache").string() + " --settings " +
               (dir / "settings.json").string() + " --platform " + platform + " --log-all > " +
               (dir / "out.txt").string() + " 2>&1");
    return ReadFile(dir / "out.txt");
  }
  // Looks up to 400 times, 0.1 s apart, and sends the line even if the text never came. The text
  // is matched literally, so brackets as in "[Dialog" are fine, but it stands in single quotes and
  // can't contain one.
  std::string After(const std::string& text, const std::string& line) const {
    return "for i in $(seq 400); do grep -qF '" + text + "' " + (dir / "out.txt").string() +
           " 2>/dev/null && break; sleep 0.1; done; echo " + line;
  }
  // The quit also goes out when the scripts never start, so such a run ends by itself and fails on
  // the missing text.
  std::string UntilMain() const { return After("demo Main: scripts started", "quit"); }
  // A feed that answers whichever text appears first.
  std::string FirstOf(const std::vector<std::pair<std::string, std::string>>& answers) const {
    // Each round tries the texts in the order given, so the earlier pair wins if both are present.
    // If none turns up, nothing is sent and the input just ends.
    std::string feed = "for i in $(seq 400); do ";
    for (const auto& [text, line] : answers)
      feed += "if grep -qF '" + text + "' " + (dir / "out.txt").string() + " 2>/dev/null; then echo " + line +
              "; break; fi; ";
    return feed + "sleep 0.1; done";
  }
  // Requests for bundles since the last call: "METHOD path range status".
  std::vector<std::string> BundleRequests() {
    std::vector<std::string> lines;
    std::ifstream log(dir / "nginx/logs/access.log");
    std::string line;
    size_t n = 0;
    // The counter moves on for every line, bundle or not, so seen_ is a position in the whole log.
    // After a first call over 12 lines the next one skips those 12, and a call with nothing new
    // returns an empty list.
    while (std::getline(log, line))
      if (n++ >= seen_ && line.find(".bundle") != std::string::npos) lines.push_back(line);
    seen_ = n;
    return lines;
  }
  fs::path data() const { return dir / "data"; }
  static bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
  }
  // A finished bundle is named after the SHA-256 of its bytes; .part files are incomplete and are
  // passed over. A file that can't be hashed becomes ".bundle" and fails the comparison.
  void ExpectFilesMatchTheirNames() {
    for (const auto& e : fs::directory_iterator(data() / "Bundles/files")) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".part")) continue;
      EXPECT_EQ(content::Sha256OfFile(e.path()).value_or("") + ".bundle", name);
    }
  }

  TempDir dir;
  fs::path app = dir / "demo";
  std::string key_;
  int port_ = 0;
  int plain_port_ = 0;
  // Bytes a second: 104857600, in effect no limit. A test that wants slow bundles must change it
  // before StartNginx, which writes it into the configuration.
  int rate_ = 100 << 20;
  bool running_ = false;
  size_t seen_ = 0;
  testing::TestCertificate cert_;
};

TEST_F(NginxTest, TheFirstStartFetchesTheSecondNothingAndOneChangedScriptOneBundle) {
  StartNginx();
  ASSERT_EQ(Publish(app / "content"), "published r1");
  WriteSettings();
  std::string out = Run(UntilMain());
  EXPECT_TRUE(Has(out, "更新大小 Res+Lua:")) << out;
  EXPECT_TRUE(Has(out, "demo Main: scripts started")) << out;
  EXPECT_TRUE(Has(out, R"(demo LuaAPI.Native.OnNotify demo.downloads {"Method":"DownloadInitFinish"})"))
      << out;
  EXPECT_EQ(BundleRequests().size(), 3u) << "the configuration's, the scripts' and the haptic clips' bundles";
  ExpectFilesMatchTheirNames();

  // The data folder is kept, so this start finds the content already there and must ask for no
  // bundle.
  out = Run(UntilMain());
  EXPECT_FALSE(Has(out, "更新大小")) << out;
  EXPECT_TRUE(Has(out, "demo Main: scripts started (start 2")) << out;
  EXPECT_TRUE(BundleRequests().empty());

  // Only one script changes, so the new revision differs from the old one in a single bundle.
  std::ofstream(app / "content/Assets/Scripts_lua/Main.lua", std::ios::app) << "\nlog('demo: edited')\n";
  ASSERT_EQ(Publish(app / "content"), "published r2");
  out = Run(UntilMain());
  EXPECT_TRUE(Has(out, "demo: edited")) << out;
  const auto requests = BundleRequests();
  EXPECT_EQ(requests.size(), 1u);
  size_t updates = 0;
  // Counts every occurrence: each search begins one byte after the last hit, and npos ends the
  // loop.
  for (size_t at = 0; (at = out.find("更新资源:", at)) != std::string::npos; ++at) ++updates;
  EXPECT_EQ(updates, 1u) << out;
}

TEST_F(NginxTest, UnderTheVirtualClockTwoFreshStartsLogTheSameFrameForFrame) {
  StartNginx();
  Publish(app / "content");
  WriteSettings();
  std::string runs[2];
  for (auto& out : runs) {
    // Without this the second run would find the first one's content and log no download.
    fs::remove_all(data());
    // `true` prints nothing, so the player gets no commands and the frame limit ends the run.
    out = Run("true", "desktop --virtual-clock --frames 150");
  }
  EXPECT_TRUE(Has(runs[0], "demo GameUpdate 30 ")) << runs[0];
  EXPECT_TRUE(Has(runs[0], "更新资源: lua")) << runs[0];
  // The whole logs are compared, so downloads have to show up on the same frames in both runs
  // however long the transfers really took.
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(NginxTest, AStartKilledInTheMiddleOfABundleContinuesItWithARange) {
  // 409600 bytes a second. The 3 MiB asset below then needs about 7.5 s, which leaves ample time
  // to catch its bundle half done.
  rate_ = 400 << 10;
  StartNginx();
  Publish(app / "content");
  WriteSettings();
  // Brings in the first revision completely, so the large asset is what the killed start has left
  // to fetch.
  ASSERT_TRUE(Has(Run(UntilMain()), "demo Main: scripts started"));
  // A large preload asset, slowed down by nginx, so that the next start can be killed in its middle.
  WriteFile(app / "content/Assets/Arts/Big.bytes", RandomBytes(3 << 20, 12345));
  Publish(app / "content");
  const fs::path files = data() / "Bundles/files";
  // The player runs in the background so that the shell knows its pid. The loop looks every 0.05
  // s, for at most 300 rounds, until a .part file is larger than 300000 bytes. kill -9 gives the
  // player no chance to tidy up, and the wait makes sure it is gone before the file is measured.
  RunCommand("(" + kPlayer + " --app " + app.string() + " --data " + data().string() + " --cache " +
             (dir / "cache").string() + " --settings " + (dir / "settings.json").string() +
             " --platform desktop --log-all > /dev/null 2>&1 & pid=$!; "
             "for i in $(seq 300); do s=$(stat -c %s " +
             files.string() +
             "/*.part 2>/dev/null | head -1); "
             "[ -n \"$s\" ] && [ \"$s\" -gt 300000 ] && break; sleep 0.05; done; kill -9 $pid; wait $pid) "
             "2>/dev/null");
  std::uintmax_t part = 0;
  for (const auto& e : fs::directory_iterator(files))
    if (e.path().extension() == ".part") part = fs::file_size(e.path());
  ASSERT_GT(part, 0u) << "killed mid-bundle";
  // Called only to move past the requests of the runs so far, so that those counted below belong
  // to the restarted player.
  BundleRequests();
  std::string out = Run(UntilMain());
  EXPECT_TRUE(Has(out, "demo Main: scripts started")) << out;
  bool resumed = false;
  // The Range has to begin at exactly the partial file's size, and 206 shows that the server sent
  // just the rest; a 200 would mean the whole bundle again.
  for (const auto& r : BundleRequests())
    resumed |= r.find("\"bytes=" + std::to_string(part) + "-\" 206") != std::string::npos;
  std::string all;
  for (const auto& r : BundleRequests()) all += r + "\n";
  EXPECT_TRUE(resumed) << "a Range from the partial file's size " << part << "\n"
                       << ReadFile(dir / "nginx/logs/access.log");
  ExpectFilesMatchTheirNames();
}

TEST_F(NginxTest, TamperedContentLeavesTheOldContentRunning) {
  StartNginx();
  Publish(app / "content");
  WriteSettings();
  ASSERT_TRUE(Has(Run(UntilMain()), "demo Main: scripts started"));
  std::ofstream(app / "content/Assets/Scripts_lua/Main.lua", std::ios::app)
      << "\nlog('demo: tampered run')\n";
  Publish(app / "content");
  // Good copies of the second revision, which the player hasn't fetched yet; each case spoils one
  // of them and the loop puts all three back.
  const std::string version = ReadFile(tree() / "version.json");
  const std::string manifest = ReadFile(tree() / "manifest_r2.json");
  std::string new_bundle;
  const nlohmann::json parsed = nlohmann::json::parse(manifest);
  // The bundle's file name is its hash, so it has to be looked up in the manifest.
  for (const auto& b : parsed["bundles"])
    if (b["name"] == "lua") new_bundle = "bundles/" + b["sha256"].get<std::string>() + ".bundle";
  const std::string bundle = ReadFile(tree() / new_bundle);
  struct Case {
    const char* name;
    std::function<void()> tamper;
  };
  // Each case spoils one link of the chain. A newline at the end leaves the JSON's meaning as it
  // was, so only a check of the exact bytes notices it; the bundle keeps its size and differs in
  // its last byte, so comparing sizes wouldn't do.
  const Case cases[] = {
      {"signature", [&] { WriteFile(tree() / "version.json", version + "\n"); }},
      {"manifest", [&] { WriteFile(tree() / "manifest_r2.json", manifest + "\n"); }},
      {"bundle", [&] { WriteFile(tree() / new_bundle, bundle.substr(0, bundle.size() - 1) + "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.tamper();
    // A bad bundle fails the transfer ("loadError"): quitting from the dialog ends the run.
    const std::string out =
        Run(FirstOf({{"demo Main: scripts started", "quit"}, {"[Dialog loadError]", "dialog cancel"}}));
    // Holds whether the player started with the old scripts or stopped at the dialog; what counts
    // is that the new script never ran.
    EXPECT_FALSE(Has(out, "demo: tampered run")) << out;
    WriteFile(tree() / "version.json", version);
    WriteFile(tree() / "manifest_r2.json", manifest);
    WriteFile(tree() / new_bundle, bundle);
  }
  // A rejected bundle must not have been left behind under the name of the good one.
  ExpectFilesMatchTheirNames();
}

TEST_F(NginxTest, WithoutNetworkRetryCompletesAndTheRevisionIsRecordedOnce) {
  StartNginx();
  Publish(app / "content");
  WriteSettings({{"platform", {{"reachability", "none"}}}});
  // Waits for the dialog, brings the network back, and confirms 0.3 s later, so that the retry
  // comes after the change.
  std::string out =
      Run("for i in $(seq 400); do grep -qF '[Dialog DownLoadRes]' " + (dir / "out.txt").string() +
          " 2>/dev/null && break; sleep 0.1; done; echo network lan; sleep 0.3; echo dialog confirm; " +
          After("demo Main: scripts started", "quit"));
  EXPECT_TRUE(Has(out, "[Dialog DownLoadRes]")) << out;
  EXPECT_TRUE(Has(out, "demo Main: scripts started")) << out;
  // Drops the reachability override again, so the second start has its network from the beginning.
  WriteSettings();
  out = Run(UntilMain());
  EXPECT_FALSE(Has(out, "更新大小")) << "recorded: nothing left to check\n" << out;
}

TEST_F(NginxTest, TheApplicationPackageIsDownloadedAndInstalledOnAndroid) {
  StartNginx();
  Publish(app / "content");
  const std::string apk = RandomBytes(200000, 77);
  WriteFile(tree() / "apk/tabla-2.0.0.apk", apk);
  // Written after Publish, so the player reads this answer: a newer application version, with the
  // package's address and hash.
  WriteFile(
      tree() / "version/upgrade/client_update_config",
      nlohmann::json{{"Version", "2.0.0"},
                     {"MinVersion", "1.0.0"},
                     {"SvnVersion", 1},
                     {"VDic", "http://127.0.0.1:" + std::to_string(port_) + "/"},
                     {"DownLoadURL", "http://127.0.0.1:" + std::to_string(port_) + "/apk/tabla-2.0.0.apk"},
                     {"DownLoadSHA256", content::Sha256Hex(apk)}}
          .dump());
  WriteSettings({{"platform", {{"journal", "PlatformJournal.jsonl"}}}});
  const fs::path journal = data() / "PlatformJournal.jsonl";
  // The quit waits for the journal and not for the output, since the install call is recorded
  // there.
  const std::string out = Run(After("[Dialog UpdateApp]", "dialog confirm") +
                                  "; for i in $(seq 400); do grep -qF installApk " + journal.string() +
                                  " 2>/dev/null && break; sleep 0.1; done; echo quit",
                              "android");
  const std::string calls = ReadFile(journal);
  EXPECT_TRUE(Has(calls, "\"installApk\"")) << out;
  EXPECT_TRUE(Has(calls, data().string() + "/apk/tabla-2.0.0.apk")) << calls;
  // Compared byte for byte with what the server held.
  EXPECT_EQ(ReadFile(data() / "apk/tabla-2.0.0.apk"), apk);
}

TEST_F(NginxTest, OverHttpsTheTestAuthorityIsTrustedAndAnotherIsNot) {
  // TLS has to be on before Publish and WriteSettings, or both would use http addresses.
  StartNginx(true);
  Publish(app / "content");
  fs::create_directories(dir / "other");
  // Made in the same way as the server's certificate, so the two rounds differ only in which one
  // the player trusts.
  const auto other = testing::MakeSelfSignedCertificate(dir / "other");
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "the server's CA" : "another CA");
    WriteSettings({{"content", {{"allowLoopbackHttp", false}}},
                   {"web", {{"caFile", (right ? cert_.cert : other.cert).string()}}}});
    // Otherwise the second round could start from the content that the first one installed,
    // without needing the server.
    fs::remove_all(data());
    const std::string out =
        Run(FirstOf({{"demo Main: scripts started", "quit"}, {"[Dialog netError]", "quit"}}));
    EXPECT_EQ(Has(out, "demo Main: scripts started"), right) << out;
  }
}

TEST_F(NginxTest, AVersionAnswerRedirectedOffHttpsIsRefused) {
  StartNginx(true, true);
  Publish(app / "content");
  // The server's certificate is trusted here, so the TLS connection succeeds and the redirect to
  // plain http is what remains to be refused.
  WriteSettings({{"content", {{"allowLoopbackHttp", false}}}, {"web", {{"caFile", cert_.cert.string()}}}});
  const std::string out =
      Run(FirstOf({{"demo Main: scripts started", "quit"}, {"[Dialog netError]", "quit"}}));
  // The message names the plain server's port, which shows that the address after the redirect was
  // judged and not the one first asked for.
  EXPECT_TRUE(Has(out, "the answer came from a refused URL: http://127.0.0.1:" + std::to_string(plain_port_)))
      << out;
  EXPECT_TRUE(Has(out, "[Dialog netError]")) << out;
  EXPECT_FALSE(Has(out, "demo Main: scripts started")) << out;
}

}  // namespace
}  // namespace tabla
