// The asset package against a Python fault server on 127.0.0.1 serving a published tree: resume,
// retries, verification, shared transfers, pause, offline, signatures, built-in content.
#include <gtest/gtest.h>

#include "content/package/asset_package.h"
#include "content/package/digest.h"
#include "content/package/manifest.h"
#include "engine/assets/assets.h"
#include "engine/base/files.h"
#include "package_fixture.h"
#include "support/child_process.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using content::OpStatus;
using nlohmann::json;
using testing::ChildProcess;
using testing::ReadFile;
using testing::RunCommand;
using testing::ShellQuote;
using testing::WriteFile;

// Drives an asset package against a published tree that a Python child process serves, then
// compares what the package reports with what the server logged and what lies on disk. The fixture
// publishes before it starts the server, and Ready points a new package at that server and
// finishes the update check and the manifest download before a test asks for bundles. Faults are
// posted as JSON keyed by request path, and the request log read back shows the range and status
// of each transfer. The last two tests need no server: they check the URL rule and the number
// parsing directly.
class FaultServer {
 public:
  explicit FaultServer(const std::filesystem::path& root)
      : process_({"python3", std::string(TABLA_SOURCE_DIR) + "/tests/content/peers/fault_server.py",
                  root.string(), "--lifetime", "120"}),
        port_(process_.Number("port")) {}
  int port() const { return port_; }
  std::string url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  // Keys are request paths with their leading slash, as in "/" + ArtPath(). A failed assertion
  // leaves only this helper, not the test that called it.
  void SetFaults(const json& faults) {
    ASSERT_EQ(RunCommand("curl -s -o /dev/null -X POST --data-binary " + ShellQuote(faults.dump()) + " " +
                         ShellQuote(url("_faults"))),
              0);
  }
  // The requests of one path (method GET), in order.
  std::vector<json> Requests(const std::string& path) const {
    std::string out;
    RunCommand("curl -s " + ShellQuote(url("_log")), &out);
    std::vector<json> found;
    // The log stores paths with a leading slash while callers pass them without one. Other methods
    // are left out so that the counts in the tests mean downloads.
    for (auto& r : json::parse(out))
      if (r["path"] == "/" + path && r["method"] == "GET") found.push_back(r);
    return found;
  }

 private:
  // Declared before port_ because members are initialised in declaration order and the constructor
  // reads the port from this process.
  ChildProcess process_;
  int port_;
};

class PackageTest : public testing::PackageFixture {
 protected:
  // The tree has to be published before the server starts on it, and BundleFile reads its names
  // from the published manifest.
  void SetUp() override {
    PackageFixture::SetUp();
    Publish();
    server_ = std::make_unique<FaultServer>(tree());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
    // unusable port.
    ASSERT_GT(server_->port(), 0);
  }
  // MakePackage installs a new shared instance over the same download folder, so a second call in
  // one test starts from whatever files that folder still holds.
  content::AssetPackage& Ready(int stall_seconds = 30) {
    auto& package = MakePackage(stall_seconds);
    package.SetDownloadURL(server_->url());
    UpdateToServer(package);
    return package;
  }
  // Relative to the tree and without a leading slash, as FaultServer::url expects. The file name
  // is the digest from the manifest of revision_.
  std::string ArtPath() const { return "bundles/" + BundleFile("art"); }
  std::filesystem::path ArtFile() const { return bundles() / "files" / BundleFile("art"); }
  std::unique_ptr<FaultServer> server_;
};

