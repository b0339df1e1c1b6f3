/*
 * Exercises the file helpers against a real temporary folder, so outcomes come from the operating
 * system and not from a mock. Each test builds its own TempDir, sets up input with the support
 * helpers WriteFile and mkdir-like calls, runs the function under test, then checks contents with
 * the independent ReadFile. Folder listings through EntriesOf expose stray temporaries after
 * atomic writes. Failures are expected as FileError, except from the Try and query functions,
 * which answer with an empty optional or false.
 */
#include "engine/base/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>

#include "support/temp_dir.h"

namespace engine::files {
namespace {

namespace fs = std::filesystem;
using tabla::testing::ReadFile;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using ::testing::HasSubstr;

// Lists one level only, folders included. The set makes comparisons independent of the order in
// which the directory is read, and an exact match also proves that nothing extra was left behind.
std::set<std::string> EntriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit normally).
template <class Body>
int InChild(Body body) {
  pid_t pid = fork();
  // _exit ends the child at once, without exit handlers or static destructors, so the test
  // runner's own shutdown does not run twice.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FilesTest, WritesAndReadsBytesExactly) {
  TempDir dir;
  // The explicit length 8 is needed: built from the bare literal, the string would end at the
  // first zero byte and hold only "a".
  std::string binary("a\0b\r\n\xff\x00z", 8);
  // 3145745 bytes, not a multiple of any usual buffer size, so a chunked copy has to handle a
  // short last piece.
  std::string large(3 * 1024 * 1024 + 17, '\0');
  // The pattern repeats every 251 bytes, which does not line up with power-of-two buffers, so a
  // swapped or repeated chunk changes the content.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
  struct Case {
    const char* name;
    std::string data;
  };
  const Case cases[] = {{"empty", ""}, {"binary", binary}, {"large", large}};
  for (const auto& c : cases) {
    // Neither parent folder exists on the first pass, so both writers have to create the whole
    // chain.
    auto plain = dir / "deep/er/plain" / c.name;
    auto atomic = dir / "deep/atomic" / c.name;
    WriteBytes(plain, c.data);
    WriteAtomic(atomic, c.data);
    EXPECT_EQ(ReadFile(plain), c.data) << c.name;
    EXPECT_EQ(ReadFile(atomic), c.data) << c.name;
    EXPECT_EQ(ReadBytes(atomic), c.data) << c.name;
    // For the empty file this must be an optional holding "", which differs from the nullopt that
    // stands for failure.
    EXPECT_EQ(TryReadBytes(plain), c.data) << c.name;
    EXPECT_EQ(FileSize(plain), c.data.size()) << c.name;
  }
}

TEST(FilesTest, AppendCreatesThenExtends) {
  TempDir dir;
  auto path = dir / "logs/out.txt";
  AppendBytes(path, "one\n");
  AppendBytes(path, "two\n");
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
  // The new text is shorter than the old 8 bytes; without truncation the file would read
  // "freshwo\n".
  WriteText(path, "fresh");
  EXPECT_EQ(ReadFile(path), "fresh");
}

TEST(FilesTest, ReadTextDropsOnlyALeadingByteOrderMark) {
  TempDir dir;
  WriteFile(dir / "bom", "\xEF\xBB\xBFhi \xEF\xBB\xBF");
  WriteFile(dir / "plain", "hi");
  EXPECT_EQ(ReadText(dir / "bom"), "hi \xEF\xBB\xBF");
  EXPECT_EQ(ReadText(dir / "plain"), "hi");
  // 3 mark bytes, 3 for "hi " and 3 more mark bytes: ReadBytes strips nothing.
  EXPECT_EQ(ReadBytes(dir / "bom").size(), 9u);
}

TEST(FilesTest, FailuresNameThePathAndTheReason) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  fs::create_directories(dir / "folder");
  struct Case {
    const char* name;
    std::function<void()> act;
    fs::path path;
    const char* reason;
  };
  // Paths and reasons are matched as substrings. For a write to file/x, a message naming either
  // file or file/x therefore passes, and the empty reason accepts any text.
  const Case cases[] = {
      {"read absent", [&] { ReadBytes(dir / "absent"); }, dir / "absent", "No such file"},
      {"read folder", [&] { ReadBytes(dir / "folder"); }, dir / "folder", "Is a directory"},
      {"write under a file", [&] { WriteBytes(dir / "file/x", "y"); }, dir / "file", "Not a directory"},
      {"write a folder", [&] { WriteBytes(dir / "folder", "y"); }, dir / "folder", "Is a directory"},
      {"append under a file", [&] { AppendBytes(dir / "file/x/y", "y"); }, dir / "file", "Not a directory"},
      {"create folders through a file", [&] { CreateDirectories(dir / "file/sub"); }, dir / "file/sub", ""},
      {"size of absent", [&] { FileSize(dir / "absent"); }, dir / "absent", "No such file"},
      {"list absent", [&] { ListFiles(dir / "absent"); }, dir / "absent", "No such file"},
      {"list a file", [&] { ListFiles(dir / "file"); }, dir / "file", "Not a directory"},
      {"remove a folder as a file", [&] { RemoveFile(dir / "folder"); }, dir / "folder", "Is a directory"},
      {"move absent", [&] { Move(dir / "absent", dir / "b"); }, dir / "absent", "No such file"},
      {"move a file onto a folder", [&] { Move(dir / "file", dir / "folder"); }, dir / "folder", "directory"},
      {"copy absent", [&] { Copy(dir / "absent", dir / "b"); }, dir / "absent", "No such file"},
  };
  // The cases share one folder and run in order, so none may change it; the checks after the loop
  // confirm that.
  for (const auto& c : cases) {
    try {
      c.act();
      // Reached only when the call returned normally. The loop still goes on to the remaining
      // cases.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.path.string())) << c.name;
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.name;
    }
  }
  EXPECT_EQ(TryReadBytes(dir / "absent"), std::nullopt);
  EXPECT_EQ(TryReadBytes(dir / "folder"), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "file"), "x");
  EXPECT_TRUE(IsDirectory(dir / "folder"));
  // A failed move or copy must not leave its destination behind.
  EXPECT_FALSE(Exists(dir / "b"));
}

