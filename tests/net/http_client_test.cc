#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/base/coroutine_manager.h"
#include "engine/scene/world.h"
#include "net/http/corvana_http_client.h"
#include "net_test_util.h"

namespace tabla::net {
namespace {

using namespace std::chrono_literals;

struct Result {
  std::string id;
  std::string value;
  bool bytes;
  friend bool operator==(const Result&, const Result&) = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r) {
  return os << (r.bytes ? "bytes " : "text ") << r.id << " = " << r.value;
}

// A fresh client in a world with a virtual clock, its handlers recording, and the Python peer.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CorvanaHttpClient::Destroy();
    http = CorvanaHttpClient::getInstance();
    http->ReceiveHttpHandler =
        HttpEventHandler::BindCallable([this](const std::string& id, const std::string& v) {
          results.push_back({id, v, false});
        });
    http->ReceiveHttpBytesHandler =
        HttpEventHandler::BindCallable([this](const std::string& id, const std::string& v) {
          results.push_back({id, v, true});
        });
  }
  void TearDown() override { CorvanaHttpClient::Destroy(); }

  // Runs frames, delivering once per frame, until `count` results came.
  bool DeliverUntil(size_t count) {
    return testing::PollUntil([&] { return results.size() >= count; },
                              [&] {
                                world.Step();
                                http->releaseMessage();
                              });
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  CorvanaHttpArgument Argument(const std::string& id, const std::string& api) const {
    return CorvanaHttpArgument(id, "127.0.0.1", port, api);
  }
  // The next request line the peer printed.
  std::string Seen() { return peer.ReadLine(5s); }

  testing::NetLogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  testing::ChildProcess peer{{"python3", testing::SourcePath("tests/net/peers/http_peer.py")}};
  const int port = peer.Number("http");
  CorvanaHttpClient* http = nullptr;
  std::vector<Result> results;
};

TEST(CorvanaHttpArgumentTest, UrlsQueriesAndNumberTexts) {
  CorvanaHttpArgument a("id", "example.test", "api/v1");
  EXPECT_EQ(a.URL(), "http://example.test:80/api/v1");
  EXPECT_EQ(a.ArgumentText(), "");
  a.addArgument("b", 2);
  a.addArgument("a", "x y&z");
  a.addArgument("n", 3.0);
  a.addArgument("big", 1e15);
  a.addArgument("f", 0.1);
  a.addArgument("g", 1.5f);
  a.addArgument("e", 1e10f);
  a.addArgument("small", 1.5e-5f);
  EXPECT_EQ(a.ArgumentText(), "b=2&a=x y&z&n=3&big=1000000000000000&f=0.1&g=1.5&e=1E+10&small=1.5E-05");
  EXPECT_THROW(a.addArgument("a", "again"), std::invalid_argument);
  CorvanaHttpArgument b("id", "https", "h", 8443, "");
  EXPECT_EQ(b.URL(), "https://h:8443/");
}

TEST_F(HttpClientTest, GetFormsAndTheirQueries) {
  CorvanaHttpArgument none = Argument("none", "api");
  CorvanaHttpArgument two = Argument("two", "api");
  two.addArgument("a", 1);
  two.addArgument("b", 2);
  http->get(none);
  ASSERT_TRUE(DeliverUntil(1));
  http->get(two);
  ASSERT_TRUE(DeliverUntil(2));
  http->get("url", Url("/api?y=1&x"));
  ASSERT_TRUE(DeliverUntil(3));
  EXPECT_EQ(results, (std::vector<Result>{{"none", "GET /api?", false},
                                          {"two", "GET /api?a=1&b=2", false},
                                          {"url", "GET /api?y=1&x", false}}));
  EXPECT_EQ(Seen(), "GET /api?");
  EXPECT_EQ(Seen(), "GET /api?a=1&b=2");
}

TEST_F(HttpClientTest, FailuresBecomeErrorResults) {
  http->get("missing", Url("/status/404"));
  ASSERT_TRUE(DeliverUntil(1));
  int closed_port;
  {
    testing::ChildProcess gone{{"python3", testing::SourcePath("tests/net/peers/http_peer.py")}};
    closed_port = gone.Number("http");
  }
  http->get("refused", "http://127.0.0.1:" + std::to_string(closed_port) + "/api");
  ASSERT_TRUE(DeliverUntil(2));
  EXPECT_EQ(results, (std::vector<Result>{
                         {"error:missing", "HttpClient error : HTTP/1.1 404 Not Found", false},
                         {"error:refused", "HttpClient error : Cannot connect to destination host", false}}));
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            (std::vector<std::string>{"HttpClient request error : HTTP/1.1 404 Not Found",
                                      "HttpClient request error : Cannot connect to destination host"}));
}

TEST_F(HttpClientTest, ContentDispositionMakesABytesResult) {
  http->get("file", Url("/download"));
  ASSERT_TRUE(DeliverUntil(1));
  EXPECT_EQ(results[0], (Result{"file",
                                std::string("\x00\x01"
                                            "bin",
                                            5),
                                true}));
}

