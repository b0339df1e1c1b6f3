// The byte scrambler's round trip across gear wraps and its index check; MD5 texts against the
// OpenSSL command line.
#include <gtest/gtest.h>

#include <sstream>

#include "core/utilities/enigma.h"
#include "core/utilities/md5_utils.h"
#include "engine/base/files.h"
#include "support/core_env.h"

namespace tabla {
namespace {

using Velmora::Enigma;

std::string Bytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
  return bytes;
}

TEST(EnigmaTest, DecodingWithTheSameGearsAndStartGivesTheBytesBackAcrossEveryWrap) {
  const std::string source = Bytes(7 * 11 * 13 * 2 + 5);  // the first set's three gears wrap twice
  for (bool mono : {false, true}) {
    for (int index : {0, 3}) {
      SCOPED_TRACE(std::to_string(mono) + " " + std::to_string(index));
      Enigma enigma;
      enigma.ChangeGEAR(mono);
      enigma.SetEncodeIndex(index);
      enigma.SetDecodeIndex(index);
      const std::string head = enigma.encode(std::string_view(source).substr(0, 100));
      const std::string encoded = head + enigma.encode(std::string_view(source).substr(100));
      EXPECT_NE(encoded, source);
      EXPECT_EQ(enigma.decode(encoded), source);
      Enigma whole;
      whole.ChangeGEAR(mono);
      whole.SetEncodeIndex(index);
      EXPECT_EQ(whole.encode(source), encoded);  // positions carry over between calls
    }
  }
}

TEST(EnigmaTest, AnIndexOutOfRangeOnlyLogs) {
  testing::CoreEnv env;
  Enigma enigma;
  const std::string plain = Bytes(40);
  Enigma reference;
  for (int index : {-1, static_cast<int>(enigma.ShortestGear())}) {
    enigma.SetEncodeIndex(index);
    enigma.SetDecodeIndex(index);
  }
  EXPECT_EQ(env.Messages(engine::LogType::Error),
            (std::vector<std::string>{"Index is out of range. Index=-1", "Index is out of range. Index=-1",
                                      "Index is out of range. Index=7", "Index is out of range. Index=7"}));
  EXPECT_EQ(enigma.encode(plain), reference.encode(plain));
  enigma.SetEncodeIndex(6);
  EXPECT_TRUE(env.Messages(engine::LogType::Error).size() == 4u);
}

TEST(MD5UtilsTest, DigestsMatchOpensslAsDashedUpperCasePairs) {
  testing::CoreEnv env;
  const std::string bytes = Bytes(100000) + std::string("\0tail\xff", 6);
  const auto file = env.dir / "data.bin";
  testing::WriteFile(file, bytes);
  std::string openssl;
  ASSERT_EQ(testing::RunCommand("openssl dgst -md5 -r " + file.string(), &openssl), 0);
  std::string expected;
  for (size_t i = 0; i < 32; i += 2) {
    if (i) expected += '-';
    expected += static_cast<char>(std::toupper(openssl[i]));
    expected += static_cast<char>(std::toupper(openssl[i + 1]));
  }
  EXPECT_EQ(MD5Utils::GetMD5ByFile(file.string()), expected);
  EXPECT_EQ(MD5Utils::GetMD5ByByte(bytes), expected);
  std::istringstream stream("skip" + bytes);
  stream.ignore(4);
  EXPECT_EQ(MD5Utils::GetMD5ByStream(&stream), expected);
  EXPECT_EQ(MD5Utils::GetMD5ByStream(nullptr), "");
  EXPECT_EQ(MD5Utils::GetMD5ByStr(""), "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E");
  EXPECT_EQ(MD5Utils::GetMD5ByObj(nlohmann::json{{"a", 1}}), MD5Utils::GetMD5ByStr(R"({"a":1})"));
  EXPECT_THROW(MD5Utils::GetMD5ByFile((env.dir / "missing").string()), engine::FileError);
}

}  // namespace
}  // namespace tabla
