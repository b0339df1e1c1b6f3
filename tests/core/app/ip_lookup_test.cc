// The IP country record against a real HTTP peer (Python's http.server) on 127.0.0.1: when the root
// asks, what it stores (read back by Python's json), and what it keeps when the answer is bad.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/util/util.h"
#include "engine/storage/preferences.h"
#include "support/host_fixture.h"
#include "net/net_test_util.h"

namespace tabla {
namespace {

using testing::ChildProcess;
using testing::HostFixture;

std::string Seconds(double offset) {
  using namespace std::chrono;
  return std::to_string(duration<double>(system_clock::now().time_since_epoch()).count() + offset);
}

// A stored record of country `code` made `age` seconds ago.
std::string Record(const std::string& code, double age) {
  return R"({"countryCode":")" + code + R"(","city":"Cebu","time":")" + Seconds(-age) + R"("})";
}

struct LookupCase {
  const char* name;
  std::string stored;          // the record before the start ("" for none)
  const char* path;            // what the peer answers
  bool asks;                   // a request reaches the peer
  const char* stored_country;  // countryCode of the record afterwards ("" when it must be unchanged)
};

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.name;
}

class IpLookupTest : public HostFixture, public ::testing::WithParamInterface<LookupCase> {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    peer = std::make_unique<ChildProcess>(std::vector<std::string>{
        "python3", std::string(TABLA_SOURCE_DIR) + "/tests/core/app/peers/ip_service.py"});
    ASSERT_GT(peer->Number("http"), 0) << peer->first_line();
    engine::Settings::Global().Set("core.ipHost", "127.0.0.1:" + std::to_string(peer->Number("http")));
    // The same build as last time: the start-up keeps the preferences.
    PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, kStamp);
    testing::WriteFile(std::filesystem::path(Util::LanguageDirectory()) / "SupportLanguage.txt",
                       R"({"common": "en"})");
  }
  void TearDown() override {
    HostFixture::TearDown();
    peer.reset();
  }

  // Runs frames until the root's request has had time to come back.
  std::string RunAndReadRequest() {
    std::string line;
    for (int i = 0; i < 100 && line.empty(); ++i) {
      world->Step();
      line = peer->ReadLine(std::chrono::milliseconds(5));
    }
    RunUntil([] { return false; }, 20);
    return line;
  }

  std::unique_ptr<ChildProcess> peer;
};

TEST_P(IpLookupTest, AsksWhenNeededAndStoresOnlyGoodAnswers) {
  const LookupCase& c = GetParam();
  TablaConst::IPPath = c.path;
  if (!c.stored.empty()) engine::PlayerPrefs::SetString("IpInfo", c.stored);
  StartRoot();
  const std::string request = RunAndReadRequest();
  EXPECT_EQ(!request.empty(), c.asks) << request;
  if (c.asks) {
    EXPECT_EQ(request, "GET /" + std::string(c.path) + "?key=test-key");
  }

  const std::string record = engine::PlayerPrefs::GetString("IpInfo");
  if (c.stored_country[0] == 0) {
    EXPECT_EQ(record, c.stored);
  } else {
    // Python reads the record: the answer's own fields plus "time", a decimal text of now.
    const std::string check =
        "import json,sys,time; r=json.loads(sys.argv[1]); "
        "assert r['countryCode']==sys.argv[2] and r['status']=='success' and 'city' in r, r; "
        "assert abs(float(r['time'])-time.time()) < 60, r['time']; print('ok')";
    std::string out;
    EXPECT_EQ(testing::RunCommand("python3 -c \"" + check + "\" '" + record + "' " + c.stored_country, &out),
              0)
        << record;
  }
  // The lookup URL carries the access key: it never reaches the log.
  for (const auto& e : env.logs) EXPECT_EQ(e.message.find("test-key"), std::string::npos) << e.message;
  EXPECT_TRUE(env.reports.empty()) << env.reports.front().name << ": " << env.reports.front().message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpLookupTest,
    ::testing::Values(LookupCase{"NoRecordAsks", "", "ph", true, "PH"},
                      LookupCase{"AFreshPhilippineRecordIsKept", Record("PH", 3600), "us", false, ""},
                      LookupCase{"AnOldPhilippineRecordIsRefreshed", Record("PH", 604900), "ph", true, "PH"},
                      LookupCase{"AnotherCountryAsksEveryStart", Record("US", 10), "us", true, "US"},
                      LookupCase{"AnErrorAnswerKeepsTheRecord", Record("US", 10), "error", true, ""},
                      LookupCase{"ABodyThatIsNotJsonKeepsTheRecord", Record("US", 10), "garbage", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class IpRecordTest : public HostFixture {};

TEST_F(IpRecordTest, ABrokenStoredRecordIsReported) {
  engine::PlayerPrefs::SetString("IpInfo", "{not json");
  StartRoot();
  Frames(1);
  ASSERT_EQ(env.reports.size(), 1u);
  EXPECT_EQ(env.reports[0].name, "RequestIPException");
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace tabla
