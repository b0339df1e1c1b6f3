// Uploads of log files to Python's multipart parser on 127.0.0.1, and the checks before them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "core/links/net_links.h"
#include "core/logs/log_upload.h"
#include "engine/scene/web_await.h"
#include "engine/web/web_request.h"
#include "logs_fixture.h"
#include "support/web_test_data.h"

namespace tabla {
namespace {

using testing::LocalInstant;

// Sends each request for real and keeps its answer under the request id.
class SendingLink final : public CorvanaHttpClientLink {
 public:
  engine::Routine request(std::string id, std::shared_ptr<engine::WebRequest> www, bool isByte) override {
    (void)isByte;
    www->Send();
    co_await engine::WaitForRequest(www);
    answers[id] = std::string(www->text());
  }
  std::map<std::string, std::string> answers;
};

// The one-shot echo of tests/support: answers one multipart POST with Python's reading of it.
class EchoPeer {
 public:
  explicit EchoPeer(const std::filesystem::path& dir) : port_file_(dir / "echo.port") {
    const std::string script = std::string(TABLA_SOURCE_DIR) + "/tests/support/web_multipart_echo.py";
    thread_ = std::jthread(
        [this, script] { testing::RunCommand("python3 '" + script + "' '" + port_file_.string() + "'"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(port_file_) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string url() const { return "http://127.0.0.1:" + testing::ReadFile(port_file_); }

 private:
  std::filesystem::path port_file_;
  std::jthread thread_;
};

class UploadTest : public testing::LogsFixture {
 protected:
  explicit UploadTest(const char* zone = "Asia/Manila") : LogsFixture(zone) {
    CorvanaHttpClientLink::Install(link);
  }
  ~UploadTest() override { CorvanaHttpClientLink::Install(nullptr); }

  // The one part the echo saw, once the answer under `id` arrived, with its bytes as cut at the
  // boundary ("raw_hex": the email parser reads a section typed multipart/form-data as nested).
  nlohmann::json UploadedPart(const std::string& id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!link->answers.count(id) && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!link->answers.count(id)) return nullptr;
    const nlohmann::json reply = nlohmann::json::parse(link->answers[id]);
    if (reply["parts"].size() != 1) return reply;
    nlohmann::json part = reply["parts"][0];
    part["raw_hex"] = reply["raw_parts"][0];
    return part;
  }

  std::shared_ptr<SendingLink> link = std::make_shared<SendingLink>();
};

class SummerTimeUploadTest : public UploadTest {
 protected:
  SummerTimeUploadTest() : UploadTest("America/New_York") {}
};

// In July New York keeps summer time: the log of 15:30 local must come from the 15 o'clock record,
// not from the hour before.
TEST_F(SummerTimeUploadTest, TheSegmentAroundALocalTimeIsSentAsTheFieldTxt) {
  EchoPeer echo(env.dir.path());
  const std::string day_file = "14:00:00\nfourteen\n15:00:00\nfifteen, the one\n16:00:00\nsixteen\n";
  const size_t at15 = day_file.find("15:00"), at16 = day_file.find("16:00");
  testing::WriteFile(env.cache() / "dravik/LogicLog/20260715", day_file);
  testing::WriteFile(env.cache() / "dravik/LogicLog/AllLogFileRecord",
                     R"({"20260715": {"14": 0, "15": )" + std::to_string(at15) + R"(, "16": )" +
                         std::to_string(at16) + "}}");
  StartLog();
  ADLocalLog::logUrl = echo.url() + "/log/{0}/{1}";
  ADLocalLog::SendSegmentLogFile("u42", LocalInstant(2026, 7, 15, 15, 30));

  const nlohmann::json part = UploadedPart("SendLog");
  EXPECT_EQ(part["name"], "txt");
  EXPECT_EQ(part["filename"], "20260715");
  EXPECT_EQ(part["content_type"], "multipart/form-data");
  EXPECT_EQ(part["raw_hex"], testing::Hex(day_file.substr(at15, at16 - at15)));
  const auto warnings = env.Messages(engine::LogType::Warning);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), echo.url() + "/log/u42/20260715"), warnings.end());
}

TEST_F(UploadTest, AWholeLogFileIsSentAfterItsOpenFileIsClosed) {
  EchoPeer echo(env.dir.path());
  GameLogUtil::SetRootPath((env.dir / "game/").string());
  std::filesystem::create_directories(env.dir / "game");
  GameLogUtil::Write("today.log", "one");
  GameLogUtil::Write("today.log", "two \xE2\x82\xAC");
  ASSERT_TRUE(GameLogUtil::SendFileToServer("up", echo.url(), (env.dir / "game/today.log").string(), "file"));
  const nlohmann::json part = UploadedPart("up");
  EXPECT_EQ(part["name"], "file");
  EXPECT_EQ(part["filename"], "today.log");
  EXPECT_EQ(part["raw_hex"], testing::Hex("one\ntwo \xE2\x82\xAC\n"));
  EXPECT_FALSE(GameLogUtil::SendFileToServer("up", echo.url(), (env.dir / "game/none.log").string(), "file"));
}

struct SegmentCase {
  const char* name;
  std::int64_t start, end;
  bool file_exists;
  const char* error;
};

void PrintTo(const SegmentCase& c, std::ostream* os) {
  *os << c.name;
}

class SegmentCheckTest : public UploadTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentCheckTest, FailsWithItsMessageAndSendsNothing) {
  const SegmentCase& c = GetParam();
  const auto file = env.dir / "seg.txt";
  if (c.file_exists) testing::WriteFile(file, "0123456789");
  EXPECT_FALSE(
      ADLocalLog::SendFileSegmentToServer("id", "http://127.0.0.1:9/", file.string(), c.start, c.end, "txt"));
  EXPECT_EQ(env.Messages(engine::LogType::Error), std::vector<std::string>{c.error});
  world.Step();
  EXPECT_TRUE(link->answers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentCheckTest,
    ::testing::Values(
        SegmentCase{"Empty", 0, 0, true,
                    "SendFileSegmentToServer error: start is less then 0 or end start more than end."},
        SegmentCase{"Negative", -1, 4, true,
                    "SendFileSegmentToServer error: start is less then 0 or end start more than end."},
        SegmentCase{"Reversed", 5, 4, true,
                    "SendFileSegmentToServer error: start is less then 0 or end start more than end."},
        SegmentCase{"Missing", 0, 4, false, "SendFileSegmentToServer error: File not found."},
        SegmentCase{"PastTheEnd", 2, 11, true,
                    "SendFileSegmentToServer error: endindex more than file length."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, ASegmentLogWithoutItsHourOrWithAnEmptyRangeIsAnError) {
  testing::WriteFile(env.cache() / "dravik/LogicLog/AllLogFileRecord", R"({"20261230": {"10": 12}})");
  testing::WriteFile(env.cache() / "dravik/LogicLog/20261230", std::string(12, 'x'));
  StartLog();
  ADLocalLog::SendSegmentLogFile("u", LocalInstant(2026, 12, 30, 9, 30));
  ADLocalLog::SendSegmentLogFile("u", LocalInstant(2026, 12, 30, 10, 30));
  EXPECT_EQ(env.Messages(engine::LogType::Error),
            (std::vector<std::string>{
                "SendSegmentLog Error, not found time=2026-12-30 09:30:00",
                "SendFileSegmentToServer error: start is less then 0 or end start more than end.",
                "send log error. local error."}));
}

// A day file cut short after its length was checked: the upload gets the bytes that were there.
TEST(ReadSegmentTest, AFileThatEndsEarlyGivesOnlyTheBytesRead) {
  testing::CoreEnv env;
  const auto path = env.dir / "day";
  testing::WriteFile(path, "0123456789");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::filesystem::resize_file(path, 6);
  EXPECT_EQ(ReadSegment(file.get(), 2, 8), "2345");
  EXPECT_EQ(env.Messages(engine::LogType::Error),
            std::vector<std::string>{"SendFileSegmentToServer read failed: the file ended early"});
  EXPECT_EQ(ReadSegment(file.get(), 1, 3), "123");
}

}  // namespace
}  // namespace tabla
