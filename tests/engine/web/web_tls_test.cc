/*
 * Checks that the web client refuses an HTTPS server with a self-signed certificate unless the
 * request options name that certificate as a CA file. Each test gets its own certificate in a
 * temporary directory and a local server that presents it. Each case is sent twice, through the
 * service's queue with pumping and through the blocking call, and both requests must meet the same
 * expectations.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/web/web_request.h"
#include "engine/web/web_request_service.h"
#include "support/temp_dir.h"
#include "support/web_pump.h"
#include "support/web_test_cert.h"
#include "support/web_test_server.h"

namespace engine {
namespace {

using tabla::testing::MakeSelfSignedCertificate;
using tabla::testing::PumpUntilDone;
using tabla::testing::TempDir;
using tabla::testing::TestCertificate;
using tabla::testing::WebTestServer;

class WebTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cert_ = MakeSelfSignedCertificate(dir_.path());
    server_ = std::make_unique<WebTestServer>(cert_.cert, cert_.key);
    server_->server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
    server_->Start();
  }

  // The service lives only for this call, so the request is pumped to its end before returning.
  // The caller reads the outcome from the request alone.
  std::shared_ptr<WebRequest> Fetch(const WebClientOptions& options, const std::string& url) {
    WebRequestService service(options);
    auto request = WebRequest::Get(url);
    request->Send(service);
    EXPECT_TRUE(PumpUntilDone(service, *request));
    return request;
  }

  // Declared first, so it is destroyed last, after the server that was given the certificate and
  // key made in it.
  TempDir dir_;
  TestCertificate cert_;
  std::unique_ptr<WebTestServer> server_;
};

TEST_F(WebTlsTest, SelfSignedServerIsRefusedUnlessItsCertificateIsTrusted) {
  const std::string url = server_->Url("/hello");
  // Same server and port, but the name differs from the one in Url(), so trusting the certificate
  // is not enough.
  const std::string by_other_name = "https://localhost:" + std::to_string(server_->port()) + "/hello";
  struct Case {
    std::string name;
    WebClientOptions options;
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"system CAs only", {}, url, false},
      {"certificate trusted", {.ca_file = cert_.cert, .user_agent = {}}, url, true},
      {"trusted but another host name", {.ca_file = cert_.cert, .user_agent = {}}, by_other_name, false},
      {"CA file missing", {.ca_file = dir_ / "absent.pem", .user_agent = {}}, url, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto queued = Fetch(c.options, c.url);
    auto blocking = WebRequest::Get(c.url);
    blocking->SendBlocking(c.options);
    for (const auto& request : {queued, blocking}) {
      if (c.accepted) {
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
        EXPECT_EQ(request->text(), "secure");
      } else {
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_EQ(request->error(), "Unable to complete SSL connection");
        // The handshake fails before any HTTP exchange, so there is no status to report.
        EXPECT_EQ(request->responseCode(), 0);
      }
    }
  }
}

}  // namespace
}  // namespace engine