// Synced or not (files the program can make again skip the syncs), a replacement is whole.
TEST(FilesTest, AtomicWriteReplacesAndKeepsPermissions) {
  for (Sync sync : {Sync::kYes, Sync::kNo}) {
    TempDir dir;
    auto path = dir / "save.dat";
    WriteFile(path, "old content that is longer");
    // 0640 is unlike the 0644 a new file commonly gets, so a replacement that forgot to carry the
    // mode over would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    WriteAtomic(path, "new", sync);
    EXPECT_EQ(ReadFile(path), "new");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    Copy(path, dir / "copy.dat", sync);
    EXPECT_EQ(ReadFile(dir / "copy.dat"), "new");
    EXPECT_EQ(EntriesOf(dir.path()), (std::set<std::string>{"copy.dat", "save.dat"}));
  }
}

TEST(FilesTest, AtomicWriteThatCannotRenameLeavesTheTargetAndNoTemporary) {
  TempDir dir;
  auto target = dir / "taken";
  // Makes the target a folder with something in it, which a file cannot be renamed over.
  WriteFile(target / "inside", "keep");
  EXPECT_THROW(WriteAtomic(target, "data"), FileError);
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"taken"});
  EXPECT_EQ(ReadFile(target / "inside"), "keep");
}

TEST(FilesTest, AtomicWriteThatCannotWriteLeavesTheOldContentAndNoTemporary) {
  TempDir dir;
  auto path = dir / "save.dat";
  WriteFile(path, "old");
  // A file size limit makes the write fail part way; the child keeps it away from this process.
  int status = InChild([&] {
    // By default SIGXFSZ kills the process. Ignored, it lets the write fail with EFBIG, the
    // file_too_large checked below.
    std::signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes fit and the 1 MiB payload does not. The hard limit is lowered as well, and an
    // unprivileged process cannot raise it again.
    rlimit limit{4096, 4096};
    // Exit codes tell the outcomes apart: 10 for failed setup, 1 for no error, 2 for a different
    // error, 0 for the expected one.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    try {
      WriteAtomic(path, std::string(1 << 20, 'n'));
      return 1;
    } catch (const FileError& e) {
      return e.code() == std::errc::file_too_large ? 0 : 2;
    }
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"save.dat"});
}

TEST(FilesTest, AtomicWriteUnderAFileFailsCleanly) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  // A regular file stands where a parent folder would be needed, so the failure comes before there
  // is any place for a temporary.
  EXPECT_THROW(WriteAtomic(dir / "file/sub/save", "data"), FileError);
  EXPECT_EQ(ReadFile(dir / "file"), "x");
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"file"});
}

