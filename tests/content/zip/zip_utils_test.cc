// The zip helpers against Python's zipfile and zlib: archives we write open there and match its
// deflate; archives it writes, hostile ones included, unpack as it would or are refused whole.
#include "content/zip/zip_utils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "core/links/platform_links.h"
#include "engine/base/files.h"
#include "support/core_env.h"
#include "support/media_python.h"

namespace tabla {
namespace {

namespace fs = std::filesystem;
using testing::RunPython;
using testing::WriteFile;

class FreeSpace final : public NativeUtilsLink {
 public:
  explicit FreeSpace(std::int64_t bytes) : bytes(bytes) {}
  std::int64_t GetFreeDiskSpace() override { return bytes; }
  std::int64_t bytes;
};

// Every path below `root`, relative, with "/" after folders; {} when root is absent.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.push_back(e.path().lexically_relative(root).generic_string() + (e.is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override { NativeUtilsLink::Install(std::make_shared<FreeSpace>(std::int64_t{1} << 40)); }
  void TearDown() override { NativeUtilsLink::Install(nullptr); }

  // Runs Python with zipfile, zlib and struct imported and `path` as the archive to write.
  fs::path MakeArchive(const std::string& body, const std::string& name = "in.zip") {
    const fs::path path = env.dir / name;
    const int status =
        RunPython("import sys, zipfile, zlib, struct\npath = sys.argv[1]\n" + body, {path.string()}, nullptr);
    EXPECT_EQ(status, 0) << body;
    return path;
  }
  std::string Python(const std::string& body, const std::vector<std::string>& args) {
    std::string out;
    EXPECT_EQ(RunPython("import sys, zipfile, zlib, json, time\n" + body, args, &out), 0) << body;
    return out;
  }

  testing::CoreEnv env;
  fs::path box = env.dir / "box";
  fs::path out = box / "out";
};

TEST_F(ZipTest, AFolderPacksRecursivelyDeflatedAtLevel9AsPythonReadsIt) {
  const fs::path in = env.dir / "in";
  WriteFile(in / "b.txt", std::string(5000, 'b') + "tail");
  WriteFile(in / "sub/deep/c.bin", std::string("\x00\x01\xff", 3) + std::string(70000, 'q'));
  WriteFile(in / "a.txt", "");
  for (const char* skipped : {"x.meta.txt", "b.txt.meta", ".DS_Store", "sub/.DS_Store", "art.meta/d.txt"})
    WriteFile(in / skipped, "skip me");
  ASSERT_TRUE(ZipUtils::CompressFileGZip(in.string(), (env.dir / "all.zip").string()));

  const std::string report = Python(R"(
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
now = time.localtime()
for i in z.infolist():
    assert i.compress_type == zipfile.ZIP_DEFLATED, i
    data = open(sys.argv[2] + "/" + i.filename, "rb").read()
    assert z.read(i) == data, i
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    assert i.compress_size == len(c.compress(data) + c.flush()), i
    assert abs(time.mktime(i.date_time + (0, 0, -1)) - time.mktime(now)) < 5, i.date_time
print(",".join(z.namelist()))
)",
                                    {(env.dir / "all.zip").string(), in.string()});
  EXPECT_EQ(report, "a.txt,b.txt,sub/deep/c.bin\n");
}

