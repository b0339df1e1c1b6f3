#include "core/util/common_utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/util/util.h"
#include "engine/base/files.h"
#include "support/core_env.h"

namespace tabla {
namespace {

using testing::CoreEnv;
using testing::ReadFile;
using testing::RunCommand;
using testing::WriteFile;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Runs a Python program with the given files' paths as arguments; returns its standard output.
std::string Python(const testing::TempDir& dir, const std::string& program, const std::string& args) {
  WriteFile(dir / "peer.py", program);
  std::string out;
  int status = RunCommand("python3 " + (dir / "peer.py").string() + " " + args, &out);
  EXPECT_EQ(status, 0) << out;
  return out;
}

TEST(CommonUtilsTest, CompareVersionTable) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"1.0.1", "1.0", 1}, {"1.0", "1.0.1", -1},  {"2", "10", -1}, {"1.10", "1.9", 1},
      {"1.2", "1.2.0", 0}, {"1.2.3", "1.2.3", 0}, {"-1", "0", -1}, {"1.2147483647", "1.2147483646", 1},
  };
  for (const auto& [a, b, expected] : cases)
    EXPECT_EQ(CommonUtils::CompareVersion(a, b), expected) << a << " " << b;
  // Up to the first difference only; pieces after it are not read.
  EXPECT_EQ(CommonUtils::CompareVersion("2.x", "1.y"), 1);
  for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
           {"1..2", "1.0.2"}, {"1.a", "1.0"}, {"1.2", "1.2."}, {"1.2147483648", "1"}, {"", "1"}}) {
    EXPECT_THROW(CommonUtils::CompareVersion(a, b), std::invalid_argument) << a << " " << b;
  }
}

TEST(CommonUtilsTest, TransformNetSpeedStrTable) {
  const std::tuple<float, float, const char*> cases[] = {
      {1, 1, "1024KB/s"},     {3, 2, "1.5MB/s"},     {0, 1, "0B/s"},       {2, 1, "2MB/s"},
      {1.57f, 1, "1.5MB/s"},  {1.99f, 1, "1.9MB/s"}, {0.5f, 1, "512KB/s"}, {0.001f, 1, "1048B/s"},
      {0.0005f, 1, "524B/s"}, {15, 0.5f, "30MB/s"},  {5, 0, "0B/s"},       {0, 0, "0B/s"},
      {5, -1, "0B/s"},
  };
  for (const auto& [distance, time, expected] : cases)
    EXPECT_EQ(CommonUtils::TransformNetSpeedStr(distance, time), expected) << distance << " in " << time;
}

TEST(CommonUtilsTest, KeyCodeNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"escape", 27},      {"return", 13}, {"space", 32},    {"a", 97},   {"z", 122},
      {"0", 48},           {"f1", 282},    {"f15", 296},     {"up", 273}, {"left", 276},
      {"left shift", 304}, {"[0]", 256},   {"mouse 0", 323}, {"A", 0},    {"nothing", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(CommonUtils::GetKeyCodeNum(name), code) << name;
}

TEST(CommonUtilsTest, Md5TextsAgreeWithOpenSslAndHashlib) {
  CoreEnv env;
  const std::string inputs[] = {"",
                                "abc",
                                "The quick brown fox",
                                "h\xc3\xa9llo \xe2\x98\x83 \xf0\x9f\x98\x80!",
                                std::string("nul\0byte", 8),
                                "Tabla \xe4\xb8\xad\xe6\x96\x87"};
  for (size_t i = 0; i < std::size(inputs); ++i) {
    SCOPED_TRACE(i);
    auto file = env.dir / ("in" + std::to_string(i));
    WriteFile(file, inputs[i]);
    std::string openssl;
    ASSERT_EQ(RunCommand("openssl dgst -md5 -r " + file.string(), &openssl), 0);
    const std::string expected = openssl.substr(0, 32);
    EXPECT_EQ(Util::md5(inputs[i]), expected);
    EXPECT_EQ(Util::md5file(file.string()), expected);

    // Each character outside ASCII counts as one "?"; digits in upper case.
    std::string hashlib = Python(env.dir,
                                 "import hashlib, sys\n"
                                 "s = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
                                 "print(hashlib.md5(s.encode('ascii', 'replace')).hexdigest().upper())\n",
                                 file.string());
    EXPECT_EQ(CommonUtils::CreateMD5Hash(inputs[i]) + "\n", hashlib);
  }
  try {
    Util::md5file((env.dir / "absent").string());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("md5file() fail, error:cannot")) << e.what();
  }
}