TEST(FilesTest, QueriesAnswerWithoutThrowing) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  fs::create_directories(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    const char* name;
    bool exists, is_file, is_dir;
  };
  // The dangling link counts as absent because the queries look at what it points to. A path below
  // a regular file is also a plain no, not an error.
  const Case cases[] = {
      {"file", true, true, false},       {"folder", true, false, true},       {"absent", false, false, false},
      {"dangling", false, false, false}, {"file/under", false, false, false},
  };
  for (const auto& c : cases) {
    auto p = dir / c.name;
    EXPECT_EQ(Exists(p), c.exists) << c.name;
    EXPECT_EQ(IsFile(p), c.is_file) << c.name;
    EXPECT_EQ(IsDirectory(p), c.is_dir) << c.name;
  }
}

TEST(FilesTest, RemoveReportsWhatWent) {
  TempDir dir;
  WriteFile(dir / "a", "x");
  WriteFile(dir / "tree/b", "x");
  WriteFile(dir / "tree/sub/c", "x");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_TRUE(RemoveFile(dir / "a"));
  // A second removal is no error, it just reports false.
  EXPECT_FALSE(RemoveFile(dir / "a"));
  // Acts on the link itself, although Exists would say false for it.
  EXPECT_TRUE(RemoveFile(dir / "dangling"));
  // Counts folders too: tree, tree/b, tree/sub and tree/sub/c make 4.
  EXPECT_EQ(RemoveAll(dir / "tree"), 4u);
  EXPECT_EQ(RemoveAll(dir / "tree"), 0u);
  EXPECT_TRUE(EntriesOf(dir.path()).empty());
}

TEST(FilesTest, CopyAndMoveFilesAndFolders) {
  TempDir dir;
  WriteFile(dir / "src/a.txt", "alpha");
  WriteFile(dir / "src/sub/b.txt", "beta");
  WriteFile(dir / "dst/a.txt", "stale");

  Copy(dir / "src/a.txt", dir / "dst/a.txt");
  EXPECT_EQ(ReadFile(dir / "dst/a.txt"), "alpha");
  Copy(dir / "src", dir / "copy/of/src");
  EXPECT_EQ(ReadFile(dir / "copy/of/src/sub/b.txt"), "beta");
  EXPECT_EQ(ReadFile(dir / "src/sub/b.txt"), "beta");
  EXPECT_EQ(EntriesOf(dir / "dst"), std::set<std::string>{"a.txt"});

  Move(dir / "src/a.txt", dir / "dst/a.txt");
  EXPECT_EQ(ReadFile(dir / "dst/a.txt"), "alpha");
  EXPECT_FALSE(Exists(dir / "src/a.txt"));
  // src now holds only sub/b.txt, since a.txt was moved out above. The parent folder moved does
  // not exist yet.
  Move(dir / "src", dir / "moved/here");
  EXPECT_EQ(ReadFile(dir / "moved/here/sub/b.txt"), "beta");
  EXPECT_FALSE(Exists(dir / "src"));
}

TEST(FilesTest, MoveAcrossFileSystemsCopiesThenRemoves) {
  TempDir dir;
  fs::path other = "/dev/shm";
  struct stat here, there;
  // A plain rename cannot cross file systems, so the copying path is reached only when the device
  // numbers differ.
  if (stat(dir.path().c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "needs /dev/shm on another file system";
  WriteFile(dir / "tree/sub/a", "alpha");
  // Lies outside the TempDir, hence the explicit RemoveAll at the end.
  auto target = other / ("tabla-move-" + dir.path().filename().string());
  Move(dir / "tree", target / "tree");
  EXPECT_FALSE(Exists(dir / "tree"));
  EXPECT_EQ(ReadFile(target / "tree/sub/a"), "alpha");
  WriteFile(dir / "file", "beta");
  Move(dir / "file", target / "file");
  EXPECT_EQ(ReadFile(target / "file"), "beta");
  EXPECT_FALSE(Exists(dir / "file"));
  RemoveAll(target);
}

TEST(FilesTest, ListFilesGivesTheFilesDirectlyInsideSortedByName) {
  TempDir dir;
  WriteFile(dir / "b.bin", "12345");
  WriteFile(dir / "a.txt", "");
  WriteFile(dir / "C", "1");
  WriteFile(dir / "sub/inner", "ignored");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  // Byte order puts "C" (0x43) before "a.txt" (0x61). The folder and the dangling link are left
  // out, and the numbers are sizes in bytes.
  std::vector<FileEntry> expected = {{"C", 1}, {"a.txt", 0}, {"b.bin", 5}};
  EXPECT_EQ(ListFiles(dir.path()), expected);
}

}  // namespace
}  // namespace engine::files