// Checks the server with curl first, so that a failure in the later tests can be put down to the
// package.
TEST_F(PackageTest, TheFaultServerItselfAnswersAsCurlSeesIt) {
  const std::string file = ArtPath();
  const std::string size = std::to_string(std::filesystem::file_size(tree() / file));
  std::string out;
  // An open range from byte 100 skips the first 100 bytes, so a 206 carries the size less 100.
  RunCommand(
      "curl -s -o /dev/null -w '%{http_code} %{size_download}' -r 100- " + ShellQuote(server_->url(file)),
      &out);
  EXPECT_EQ(out, "206 " + std::to_string(std::stoll(size) - 100));
  // Offsets count from 0, so a range starting at the size itself lies just past the last byte and
  // has to be refused.
  RunCommand("curl -s -o /dev/null -w '%{http_code}' -r " + size + "- " + ShellQuote(server_->url(file)),
             &out);
  EXPECT_EQ(out, "416");
  server_->SetFaults({{"/" + file, {{"drop_after", 1000}}}});
  RunCommand("curl -s -o /dev/null -w '%{size_download}' " + ShellQuote(server_->url(file)), &out);
  EXPECT_EQ(out, "1000");
}

TEST_F(PackageTest, AFreshPackageTakesTheSignedManifestAndVerifiedBundles) {
  auto& package = Ready();
  EXPECT_EQ(package.manifest().revision, 1);
  EXPECT_TRUE(package.Contains("Assets/Scripts_lua/Main.lua"));
  auto size = package.SizeByGroups({"core"});
  // The group core names the bundles lua and config.
  EXPECT_EQ(size->changedFiles.size(), 2u);
  // Nothing is on disk yet, so all of the group's bytes are still to be fetched.
  EXPECT_EQ(size->downloadSize, size->totalSize);
  auto set = DownloadGroups(package, {"core", "art"});
  ASSERT_EQ(set->status(), OpStatus::Succeed) << set->error();
  EXPECT_FLOAT_EQ(set->progress(), 1.0f);
  EXPECT_EQ(package.SizeByGroups({"core", "art"})->downloadSize, 0);
  for (const auto& f : engine::files::ListFiles(bundles() / "files")) {
    std::string digest;
    // sha256sum prints the 64 hex digits before the file name, so the first 64 characters are the
    // digest.
    RunCommand("sha256sum " + ShellQuote((bundles() / "files" / f.name).string()), &digest);
    EXPECT_EQ(digest.substr(0, 64) + ".bundle", f.name) << "a file is named by its digest";
  }
  auto main = package.Load("Assets/Scripts_lua/Main.lua");
  ASSERT_TRUE(main);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(main->object())->text(), "function Main() return 'r1' end");
  EXPECT_EQ(package.Load("Assets/Scripts_lua/Main.lua"), main) << "one handle per path";
  // The second Load above counts as a reference too, although its result is not kept.
  EXPECT_EQ(main->refCount(), 2);
}

TEST_F(PackageTest, APartialFileContinuesWithARangeRequest) {
  auto& package = Ready();
  const std::string whole = ReadFile(tree() / ArtPath());
  // Plants the first 12345 bytes as an interrupted download. The package must ask for the rest
  // only, and the final comparison with the whole file shows that the rest was appended at the
  // right place.
  WriteFile(ArtFile().string() + ".part", whole.substr(0, 12345));
  auto set = DownloadGroups(package, {"art"});
  ASSERT_EQ(set->status(), OpStatus::Succeed) << set->error();
  auto requests = server_->Requests(ArtPath());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["range"], "bytes=12345-");
  EXPECT_EQ(requests[0]["status"], 206);
  EXPECT_EQ(ReadFile(ArtFile()), whole);
}

