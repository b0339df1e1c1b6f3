// tabla-publish checked with independent peers: Python's zipfile and hashlib read the tree, the
// OpenSSL command line verifies the signature.
#include "publisher.h"

#include <gtest/gtest.h>

#include "package_fixture.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::RunPython;
using testing::ShellQuote;
using testing::WriteFile;

// Runs the publishing tool as a separate process and judges it by its exit code, its printed text
// and the tree it leaves behind. Every test starts from the content and key that the fixture
// writes. The tool gets the same input and output folders on each run, so a second run in one test
// builds on the tree of the first. Python and the OpenSSL command line read the result
// independently of the publisher's own code.
class PublisherTest : public testing::PackageFixture {
 protected:
  std::string Tool() const { return std::string(TABLA_BINARY_DIR) + "/tools/publish/tabla-publish"; }
  // Error output is merged into out so that tests can match messages from either stream. The
  // arguments go to the shell as they are, so paths must already be quoted, as Args does.
  int RunTool(const std::string& args, std::string* out) {
    return RunCommand(Tool() + " " + args + " 2>&1", out);
  }
  std::string Args() const {
    return "--in " + ShellQuote((env.dir / "in").string()) + " --out " + ShellQuote(tree().string()) +
           " --key " + ShellQuote((env.dir / "key.pem").string()) + " --base-url http://127.0.0.1:9/content/";
  }
};

TEST_F(PublisherTest, TheTreeReadsBackWithPythonAndTheSignatureVerifiesWithOpenSSL) {
  std::string out;
  ASSERT_EQ(RunTool(Args(), &out), 0) << out;
  EXPECT_EQ(out, "published r1\n");
  // The public key is derived from the key file by OpenSSL, so the check does not depend on the
  // publisher's own export.
  ASSERT_EQ(RunCommand("openssl pkey -in " + ShellQuote((env.dir / "key.pem").string()) + " -pubout -out " +
                       ShellQuote((env.dir / "pub.pem").string())),
            0);
  // With -rawin OpenSSL takes the message itself and not a digest of it, so the signature is
  // checked over the exact bytes of version.json.
  ASSERT_EQ(RunCommand("openssl pkeyutl -verify -pubin -inkey " + ShellQuote((env.dir / "pub.pem").string()) +
                           " -rawin -in " + ShellQuote((tree() / "version.json").string()) + " -sigfile " +
                           ShellQuote((tree() / "version.json.sig").string()),
                       &out),
            0)
      << out;
  // Follows the chain a client depends on: the version record gives the manifest's digest and
  // size, and the manifest gives those of each bundle. Sorted entries and one fixed date keep
  // equal content byte-identical. A failed assert ends Python with a non-zero code, which the
  // caller checks.
  static const char* kCheck = R"(
import hashlib, json, sys, zipfile, os
tree, content = sys.argv[1], sys.argv[2]
version = json.load(open(os.path.join(tree, "version.json")))
manifest_bytes = open(os.path.join(tree, version["manifest"]), "rb").read()
assert hashlib.sha256(manifest_bytes).hexdigest() == version["sha256"], "manifest digest"
assert len(manifest_bytes) == version["size"], "manifest size"
manifest = json.loads(manifest_bytes)
for b in manifest["bundles"]:
    data = open(os.path.join(tree, "bundles", b["sha256"] + ".bundle"), "rb").read()
    assert hashlib.sha256(data).hexdigest() == b["sha256"] and len(data) == b["size"], b["name"]
    z = zipfile.ZipFile(os.path.join(tree, "bundles", b["sha256"] + ".bundle"))
    assert z.testzip() is None
    assert z.namelist() == sorted(b["assets"]), (z.namelist(), b["assets"])
    for name in z.namelist():
        info = z.getinfo(name)
        assert info.date_time == (2000, 1, 1, 0, 0, 0), info.date_time
        assert z.read(name) == open(os.path.join(content, name), "rb").read(), name
answer = json.load(open(os.path.join(tree, "version/upgrade/client_update_config")))
print(manifest["revision"], sorted(manifest["groups"]), answer["SvnVersion"], answer["VDic"])
)";
  ASSERT_EQ(RunPython(kCheck, {tree().string(), (env.dir / "in").string()}, &out), 0) << out;
  // The groups print sorted, and the answer file repeats the revision and the base URL passed in
  // Args.
  EXPECT_EQ(out, "1 ['art', 'both', 'core'] 1 http://127.0.0.1:9/content/\n");
}