TEST(CommonUtilsTest, EscapeUrlDecodesBackWithPythonAndEscapesTheReservedSet) {
  CoreEnv env;
  std::mt19937 rng(20240611);
  const char32_t extra[] = {0x1, 0x1f, 0x7f, 0xe9, 0x20ac, 0x4e2d, 0x1f600};
  std::string lines;
  for (int n = 0; n < 300; ++n) {
    std::u32string points;
    int length = static_cast<int>(rng() % 12);
    for (int k = 0; k < length; ++k)
      points += rng() % 4 ? static_cast<char32_t>(32 + rng() % 95) : extra[rng() % std::size(extra)];
    std::string text;
    for (char32_t c : points) {
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    lines += Hex(text) + " " + CommonUtils::EscapeURL(text) + "\n";
  }
  EXPECT_EQ(CommonUtils::EscapeURL(""), "");
  EXPECT_EQ(CommonUtils::EscapeURL("a b+c/d?e=1&f=\xc3\xa9~*()-_."),
            "a+b%2bc%2fd%3fe%3d1%26f%3d%c3%a9~*()-_.");
  WriteFile(env.dir / "pairs.txt", lines);
  std::string verdict =
      Python(env.dir,
             "import sys, urllib.parse\n"
             "reserved = set('@&;:<>=?\"\\'/\\\\!#%+$,{}|^[]`')\n"
             "bad = []\n"
             "for line in open(sys.argv[1], encoding='ascii').read().splitlines():\n"
             "    hexed, _, escaped = line.partition(' ')\n"
             "    original = bytes.fromhex(hexed).decode('utf-8')\n"
             "    if urllib.parse.unquote_plus(escaped, errors='strict') != original:\n"
             "        bad.append(('decode', line))\n"
             "    plain = escaped.replace('%', '')\n"
             "    for c in plain:\n"
             "        if c in reserved - {'+'} or ord(c) < 33 or ord(c) > 126:\n"
             "            bad.append(('unescaped', line))\n"
             "    if '%' in escaped and any(len(p) < 2 or not all(h in '0123456789abcdef' for h in "
             "p[:2]) for p in escaped.split('%')[1:]):\n"
             "        bad.append(('hex', line))\n"
             "print(bad[:3] if bad else 'ok')\n",
             (env.dir / "pairs.txt").string());
  EXPECT_EQ(verdict, "ok\n");
}

TEST(CommonUtilsTest, KeyFilesAreCompactJsonObjectsInInsertionOrder) {
  CoreEnv env;
  // Missing file: created empty, default answered.
  EXPECT_EQ(CommonUtils::GetByFile("cfg/flat.json", "k", "dflt"), "dflt");
  EXPECT_TRUE(std::filesystem::is_regular_file(env.data() / "dravik/cfg/flat.json"));
  EXPECT_EQ(ReadFile(env.data() / "dravik/cfg/flat.json"), "");

  CommonUtils::SaveToFile("cfg/flat.json", "zeta", "1");
  CommonUtils::SaveToFile("cfg/flat.json", "alpha", "quote \" and \xc3\xa9");
  CommonUtils::SaveToFile("cfg/flat.json", "zeta", "2");
  CommonUtils::SaveToFile("cfg/flat.json", "mid", "");
  EXPECT_EQ(CommonUtils::GetByFile("cfg/flat.json", "alpha", "x"), "quote \" and \xc3\xa9");
  EXPECT_EQ(CommonUtils::GetByFile("cfg/flat.json", "absent", "x"), "x");

  CommonUtils::SavePlayerInfo("players.json", "1001", "name", "Ana");
  CommonUtils::SavePlayerInfo("players.json", "1001", "coins", "50");
  CommonUtils::SavePlayerInfo("players.json", "7", "name", "Ben");
  EXPECT_EQ(CommonUtils::GetPlayerInfo("players.json", "1001", "coins", "0"), "50");
  EXPECT_EQ(CommonUtils::GetPlayerInfo("players.json", "1001", "level", "0"), "0");
  EXPECT_EQ(CommonUtils::GetPlayerInfo("players.json", "8", "name", "?"), "?");

  CommonUtils::SaveKeyFile("one.json", "a", "1");
  CommonUtils::SaveKeyFile("one.json", "b", "2");

  std::string seen = Python(
      env.dir,
      "import json, sys\n"
      "for path in sys.argv[1:]:\n"
      "    text = open(path, encoding='utf-8').read()\n"
      "    pairs = json.loads(text, object_pairs_hook=list)\n"
      "    compact = json.dumps(json.loads(text), separators=(',', ':'), ensure_ascii=False)\n"
      "    print(json.dumps(pairs, ensure_ascii=False), compact == text)\n",
      (env.data() / "dravik/cfg/flat.json").string() + " " + (env.data() / "dravik/players.json").string() +
          " " + (env.data() / "dravik/one.json").string());
  EXPECT_EQ(seen,
            "[[\"zeta\", \"2\"], [\"alpha\", \"quote \\\" and \xc3\xa9\"], [\"mid\", \"\"]] True\n"
            "[[\"1001\", [[\"name\", \"Ana\"], [\"coins\", \"50\"]]], [\"7\", [[\"name\", \"Ben\"]]]] True\n"
            "[[\"b\", \"2\"]] True\n");

  CommonUtils::DelByFile("cfg/flat.json", "zeta");
  CommonUtils::DelByFile("cfg/flat.json", "absent");
  CommonUtils::DelByFile("cfg/flat.json", "alpha");
  CommonUtils::DelByFile("cfg/flat.json", "mid");
  EXPECT_EQ(ReadFile(env.data() / "dravik/cfg/flat.json"), "{}");
  EXPECT_EQ(CommonUtils::GetFileContent("cfg/flat.json"), "{}");
}

TEST(CommonUtilsTest, KeyFileErrorsReachTheCaller) {
  CoreEnv env;
  CommonUtils::SaveFileContent("list.json", "[1, 2]");
  EXPECT_THROW(CommonUtils::GetByFile("list.json", "k", ""), std::runtime_error);
  EXPECT_THROW(CommonUtils::SaveToFile("list.json", "k", "v"), std::runtime_error);
  EXPECT_EQ(ReadFile(env.data() / "dravik/list.json"), "[1, 2]");
  CommonUtils::SaveFileContent("p.json", R"({"1": "flat"})");
  EXPECT_THROW(CommonUtils::GetPlayerInfo("p.json", "1", "k", ""), std::runtime_error);
  std::filesystem::create_directories(env.data() / "dravik/folder.json");
  EXPECT_THROW(CommonUtils::GetByFile("folder.json", "k", ""), engine::FileError);
}

// Key-file names come from the scripts: each helper refuses one that would leave the data folder,
// before touching any file.
TEST(CommonUtilsTest, KeyFileNamesStayUnderTheDataFolder) {
  CoreEnv env;
  const std::string outside = (env.dir / "outside.json").string();
  const std::pair<std::string, std::string> cases[] = {
      {"../../../outside.json", "it holds a \"..\" part"},
      {"cfg/../../outside.json", "it holds a \"..\" part"},
      {"..", "it holds a \"..\" part"},
      {outside, "it is an absolute path"},
      {std::string("a.json\0.txt", 11), "it holds a zero byte"},
      {"", "it is empty"},
  };
  const std::function<void(const std::string&)> helpers[] = {
      [](const std::string& f) { CommonUtils::SaveFileContent(f, "{}"); },
      [](const std::string& f) { CommonUtils::GetFileContent(f); },
      [](const std::string& f) { CommonUtils::SaveToFile(f, "k", "v"); },
      [](const std::string& f) { CommonUtils::SaveKeyFile(f, "k", "v"); },
      [](const std::string& f) { CommonUtils::GetByFile(f, "k", ""); },
      [](const std::string& f) { CommonUtils::DelByFile(f, "k"); },
      [](const std::string& f) { CommonUtils::SavePlayerInfo(f, "1", "k", "v"); },
      [](const std::string& f) { CommonUtils::GetPlayerInfo(f, "1", "k", ""); },
  };
  for (const auto& [name, why] : cases) {
    for (size_t i = 0; i < std::size(helpers); ++i) {
      SCOPED_TRACE(name + " / helper " + std::to_string(i));
      try {
        helpers[i](name);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(env.data() / "a.json"));
  // Names that only look odd stay usable.
  CommonUtils::SaveToFile("cfg/..hidden/x..y.json", "k", "v");
  EXPECT_EQ(CommonUtils::GetByFile("cfg/..hidden/x..y.json", "k", ""), "v");
}

TEST(CommonUtilsTest, ReportExceptionReachesTheCrashReporter) {
  CoreEnv env;
  CommonUtils::ReportException("Lua Miss!", "Lua Miss!Main>>", "stack");
  ASSERT_EQ(env.reports.size(), 1u);
  EXPECT_EQ(env.reports[0].name, "Lua Miss!");
  EXPECT_EQ(env.reports[0].message, "Lua Miss!Main>>");
  EXPECT_EQ(env.reports[0].stack, "stack");
  CrashReport::SetSink(nullptr);
  CommonUtils::ReportException("x", "y", "z");
  CrashReport::SetSink([](const std::string&, const std::string&, const std::string&) {
    throw std::runtime_error("sdk down");
  });
  CommonUtils::ReportException("x", "y", "z");
  EXPECT_EQ(env.Messages(engine::LogType::Error),
            std::vector<std::string>{"crash report not delivered: sdk down"});
}

}  // namespace
}  // namespace tabla