TEST_F(ZipTest, ListsAndSingleFilesAreNamedWithThePrefixRemovedAndEachFileGetsItsOwnArchive) {
  const fs::path in = env.dir / "in";
  WriteFile(in / "one.txt", "1");
  WriteFile(in / "two.dat", "22");
  WriteFile(in / "skip.meta", "s");
  WriteFile(in / "nested/three.txt", "333");
  const std::string prefix = in.string() + "/";
  ASSERT_TRUE(ZipUtils::CompressFileGZip(
      prefix, {prefix + "one.txt", prefix + "nested/three.txt", prefix + "skip.meta"},
      (env.dir / "list.zip").string()));
  ASSERT_TRUE(
      ZipUtils::CompressSingleFileGZip(prefix, prefix + "two.dat", (env.dir / "single.zip").string()));
  ASSERT_TRUE(ZipUtils::CompressFileGZipToMultiFile(in.string(), (env.dir / "each").string()));

  const std::string names =
      Python(R"(
for a in sys.argv[1:]:
    print(a.rsplit("/", 1)[1], ",".join(f"{i.filename}={zipfile.ZipFile(a).read(i).decode()}" for i in zipfile.ZipFile(a).infolist()))
)",
             {(env.dir / "list.zip").string(), (env.dir / "single.zip").string(),
              (env.dir / "each/one.zip").string(), (env.dir / "each/two.zip").string()});
  EXPECT_EQ(names,
            "list.zip one.txt=1,nested/three.txt=333\nsingle.zip two.dat=22\none.zip one.txt=1\ntwo.zip "
            "two.dat=22\n");
  EXPECT_EQ(Tree(env.dir / "each"), (std::vector<std::string>{"one.zip", "two.zip"}));
}

TEST_F(ZipTest, AFailingPackerLeavesTheEarlierArchiveAsItWasAndNothingBeside) {
  WriteFile(env.dir / "in/a.txt", "a");
  const fs::path archive = env.dir / "dest/keep.zip";
  WriteFile(archive, "earlier archive");
  EXPECT_FALSE(ZipUtils::CompressFileGZip(
      "", {(env.dir / "in/a.txt").string(), (env.dir / "in/missing").string()}, archive.string()));
  EXPECT_EQ(testing::ReadFile(archive), "earlier archive");
  EXPECT_EQ(Tree(env.dir / "dest"), std::vector<std::string>{"keep.zip"});
  const auto errors = env.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Exception during processing ", 0), 0u) << errors[0];
}

TEST_F(ZipTest, AGoodArchiveUnpacksAsPythonExtractsItThroughEachForm) {
  const fs::path archive = MakeArchive(R"(
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a/", "")
    z.writestr("a/b.txt", "hello " * 300)
    z.writestr("top.bin", bytes(range(256)) * 40)
    z.writestr("empty.txt", "")
    z.writestr("x/y/z/deep.txt", "deep", compress_type=zipfile.ZIP_STORED)
    z.writestr("dé/ñ.txt", "unicode")
)");
  Python("zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])",
         {archive.string(), (env.dir / "py").string()});
  std::ifstream stream(archive, std::ios::binary);
  const std::string bytes = testing::ReadFile(archive);
  const std::vector<std::function<DecompressReturnCode(const std::string&)>> forms = {
      [&](const std::string& dir) { return ZipUtils::DecompressFileGZip(archive.string(), dir); },
      [&](const std::string& dir) { return ZipUtils::DecompressFileGZip(stream, dir); },
      [&](const std::string& dir) { return ZipUtils::DecompressFileGZipBytes(bytes, dir); }};
  for (size_t i = 0; i < forms.size(); ++i) {
    const fs::path dir = env.dir / ("out" + std::to_string(i));
    EXPECT_EQ(forms[i](dir.string()), DecompressReturnCode::OK) << i;
    EXPECT_EQ(testing::RunCommand("diff -r " + dir.string() + " " + (env.dir / "py").string()), 0) << i;
  }
  EXPECT_TRUE(env.reports.empty());
}

struct HostileCase {
  const char* name;
  std::string python;  // writes the archive at `path`
  DecompressReturnCode code;
  std::vector<std::string> tree;  // what `out` holds afterwards
};

void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileZipTest : public ZipTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileZipTest, IsUnpackedInsideTheFolderOrRefusedBeforeAnythingIsWritten) {
  const HostileCase& c = GetParam();
  const fs::path archive = MakeArchive(c.python);
  EXPECT_EQ(ZipUtils::DecompressFileGZip(archive.string(), out.string()), c.code);
  EXPECT_EQ(Tree(out), c.tree);
  for (const std::string& p : Tree(box))
    EXPECT_EQ(p.rfind("out", 0), 0u) << p << " lies outside the output folder";
  if (c.code == DecompressReturnCode::FileError) {
    ASSERT_EQ(env.reports.size(), 1u);
    EXPECT_EQ(env.reports[0].name, "ZipError");
    EXPECT_EQ(env.reports[0].message, "outputDirPath = " + out.string());
  }
}