TEST_F(HttpClientTest, PostOfAnArgumentIsOneUnnamedMultipartSection) {
  CorvanaHttpArgument a = Argument("form", "multipart");
  a.addArgument("name", "value");
  a.addArgument("other", "\xe4\xb8\xad");
  http->post(a);
  ASSERT_TRUE(DeliverUntil(1));
  ASSERT_EQ(results[0].id, "form");
  const auto parts = nlohmann::json::parse(results[0].value)["parts"];
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]["payload"], "name=value&other=\xe4\xb8\xad");
  EXPECT_EQ(parts[0]["disposition"], "form-data");
  EXPECT_EQ(parts[0]["content_type"], "text/plain");
  EXPECT_EQ(parts[0]["charset"], "utf-8");
  EXPECT_EQ(Seen(), "POST /multipart");
}

TEST_F(HttpClientTest, RawPostGivesBytes) {
  const std::string data("\x00raw\xff", 5);
  http->post("raw", Url("/raw"), data);
  ASSERT_TRUE(DeliverUntil(1));
  EXPECT_EQ(results[0], (Result{"raw", data, true}));
}

TEST_F(HttpClientTest, RedirectLookupGivesTheLocationOrTheUrl) {
  http->SetTimeouts(500ms, 20s);
  http->getRedirectURL("r", Url("/redirect"));
  ASSERT_TRUE(DeliverUntil(1));
  http->getRedirectURL("plain", Url("/plain"));
  ASSERT_TRUE(DeliverUntil(2));
  http->getRedirectURL("slow", Url("/slow"));
  ASSERT_TRUE(DeliverUntil(3));
  EXPECT_EQ(results, (std::vector<Result>{{"redirect:r", "/target", false},
                                          {"redirect:plain", Url("/plain"), false},
                                          {"redirect:slow", Url("/slow"), false}}));
  // HEAD requests, and the redirect was not followed.
  EXPECT_EQ(Seen(), "HEAD /redirect");
  EXPECT_EQ(Seen(), "HEAD /plain");
  EXPECT_EQ(Seen(), "HEAD /slow");
}

TEST_F(HttpClientTest, BlockingFormPostQueuesItsResultWithinTheCall) {
  CorvanaHttpArgument a = Argument("form", "form");
  a.addArgument("a", 1);
  a.addArgument("b", "x y");
  http->postChinese(a);
  EXPECT_EQ(http->QueuedResults(), 1u);
  CorvanaHttpArgument created = Argument("created", "form?status=201");
  http->postChinese(created);  // no HttpErrorHandler: no result
  http->HttpErrorHandler = HttpErrorDelegate::BindCallable([](const std::string&, const std::string&) {});
  http->postChinese(created);
  CorvanaHttpArgument empty = Argument("empty", "form");
  http->postChinese(empty);
  http->releaseMessage();
  EXPECT_EQ(results,
            (std::vector<Result>{{"form", "application/x-www-form-urlencoded;charset=utf8|a=1&b=x y", false},
                                 {"error:created", "HttpClient error : Created", false},
                                 {"empty", "application/x-www-form-urlencoded;charset=utf8|", false}}));
  EXPECT_EQ(log.Containing("StatusCode"),
            (std::vector<std::string>{
                "StatusCode：OK， description:OK", "StatusCode：Created， description:Created",
                "StatusCode：Created， description:Created", "StatusCode：OK， description:OK"}));
}

TEST_F(HttpClientTest, BlockingFormPostWithoutAnAnswerGivesNoResult) {
  http->HttpErrorHandler = HttpErrorDelegate::BindCallable([](const std::string&, const std::string&) {});
  CorvanaHttpArgument a("gone", "127.0.0.1", 1, "form");
  http->postChinese(a);
  http->releaseMessage();
  EXPECT_TRUE(results.empty());
  const auto exceptions = log.Messages(engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0], "HttpPostRequest http://127.0.0.1:1/form: Cannot connect to destination host");
}

TEST_F(HttpClientTest, DeliveryAlternatesBetweenTheTwoLists) {
  CorvanaHttpArgument late = Argument("late", "form");
  http->ReceiveHttpHandler.Add(HttpEventHandler::BindCallable([&](const std::string& id, const std::string&) {
    if (id == "first") http->postChinese(late);  // queued while delivering
  }));
  http->get("first", Url("/api"));
  ASSERT_TRUE(DeliverUntil(1));
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(http->QueuedResults(), 1u);
  http->releaseMessage();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].id, "late");
}