TEST_F(PublisherTest, AnUnchangedRepublishIsByteIdenticalAndAChangeMakesTheNextRevision) {
  std::string out;
  ASSERT_EQ(RunTool(Args(), &out), 0) << out;
  // Maps each path to its full contents, so an added, missing or altered file makes the two maps
  // differ.
  std::map<std::string, std::string> before;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tree()))
    if (e.is_regular_file()) before[e.path().string()] = ReadFile(e.path());
  ASSERT_EQ(RunTool(Args(), &out), 0) << out;
  EXPECT_EQ(out, "unchanged r1\n");
  std::map<std::string, std::string> after;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tree()))
    if (e.is_regular_file()) after[e.path().string()] = ReadFile(e.path());
  EXPECT_EQ(before, after);

  WriteFile(env.dir / "in/Assets/Scripts_lua/Main.lua", "function Main() return 'r2' end");
  ASSERT_EQ(RunTool(Args(), &out), 0) << out;
  EXPECT_EQ(out, "published r2\n");
  // r1 has the bundles lua, art and config. Only lua changes, so r2 adds one file and reuses two.
  size_t bundles = 0;
  for (const auto& e : std::filesystem::directory_iterator(tree() / "bundles")) {
    (void)e;
    ++bundles;
  }
  EXPECT_EQ(bundles, 4u) << "one new bundle beside the three of r1, nothing deleted";
  EXPECT_TRUE(std::filesystem::exists(tree() / "manifest_r1.json"));
}

TEST_F(PublisherTest, BadInputIsRefusedWithAClearMessageAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* message;
  };
  const Case cases[] = {
      {"unknown group",
       [&] {
         // The fixture's config asset lists the groups core, art and both, so nope is none of
         // them.
         WriteFile(
             env.dir / "in/publish.json",
             R"({"bundles": [{"name": "lua", "patterns": ["Assets/**"]}], "groups": {"nope": ["lua"]}})");
       },
       "group 'nope' is not in"},
      {"group of an empty bundle",
       [&] {
         WriteFile(
             env.dir / "in/publish.json",
             R"({"bundles": [{"name": "lua", "patterns": ["Assets/**"]}, {"name": "void", "patterns": ["X/*"]}],
                       "groups": {"core": ["void"]}})");
       },
       "names the bundle 'void'"},
      {"broken publish.json", [&] { WriteFile(env.dir / "in/publish.json", "{"); }, "publish.json"},
      {"no key", [&] { std::filesystem::remove(env.dir / "key.pem"); }, "cannot read the key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the inputs and the key anew, because the previous case has spoilt publish.json or
    // removed the key.
    SetUp();
    c.setup();
    std::string out;
    EXPECT_EQ(RunTool(Args(), &out), 1) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // Holds across the cases because none of them gets as far as publishing.
    EXPECT_FALSE(std::filesystem::exists(tree() / "version.json"));
  }
}

TEST_F(PublisherTest, AnAssetOutsideEveryPatternGetsABundleOfItsOwn) {
  // Lies outside the three folders that the fixture's patterns cover.
  WriteFile(env.dir / "in/Assets/Loose/readme.txt", "loose");
  std::string out;
  ASSERT_EQ(RunTool(Args(), &out), 0) << out;
  // The tool only reports the stray asset; the exit code above is still 0.
  EXPECT_NE(out.find("Assets/Loose/readme.txt is in no bundle's patterns"), std::string::npos) << out;
  const auto manifest = nlohmann::json::parse(ReadFile(tree() / "manifest_r1.json"));
  bool found = false;
  // The bundle takes the asset's path as its name and holds that asset alone.
  for (const auto& b : manifest["bundles"])
    found |= b["name"] == "Assets/Loose/readme.txt" &&
             b["assets"] == nlohmann::json::array({"Assets/Loose/readme.txt"});
  EXPECT_TRUE(found) << manifest.dump();
}

}  // namespace
}  // namespace tabla
