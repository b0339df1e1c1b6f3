// Entry names as the unpacker reads them: the components it joins, or why it refuses the name.
#include "content/zip/entry_name.h"

#include <gtest/gtest.h>

#include "content/zip/zip_error.h"

namespace tabla::zip {
namespace {

TEST(EntryNameTest, SeparatorsAndEmptyComponents) {
  const struct {
    std::string raw, text;
    bool folder;
  } cases[] = {{"a\\b.txt", "a/b.txt", false}, {"./a//b/", "a/b", true}, {"a/./b", "a/b", false},
               {"..a/b..", "..a/b..", false},  {"", "", false},          {"/", "", true}};
  for (const auto& c : cases) {
    if (c.raw.empty() || c.raw == "/") {
      EXPECT_THROW(ParseEntryName(c.raw), ZipError) << c.raw;
      continue;
    }
    const EntryPath path = ParseEntryName(c.raw);
    EXPECT_EQ(path.Text(), c.text) << c.raw;
    EXPECT_EQ(path.folder, c.folder) << c.raw;
  }
}

TEST(EntryNameTest, NamesThatCouldLeaveTheFolderAreRefused) {
  for (const std::string& raw :
       std::vector<std::string>{"../x", "a/../../x", "a/..", "..\\x", "/abs", "\\abs", "C:/x", "c:x",
                                std::string("a\0/../x", 7), std::string("ok\0", 3), "."})
    EXPECT_THROW(ParseEntryName(raw), ZipError) << raw;
}

}  // namespace
}  // namespace tabla::zip