TEST_F(HttpClientTest, WithoutTheTextHandlerNothingIsDelivered) {
  http->ReceiveHttpHandler = nullptr;
  http->get("text", Url("/api"));
  http->post("bytes", Url("/raw"), "b");
  ASSERT_TRUE(testing::PollUntil([&] { return http->QueuedResults() == 2; }, [&] { world.Step(); }));
  http->releaseMessage();
  EXPECT_EQ(http->QueuedResults(), 0u);
  // Bytes results need the bytes handler as well.
  http->ReceiveHttpHandler =
      HttpEventHandler::BindCallable([this](const std::string& id, const std::string& v) {
        results.push_back({id, v, false});
      });
  http->ReceiveHttpBytesHandler = nullptr;
  http->post("bytes", Url("/raw"), "b");
  http->get("text", Url("/api"));
  ASSERT_TRUE(testing::PollUntil([&] { return http->QueuedResults() == 2; }, [&] { world.Step(); }));
  http->releaseMessage();
  EXPECT_EQ(results, (std::vector<Result>{{"text", "GET /api", false}}));
}

TEST_F(HttpClientTest, RequestWithCallbacksQueuesNothing) {
  std::vector<std::string> calls;
  auto ok = [&](engine::WebRequest& w) { calls.push_back("ok " + std::to_string(w.responseCode())); };
  auto fail = [&](engine::WebRequest& w) { calls.push_back("fail " + w.error()); };
  CoroutineManager::AddCoroutine(http->request(engine::WebRequest::Get(Url("/api")), ok, fail));
  CoroutineManager::AddCoroutine(http->request(engine::WebRequest::Get(Url("/status/500")), ok, fail));
  ASSERT_TRUE(testing::PollUntil([&] { return calls.size() == 2; }, [&] { world.Step(); }));
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"fail HTTP/1.1 500 Internal Server Error", "ok 200"}));
  EXPECT_EQ(http->QueuedResults(), 0u);
}

// Handlers run one result at a time: one that throws is logged, and the results behind it are still
// delivered in the same call, none of them twice.
TEST_F(HttpClientTest, AThrowingHandlerLosesNoOtherResult) {
  http->ReceiveHttpHandler.Add(HttpEventHandler::BindCallable([](const std::string& id, const std::string&) {
    if (id == "b") throw std::runtime_error("handler of b failed");
  }));
  for (const char* id : {"a", "b", "c"}) http->postChinese(Argument(id, "form"));
  ASSERT_EQ(http->QueuedResults(), 3u);
  http->releaseMessage();
  http->releaseMessage();
  std::vector<std::string> ids;
  for (const auto& r : results) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(http->QueuedResults(), 0u);
  EXPECT_EQ(log.Messages(engine::LogType::Exception), std::vector<std::string>{"handler of b failed"});
}

// Scripts reach web servers only: other schemes fail before anything is read or sent.
TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
  CorvanaHttpArgument file("arg", "file", "", 80, "etc/passwd");
  http->get(file);
  http->get("file", "file:///etc/passwd");
  http->get("upper", "FILE:///etc/passwd");
  http->get("bare", "/etc/passwd");
  http->post("ftp", "ftp://127.0.0.1/x", "data");
  http->getRedirectURL("r", "file:///etc/passwd");
  std::vector<std::string> calls;
  CoroutineManager::AddCoroutine(http->request(
      engine::WebRequest::Get("file:///etc/passwd"), [&](engine::WebRequest&) { calls.push_back("ok"); },
      [&](engine::WebRequest& w) { calls.push_back("fail " + w.error()); }));
  http->get("web", Url("/api"));
  ASSERT_TRUE(DeliverUntil(7));
  const std::string refused = "HttpClient error : Only http and https URLs are allowed";
  EXPECT_EQ(results, (std::vector<Result>{{"error:arg", refused, false},
                                          {"error:file", refused, false},
                                          {"error:upper", refused, false},
                                          {"error:bare", refused, false},
                                          {"error:ftp", refused, false},
                                          {"redirect:r", "file:///etc/passwd", false},
                                          {"web", "GET /api", false}}));
  EXPECT_EQ(calls, std::vector<std::string>{"fail Request aborted"});
  EXPECT_EQ(Seen(), "GET /api");
  for (const auto& r : results) EXPECT_EQ(r.value.find("root:"), std::string::npos) << r.id;
}

// Routines in flight when the client is destroyed end without touching it (ASan would see it).
TEST_F(HttpClientTest, RoutinesInFlightEndQuietlyWhenTheClientGoes) {
  http->get("get", Url("/api"));
  http->getRedirectURL("redirect", Url("/plain"));
  world.Step();
  CorvanaHttpClient::Destroy();
  std::vector<std::string> seen = {Seen(), Seen()};  // the peer answers them side by side
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"GET /api", "HEAD /plain"}));
  for (int i = 0; i < 20; ++i) {
    world.web().WaitForDelivery(10ms);
    world.Step();
  }
  http = CorvanaHttpClient::getInstance();
  EXPECT_EQ(http->QueuedResults(), 0u);
}

}  // namespace
}  // namespace tabla::net