TEST_F(PackageTest, FailedTransfersRestartWhatFailedAndNothingUnverifiedAppears) {
  struct Case {
    const char* name;
    json fault;
    // Counts the first request as well, so 2 means one retry.
    int requests_until_success;
    const char* second_range;  // the Range of the retry, "" for none
  };
  // With a drop after 5000 bytes the retry asks from byte 5000. After a 500 no content was kept,
  // so the retry has no range. When the server ignores the range, the full body must replace the
  // kept 5000 bytes, as appending it would break the digest. With the 416 the second request is
  // refused and a third one finishes.
  const Case cases[] = {
      {"dropped after 5000 bytes", {{"drop_after", 5000}}, 2, "bytes=5000-"},
      {"500 twice", {{"fail_first", 2}}, 3, ""},
      {"ranges ignored", {{"drop_after", 5000}, {"ignore_range", true}}, 2, "bytes=5000-"},
      {"416 to the first range", {{"drop_after", 5000}, {"answer_416", 1}}, 3, "bytes=5000-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the bundle of the previous case would already be in place and nothing would be
    // transferred.
    engine::files::RemoveAll(bundles());
    auto& package = Ready();
    server_->SetFaults({{"/" + ArtPath(), c.fault}});
    auto set = DownloadGroups(package, {"art"});
    // The limit of 5 attempts ends the loop when a set keeps failing; the slowest case needs 3.
    int attempts = 1;
    while (set->status() == OpStatus::Failed && attempts < 5) {
      EXPECT_FALSE(engine::files::Exists(ArtFile())) << "no unverified bundle";
      set->RetryFailed();
      Await(package, set);
      ++attempts;
    }
    ASSERT_EQ(set->status(), OpStatus::Succeed) << set->error();
    // One server runs through all the cases, so the expected counts rely on the log holding only
    // this case's requests here.
    auto requests = server_->Requests(ArtPath());
    EXPECT_EQ(static_cast<int>(requests.size()), c.requests_until_success);
    if (requests.size() > 1) {
      EXPECT_EQ(requests[1]["range"], c.second_range);
    }
    // A missing file gives just ".bundle", which matches no published name, so it fails the
    // comparison too.
    EXPECT_EQ(content::Sha256OfFile(ArtFile()).value_or("") + ".bundle", BundleFile("art"));
  }
}

TEST_F(PackageTest, ACorruptBundleFailsItsHashAndIsDeleted) {
  auto& package = Ready();
  server_->SetFaults({{"/" + ArtPath(), {{"corrupt", true}}}});
  auto set = DownloadGroups(package, {"art"});
  EXPECT_EQ(set->status(), OpStatus::Failed);
  EXPECT_NE(set->error().find("hash mismatch"), std::string::npos) << set->error();
  // The folder has to be empty, so that a later download cannot resume from the bad bytes.
  EXPECT_TRUE(engine::files::ListFiles(bundles() / "files").empty());
  EXPECT_FALSE(package.IsBundleDownloaded("art"));
}

TEST_F(PackageTest, AStalledTransferIsAbortedAndKeepsWhatArrived) {
  // A limit of 1 second instead of the default 30, because Await itself gives up after 30 seconds.
  auto& package = Ready(1);
  server_->SetFaults({{"/" + ArtPath(), {{"stall", 4}}}});
  auto set = DownloadGroups(package, {"art"});
  EXPECT_EQ(set->status(), OpStatus::Failed);
  EXPECT_GT(std::filesystem::file_size(ArtFile().string() + ".part"), 0u);
}

TEST_F(PackageTest, SetsSharingABundleShareOneTransferWhichPausesOnlyWithAllOfThem) {
  auto& package = Ready();
  // Slows the transfer so that it is still running when the sets are paused.
  server_->SetFaults({{"/" + ArtPath(), {{"rate", 40000}}}});
  auto first = package.SizeByGroups({"art"})->CreateDownload();
  // The group both holds lua and art, so this set shares the art bundle with the first one.
  auto second = package.SizeByGroups({"both"})->CreateDownload();
  first->Begin();
  second->Begin();
  // The second set still wants the bundle, so the transfer has to go on through the pumping below.
  first->Pause();
  for (int i = 0; i < 40; ++i) {
    package.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Now every set that uses the bundle is paused, and the transfer has to stop.
  second->Pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  package.Pump();
  first->Resume();
  second->Resume();
  Await(package, first);
  Await(package, second);
  EXPECT_EQ(first->status(), OpStatus::Succeed) << first->error();
  EXPECT_EQ(second->status(), OpStatus::Succeed) << second->error();
  auto requests = server_->Requests(ArtPath());
  ASSERT_EQ(requests.size(), 2u) << "one transfer, paused once and continued";
  EXPECT_EQ(requests[0]["range"], "");
  // A range on the second request shows that the bytes from before the pause were kept.
  EXPECT_NE(requests[1]["range"], "");
}

TEST_F(PackageTest, OfflineChecksFailSizesWorkAndDownloadsFailAtOnce) {
  auto& package = Ready();
  package.SetOfflineMode(true);
  auto check = package.UpdateVersion();
  // Checked without Await: offline, the operation has already failed when it is returned.
  EXPECT_EQ(check->status(), OpStatus::Failed);
  EXPECT_EQ(check->error(), "offline");
  auto size = package.SizeByGroups({"art"});
  // Sizes come from the manifest that Ready has taken, so they need no server.
  EXPECT_GT(size->downloadSize, 0);
  auto set = size->CreateDownload();
  set->Begin();
  EXPECT_EQ(set->status(), OpStatus::Failed);
  EXPECT_TRUE(server_->Requests(ArtPath()).empty());
}

TEST_F(PackageTest, TamperedRecordsKeepTheOldContent) {
  auto& package = Ready();
  // The r1 bundles must be on disk before r2 is published, as the loop below loads from them.
  ASSERT_EQ(DownloadGroups(package, {"core"})->status(), OpStatus::Succeed);
  WriteFile(env.dir / "in/Assets/Scripts_lua/Main.lua", "function Main() return 'r2' end");
  ASSERT_TRUE(Publish().changed);
  const std::string version = ReadFile(tree() / "version.json");
  const std::string manifest = ReadFile(tree() / "manifest_r2.json");
  struct Case {
    const char* name;
    std::function<void()> tamper;
  };
  // A trailing space leaves the JSON valid, so only a check over the exact bytes can notice it.
  // The first case breaks the signed record, the second the manifest that the record describes.
  const Case cases[] = {
      {"signature", [&] { WriteFile(tree() / "version.json", version + " "); }},
      {"manifest", [&] { WriteFile(tree() / "manifest_r2.json", manifest + " "); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.tamper();
    auto check = package.UpdateVersion();
    Await(package, check);
    // Tampering may show in the check or only in the manifest's download; either way revision 1
    // has to stay current.
    if (check->status() == OpStatus::Succeed) {
      auto set = check->CreateDownload();
      set->Begin();
      Await(package, set);
      EXPECT_EQ(set->status(), OpStatus::Failed);
    }
    EXPECT_EQ(package.manifest().revision, 1);
    auto main = package.Load("Assets/Scripts_lua/Main.lua");
    ASSERT_TRUE(main);
    EXPECT_EQ(dynamic_cast<engine::TextAsset*>(main->object())->text(), "function Main() return 'r1' end");
    main->Release();
    // Puts the good bytes back so that each case has one altered file.
    WriteFile(tree() / "version.json", version);
    WriteFile(tree() / "manifest_r2.json", manifest);
  }
}

TEST_F(PackageTest, ANewRevisionLoadsFromThePreviousBundleUntilItsOwnArrives) {
  auto& package = Ready();
  ASSERT_EQ(DownloadGroups(package, {"core"})->status(), OpStatus::Succeed);
  WriteFile(env.dir / "in/Assets/Scripts_lua/Main.lua", "function Main() return 'r2' end");
  ASSERT_EQ(Publish().revision, 2);
  revision_ = 2;
  UpdateToServer(package);
  EXPECT_EQ(package.manifest().revision, 2);
  // Core is lua and config, and only the script in lua has changed.
  EXPECT_EQ(package.SizeByGroups({"core"})->changedFiles.size(), 1u) << "only the changed bundle";
  // The r2 manifest is current but its lua bundle is not here yet, so the r1 bundle answers.
  auto old_main = package.Load("Assets/Scripts_lua/Main.lua");
  ASSERT_TRUE(old_main);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(old_main->object())->text(), "function Main() return 'r1' end");
  old_main->Release();
  ASSERT_EQ(DownloadGroups(package, {"core"})->status(), OpStatus::Succeed);
  auto main = package.Load("Assets/Scripts_lua/Main.lua");
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(main->object())->text(), "function Main() return 'r2' end");

  // A new start keeps the files of this and the previous manifest and deletes the rest.
  WriteFile(bundles() / "files/stray.bundle", "x");
  main->Release();
  // This package gets no download URL, so revision 2 can only come from what was stored on disk.
  auto& again = MakePackage();
  EXPECT_EQ(again.manifest().revision, 2);
  EXPECT_FALSE(engine::files::Exists(bundles() / "files/stray.bundle"));
  // The three files are lua of r1, lua of r2 and the config bundle that both revisions share.
  EXPECT_EQ(engine::files::ListFiles(bundles() / "files").size(), 3u);
}

TEST_F(PackageTest, AnEmptyKeyFailsEveryCheck) {
  content::PackageOptions o;
  o.download_folder = bundles();
  o.transfers.allow_loopback_http = true;
  // A local package with no public key set, instead of the shared one that MakePackage fills in.
  content::AssetPackage package(o);
  package.Initialize();
  package.SetDownloadURL(server_->url());
  auto check = package.UpdateVersion();
  EXPECT_EQ(check->status(), OpStatus::Failed);
  EXPECT_NE(check->error().find("content.publicKey"), std::string::npos);
}

TEST(TransferUrlTest, OnlyHttpsOrLoopbackHttpWhenAllowed) {
  struct Case {
    const char* url;
    // The expected answers with loopback http forbidden and with it allowed.
    bool strict, loopback;
  };
  // The host has to be compared as a whole: 127.0.0.1.evil.example begins like the loopback
  // address but is another host. A loopback host does not help a scheme other than http, as the
  // ftp row shows.
  const Case cases[] = {
      {"https://cdn.example/x", true, true}, {"http://cdn.example/x", false, false},
      {"http://127.0.0.1:8/x", false, true}, {"http://localhost/x", false, true},
      {"http://[::1]:9/x", false, true},     {"http://127.0.0.1.evil.example/x", false, false},
      {"ftp://127.0.0.1/x", false, false},   {"file:///etc/passwd", false, false},
      {"not a url", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content::TransferUrlAllowed(c.url, false), c.strict) << c.url;
    EXPECT_EQ(content::TransferUrlAllowed(c.url, true), c.loopback) << c.url;
  }
}

}  // namespace
}  // namespace tabla