std::string Entries(const std::string& entries) {
  return "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n    for name, data in " + entries +
         ":\n        z.writestr(name, data)\n";
}

// A 1 MB entry whose headers declare 100 bytes.
const char* kUnderDeclared = R"(
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("first.txt", "fine")
    z.writestr("big.txt", b"x" * 1000000)
b = bytearray(open(path, "rb").read())
for sig, at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    i = b.find(sig, b.find(sig) + 1)
    struct.pack_into("<I", b, i + at, 100)
open(path, "wb").write(bytes(b))
)";

// The second entry's compressed bytes damaged, so that its CRC fails.
const char* kBadCrc = R"(
with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
    z.writestr("first.txt", "fine")
    z.writestr("second.txt", "abcdefgh" * 10)
b = bytearray(open(path, "rb").read())
b[b.find(b"abcdefgh") + 3] ^= 0xFF
open(path, "wb").write(bytes(b))
)";

INSTANTIATE_TEST_SUITE_P(
    Table, HostileZipTest,
    ::testing::Values(
        HostileCase{"ClimbingOut",
                    Entries("[('ok.txt', 'ok'), ('../evil.txt', 'evil')]"),
                    DecompressReturnCode::FileError,
                    {}},
        HostileCase{"Absolute",
                    Entries("[('ok.txt', 'ok'), ('/abs.txt', 'evil')]"),
                    DecompressReturnCode::FileError,
                    {}},
        HostileCase{"ClimbingOutThroughAFolder",
                    Entries("[('a/../../x', 'evil')]"),
                    DecompressReturnCode::FileError,
                    {}},
        HostileCase{"DriveLetter", Entries("[('C:/x.txt', 'evil')]"), DecompressReturnCode::FileError, {}},
        HostileCase{"BackslashClimbingOut",
                    Entries("[('a\\\\..\\\\..\\\\x', 'evil')]"),
                    DecompressReturnCode::FileError,
                    {}},
        HostileCase{"BackslashIsASeparator",
                    Entries("[('a\\\\b.txt', 'in a')]"),
                    DecompressReturnCode::OK,
                    {"a/", "a/b.txt"}},
        HostileCase{"FolderEntryThenItsFile",
                    Entries("[('a/', ''), ('a/b.txt', 'b'), ('./c//d.txt', 'd')]"),
                    DecompressReturnCode::OK,
                    {"a/", "a/b.txt", "c/", "c/d.txt"}},
        HostileCase{"AFileThatIsAlsoAFolder",
                    Entries("[('a', 'file'), ('a/b.txt', 'b')]"),
                    DecompressReturnCode::FileError,
                    {}},
        HostileCase{
            "InflatesPastItsDeclaredSize", kUnderDeclared, DecompressReturnCode::FileError, {"first.txt"}},
        HostileCase{"FailsItsCrc", kBadCrc, DecompressReturnCode::FileError, {"first.txt"}},
        HostileCase{"NotAnArchive",
                    "open(path, 'wb').write(b'PK\\x03\\x04 this is no archive')",
                    DecompressReturnCode::FileError,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZipTest, NothingIsWrittenThroughASymbolicLinkInTheOutputFolder) {
  const fs::path elsewhere = env.dir / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(out);
  fs::create_symlink(elsewhere, out / "link");
  const fs::path archive = MakeArchive(Entries("[('ok.txt', 'ok'), ('link/x.txt', 'through the link')]"));
  EXPECT_EQ(ZipUtils::DecompressFileGZip(archive.string(), out.string()), DecompressReturnCode::FileError);
  EXPECT_EQ(Tree(elsewhere), std::vector<std::string>{});
  EXPECT_EQ(Tree(out), std::vector<std::string>{"link/"});
}

TEST_F(ZipTest, AReplacedFileHoldsExactlyTheNewBytesAndAFailedEntryLeavesTheOldOnes) {
  WriteFile(out / "first.txt", std::string(5000, 'o'));
  WriteFile(out / "second.txt", "old second");
  EXPECT_EQ(ZipUtils::DecompressFileGZip(MakeArchive(kBadCrc).string(), out.string()),
            DecompressReturnCode::FileError);
  EXPECT_EQ(testing::ReadFile(out / "first.txt"), "fine");
  EXPECT_EQ(testing::ReadFile(out / "second.txt"), "old second");
  EXPECT_EQ(Tree(out), (std::vector<std::string>{"first.txt", "second.txt"}));
}

struct LimitCase {
  const char* name;
  std::int64_t device_free;
  const char* setting;
  std::int64_t value;
  DecompressReturnCode code;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class ZipLimitTest : public ZipTest, public ::testing::WithParamInterface<LimitCase> {};

// Ten entries of 1,000 bytes each.
const char* kTenEntries = R"(
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(10):
        z.writestr(f"f{i}.txt", b"z" * 1000)
)";

TEST_P(ZipLimitTest, RefusesBeforeWritingAnything) {
  const LimitCase& c = GetParam();
  NativeUtilsLink::Install(std::make_shared<FreeSpace>(c.device_free));
  if (c.setting) engine::Settings::Global().Set(c.setting, c.value);
  const fs::path archive = MakeArchive(kTenEntries);
  EXPECT_EQ(ZipUtils::DecompressFileGZip(archive.string(), out.string()), c.code);
  EXPECT_EQ(Tree(out).size(), c.code == DecompressReturnCode::OK ? 10u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZipLimitTest,
    ::testing::Values(LimitCase{"JustEnoughDeviceSpace", 104857600, nullptr, 0, DecompressReturnCode::OK},
                      LimitCase{"OneByteShortOnTheDevice", 104857599, nullptr, 0,
                                DecompressReturnCode::SpaceNotEnough},
                      LimitCase{"EntriesAtTheLimit", std::int64_t{1} << 40, "content.zipMaxEntries", 10,
                                DecompressReturnCode::OK},
                      LimitCase{"OneEntryTooMany", std::int64_t{1} << 40, "content.zipMaxEntries", 9,
                                DecompressReturnCode::FileError},
                      LimitCase{"DeclaredBytesAtTheLimit", std::int64_t{1} << 40, "content.zipMaxBytes",
                                10000, DecompressReturnCode::OK},
                      LimitCase{"DeclaredBytesPastTheLimit", std::int64_t{1} << 40, "content.zipMaxBytes",
                                9999, DecompressReturnCode::FileError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZipTest, TooLittleDeviceSpaceAnswersBeforeTheArchiveIsRead) {
  NativeUtilsLink::Install(std::make_shared<FreeSpace>(104857599));
  EXPECT_EQ(ZipUtils::DecompressFileGZip((env.dir / "no such archive").string(), out.string()),
            DecompressReturnCode::SpaceNotEnough);
  EXPECT_FALSE(fs::exists(out));
}

// Entries that all point at one compressed body: ten central records, each under a name of its own,
// name the same local entry (Python's zipfile lists them all).
TEST_F(ZipTest, EntriesSharingOneCompressedBodyAreRefusedBeforeAnythingIsWritten) {
  const fs::path archive = MakeArchive(R"(
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("body", b"\0" * 1000000)
b = open(path, "rb").read()
cd = b.find(b"PK\x01\x02")
end = b.find(b"PK\x05\x06")
record = b[cd:end]
records = b"".join(record.replace(b"body", b"bod%d" % i) for i in range(10))
eocd = bytearray(b[end:])
struct.pack_into("<HHII", eocd, 8, 10, 10, len(records), cd)
open(path, "wb").write(b[:cd] + records + bytes(eocd))
)");
  EXPECT_EQ(ZipUtils::DecompressFileGZip(archive.string(), out.string()), DecompressReturnCode::FileError);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ZipTest, AFolderOfArchivesUnpacksByNameUntilTheFirstDamagedOne) {
  const fs::path dir = env.dir / "archives";
  fs::create_directories(dir);
  fs::rename(MakeArchive(Entries("[('one.txt', '1')]")), dir / "a.zip");
  fs::rename(MakeArchive(Entries("[('two.txt', '2')]")), dir / "b.zip");
  fs::rename(MakeArchive(Entries("[('three.txt', '3')]")), dir / "c.zip");
  fs::rename(MakeArchive(Entries("[('ignored.txt', '4')]")), dir / "d.notzip");
  const std::string b = testing::ReadFile(dir / "b.zip");
  WriteFile(dir / "b.zip", b.substr(0, b.size() / 2));

  EXPECT_EQ(ZipUtils::DecompressFileByDirGZip(dir.string(), out.string()), DecompressReturnCode::FileError);
  EXPECT_EQ(Tree(out), std::vector<std::string>{"one.txt"});
  fs::remove(dir / "b.zip");
  EXPECT_EQ(ZipUtils::DecompressFileByDirGZip(dir.string(), out.string()), DecompressReturnCode::OK);
  EXPECT_EQ(Tree(out), (std::vector<std::string>{"one.txt", "three.txt"}));
}

// A file-size limit makes writes fail as a full disk does: neither side reports success or leaves
// part of a file.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(ZipTest, WritesThatFailAsOnAFullDiskGiveFileErrorAndLeaveNoPart) {
  const fs::path archive =
      MakeArchive(Entries("[('small.txt', 'fits'), ('big.bin', bytes(range(256)) * 800)]"));
  std::string noise(200000, '\0');
  std::uint32_t x = 1;
  for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);  // does not deflate
  WriteFile(env.dir / "in/big.bin", noise);
  fs::create_directories(env.dir / "packed");
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_EQ(ZipUtils::DecompressFileGZip(archive.string(), out.string()), DecompressReturnCode::FileError);
    EXPECT_FALSE(
        ZipUtils::CompressFileGZip((env.dir / "in").string(), (env.dir / "packed/big.zip").string()));
  }
  EXPECT_EQ(Tree(out), std::vector<std::string>{"small.txt"});
  EXPECT_EQ(Tree(env.dir / "packed"), std::vector<std::string>{});
}

// The command-line tool prints the result and exits with its number.
TEST_F(ZipTest, TheToolUnpacksAGoodArchiveAsPythonDoesAndRefusesAClimbingOne) {
  const std::string tool = std::string(TABLA_BINARY_DIR) + "/tools/zip/tabla-zip";
  const fs::path good =
      MakeArchive(Entries("[('a/b.txt', 'b' * 3000), ('c.txt', 'c'), ('d/', '')]"), "good.zip");
  const fs::path evil = MakeArchive(Entries("[('fine.txt', 'f'), ('../evil.txt', 'evil')]"), "evil.zip");
  Python("zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", {good.string(), (env.dir / "py").string()});
  std::string printed;
  EXPECT_EQ(testing::RunCommand(tool + " unpack " + good.string() + " " + out.string(), &printed), 0);
  EXPECT_EQ(printed, "OK\n");
  EXPECT_EQ(testing::RunCommand("diff -r " + out.string() + " " + (env.dir / "py").string()), 0);

  const fs::path evil_out = box / "evil_out";
  EXPECT_EQ(testing::RunCommand(tool + " unpack " + evil.string() + " " + evil_out.string() + " 2>/dev/null",
                                &printed),
            2);
  EXPECT_EQ(printed, "FileError\n");
  EXPECT_FALSE(fs::exists(evil_out));
  EXPECT_FALSE(fs::exists(box / "evil.txt"));

  EXPECT_EQ(
      testing::RunCommand(
          tool + " unpack " + good.string() + " " + evil_out.string() + " --free-bytes 104857599", &printed),
      1);
  EXPECT_EQ(printed, "SpaceNotEnough\n");
}

}  // namespace
}  // namespace tabla