namespace tabla::content {
namespace {

TEST(VersionRecordTest, NumbersOutsideTheirTypeAreErrorsNotWraps) {
  // Well-formed as a digest, so only the numbers decide whether a record parses.
  const std::string digest(64, 'a');
  // Splices both values in as raw JSON text, so a case can pass numbers too large for any C++
  // integer, or a quoted string.
  auto parse = [&](const std::string& revision, const std::string& size) {
    std::string error;
    return VersionFile::Parse(R"({"revision": )" + revision + R"(, "manifest": "m.json", "size": )" + size +
                                  R"(, "sha256": ")" + digest + R"("})",
                              &error);
  };
  ASSERT_TRUE(parse("7", "4096"));
  EXPECT_EQ(parse("7", "4096")->size, 4096);
  // The largest values that fit, 32 bits signed for the revision and 64 bits signed for the size.
  EXPECT_EQ(parse("2147483647", "9223372036854775807")->revision, 2147483647);
  // Each row spoils one field. 2147483648 is one above the largest revision, and
  // 18446744073709551615 would become -1 if it were wrapped into a signed 64-bit size. The last
  // row is a string, not a number.
  const std::pair<const char*, const char*> refused[] = {
      {"6.66e50", "1"}, {"2147483648", "1"}, {"-2147483649", "1"}, {"1", "1e300"}, {"1", "18446744073709551615"}, {"\"7\"", "1"}};
  for (auto [revision, size] : refused) EXPECT_FALSE(parse(revision, size)) << revision << " " << size;
}

}  // namespace
}  // namespace tabla::content
