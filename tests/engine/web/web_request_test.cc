/*
 * Drives web requests from creation to delivered result and checks what a caller can read on the
 * way: body, headers, status, error text, progress and files on disk. Many tests build a request
 * with a factory, adjust it and hand it to Run, which sends it on the fixture's service and pumps
 * until it is done; the fixture's scope makes that service the one a plain Send() uses. Handlers
 * registered in SetUp echo what reached the server, so checks on a reply cover the outgoing side
 * too. Where exact bytes on the wire matter, a raw peer stands in for the HTTP server. Tests about
 * the gap between a finished transfer and its callback call WaitForDelivery, BeginFrame and
 * Deliver themselves.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/web/web_request_service.h"
#include "support/temp_dir.h"
#include "support/web_pump.h"
#include "support/web_socket_peers.h"
#include "support/web_test_data.h"
#include "support/web_test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tabla::testing::BytePattern;
using tabla::testing::FilesIn;
using tabla::testing::Hex;
using tabla::testing::PumpUntil;
using tabla::testing::PumpUntilDone;
using tabla::testing::RawHttpPeer;
using tabla::testing::ReadFile;
using tabla::testing::RefusingPort;
using tabla::testing::TempDir;
using tabla::testing::WebTestServer;
using tabla::testing::WriteFile;

// Sets an environment variable for its lifetime.
class ScopedEnv {
 public:
  // A null value unsets the variable for the lifetime instead of setting it. The old value is
  // copied into a string first, because the pointer from getenv may go stale once setenv or
  // unsetenv changes the environment.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Puts back exactly what was there: a variable that was set but empty becomes empty again, while
  // one that was not set is removed.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Kept as a pointer, not copied, so the characters must outlive this object; string literals do.
  const char* name_;
  // nullopt means the variable was not set, which is different from an empty string.
  std::optional<std::string> old_;
};

// gtest builds a new fixture object for each test, so server, folder and service start fresh each
// time. Handlers a test adds to the server are therefore gone in the next one.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& s = server_.server();
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "pong");
      // set_header adds rather than replaces, so X-Multi goes out as two header lines, which the
      // client has to join.
      res.set_header("X-Multi", "a");
      res.set_header("X-Multi", "b");
      res.set_content("q=" + req.get_param_value("q") + ";name=" + req.get_param_value("name") + ";x-test=" +
                          req.get_header_value("X-Test") + ";ua=" + req.get_header_value("User-Agent"),
                      "text/plain");
    });
    // Answers with the content type on the first line and the untouched body after it, so one
    // comparison covers both.
    s.Post("/echo-body", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "application/octet-stream");
    });
    // The parameters sit in an ordered multimap, so the reply lists them sorted by name and not in
    // the order they were sent.
    s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      std::string seen;
      for (const auto& [name, value] : req.params) seen += name + "=" + value + "\n";
      res.set_content(seen, "text/plain");
    });
    // One line per part, sorted by name, with the content in hex so that binary data or line
    // breaks in a part cannot blur the line structure. The request's own content type travels back
    // in a header, since it holds the boundary.
    s.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
      std::string seen;
      for (const auto& [key, part] : req.files)
        seen += part.name + "|" + part.filename + "|" + part.content_type + "|" + Hex(part.content) + "\n";
      res.set_header("X-Request-Type", req.get_header_value("Content-Type"));
      res.set_content(seen, "text/plain");
    });
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(BytePattern(std::stoul(req.matches[1])), "application/octet-stream");
    });
    // Counts down by one per hop: /redirect/3 leads to 2, 1 and then 0, which makes three
    // redirects and a fourth request that lands.
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int left = std::stoi(req.matches[1]);
      if (left > 0) {
        res.set_redirect("/redirect/" + std::to_string(left - 1));
      } else {
        res.set_content("landed", "text/plain");
      }
    });
    // The query value arrives already decoded and becomes the Location as it stands, so a test can
    // point a redirect at any URL, including one of another scheme.
    s.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("where"));
    });
    // Long, repetitive text, which the server compresses when the client accepts it.
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(50000, 'a'), "text/plain");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status body", "text/plain");
    });
    // Blocks the handler until the server is released, so a request to this path stays unanswered
    // for as long as a test wants.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server_.HoldUntilReleased();
      res.set_content("late", "text/plain");
    });
    server_.Start();
  }

  // Sends on the service and pumps until done.
  std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
    // Returns its argument so that a request can be created, run and stored in one expression. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value; after a failure the caller goes on with an unfinished request.
    request->Send();
    EXPECT_TRUE(PumpUntilDone(service_, *request)) << request->requestedUrl();
    return request;
  }

  // Declaration order matters: members are destroyed in reverse, so the scope ends before the
  // service it refers to, and the service goes before the folder and the server its transfers may
  // still be using.
  WebTestServer server_;
  TempDir dir_;
  WebRequestService service_{{.ca_file = {}, .user_agent = "tabla-test/1"}};
  WebRequestService::Scope scope_{service_};
};

TEST_F(WebRequestTest, GetCarriesQueryAndHeadersBothWays) {
  auto request = WebRequest::Get(server_.Url("/echo?q=two%20words&name=x"));
  // The two names differ only in case and must count as the same header: the reply has to show
  // "replaced", with no trace of "first".
  request->SetRequestHeader("X-Test", "first");
  request->SetRequestHeader("x-test", "replaced");
  Run(request);

  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->error(), "");
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
  EXPECT_EQ(request->text(), "q=two words;name=x;x-test=replaced;ua=tabla-test/1");
  EXPECT_EQ(request->GetResponseHeader("x-REPLY"), "pong");
  // Two lines of the same name read as one value joined with ", ", and a header that did not come
  // reads as nullopt rather than as an empty string.
  EXPECT_EQ(request->GetResponseHeader("X-Multi"), "a, b");
  EXPECT_EQ(request->GetResponseHeader("X-Missing"), std::nullopt);
  EXPECT_EQ(request->url(), request->requestedUrl());
  EXPECT_EQ(request->downloadedBytes(), request->bytes().size());
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, RequestHeadGoesOutAsSet) {
  RawHttpPeer peer;
  // The body is 2 * 1024 * 1024 = 2097152 bytes, the number the Content-Length check below looks
  // for.
  auto request = WebRequest::Post(peer.Url("/raw"), std::string(2 * 1024 * 1024, 'x'), "text/plain");
  // A header set to an empty value must still go out, as a bare "X-Empty:" line, and not be
  // dropped.
  request->SetRequestHeader("X-Empty", "");
  request->SetRequestHeader("X-Test", "kept");
  Run(request);
  EXPECT_EQ(request->result(), WebResult::Success);

  const std::string& sent = peer.Received();
  // Keeps the line break that ends the last header but not the blank line after it. That way each
  // header, the last included, can be searched for with a line break on both sides, which rules
  // out a match inside a longer line.
  const std::string head = sent.substr(0, sent.find("\r\n\r\n") + 2);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(head.rfind("POST /raw HTTP/1.1\r\n", 0), 0u) << head;
  for (std::string_view line :
       {"\r\nX-Empty:\r\n", "\r\nX-Test: kept\r\n", "\r\nContent-Type: text/plain\r\n",
        "\r\nUser-Agent: tabla-test/1\r\n", "\r\nContent-Length: 2097152\r\n"})
    EXPECT_NE(head.find(line), std::string::npos) << line;
  EXPECT_EQ(head.find("Expect:"), std::string::npos) << "a large body goes without waiting for 100-continue";
  // The 2 taken off is the blank line's own line break, which head leaves out; what remains is the
  // body.
  EXPECT_EQ(sent.size() - head.size() - 2, 2u * 1024 * 1024);
}

// The worker reuses the handles of finished transfers: whatever one request set must not reach the
// one after it. Each pair runs one after the other, so the second gets the first one's handle.
TEST_F(WebRequestTest, NothingOfARequestCarriesIntoTheNext) {
  // Two peers, so that what get_peer received is the second request alone.
  RawHttpPeer post_peer;
  RawHttpPeer get_peer;
  auto post = WebRequest::Post(post_peer.Url("/first"), "body", "text/x-first");
  post->SetRequestHeader("X-Test", "first only");
  Run(post);
  auto get = Run(WebRequest::Get(get_peer.Url("/second")));
  EXPECT_EQ(get->result(), WebResult::Success);
  // Everything the second peer received, not just its headers, so the search for "body" below
  // would also find a leftover of the first request's payload.
  const std::string& head = get_peer.Received();
  EXPECT_EQ(head.rfind("GET /second HTTP/1.1\r\n", 0), 0u) << head;
  for (std::string_view gone : {"X-Test", "Content-Type", "Content-Length", "body"})
    EXPECT_EQ(head.find(gone), std::string::npos) << gone << " in\n" << head;

  struct Case {
    std::string name;
    std::shared_ptr<WebRequest> first;
  };
  TempDir folder;
  RefusingPort refusing;
  // /redirect/0 answers directly, so even a limit of 0 lets this first request succeed; the limit
  // would show only if it stuck to the next one.
  auto limited = WebRequest::Get(server_.Url("/redirect/0"));
  limited->set_redirect_limit(0);
  auto to_file = WebRequest::Get(server_.Url("/redirect/0"));
  to_file->set_download_file(folder / "first.bin");
  const Case cases[] = {
      {"after a HEAD", WebRequest::Head(server_.Url("/redirect/0"))},
      {"after a redirect limit of 0", limited},
      {"after a download into a file", to_file},
      {"after a failed transfer", WebRequest::Get(refusing.Url("/"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.first);
    // One request that would expose each leftover: a redirect limit of 0 would stop it at the
    // first hop, and a kept HEAD method or download file would leave the text empty instead of
    // "landed".
    auto next = Run(WebRequest::Get(server_.Url("/redirect/1")));
    EXPECT_EQ(next->result(), WebResult::Success) << next->error();
    EXPECT_EQ(next->text(), "landed");
    EXPECT_EQ(next->finalUrl(), server_.Url("/redirect/0"));
  }
  // The one file is the download of the first request; the requests that followed added none.
  EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"first.bin"});
}

TEST_F(WebRequestTest, PostBodiesReachTheServerAsSent) {
  const std::string binary = BytePattern(70000);
  struct Case {
    std::string name;
    std::shared_ptr<WebRequest> request;
    std::string reply;
  };
  // An empty type on a raw body falls back to application/octet-stream, while an empty body keeps
  // the type it was given. The form's "sym" value holds characters that have a meaning in the
  // encoding, such as & = + and %; unless they are escaped, the server would split or change the
  // value. Its expected reply is sorted by name, as the handler lists it.
  const Case cases[] = {
      {"raw with a type", WebRequest::Post(server_.Url("/echo-body"), binary, "application/x-thing"),
       "application/x-thing\n" + binary},
      {"raw without a type", WebRequest::Post(server_.Url("/echo-body"), "abc", ""),
       "application/octet-stream\nabc"},
      {"raw empty", WebRequest::Post(server_.Url("/echo-body"), "", "text/plain"), "text/plain\n"},
      {"form",
       WebRequest::PostForm(server_.Url("/form"),
                            {{"name", "Ada Lovelace"}, {"sym", "a&b=c+d%e/\xC3\xA9~"}, {"empty", ""}}),
       "empty=\nname=Ada Lovelace\nsym=a&b=c+d%e/\xC3\xA9~\n"},
  };
  for (const Case& c : cases) {
    Run(c.request);
    EXPECT_EQ(c.request->result(), WebResult::Success) << c.name;
    EXPECT_EQ(c.request->bytes(), c.reply) << c.name;
    // Holds for the empty body as well: progress ends at 1 even though there was nothing to
    // upload.
    EXPECT_EQ(c.request->uploadProgress(), 1.0f) << c.name;
  }
}

TEST_F(WebRequestTest, MultipartSectionsArriveWhole) {
  // The tail looks like a closing boundary line. The part must not end there, so the whole blob,
  // tail included, has to come back in the hex.
  const std::string blob = BytePattern(5000) + "\r\n--boundary-lookalike--\r\n";
  auto request = WebRequest::PostMultipart(server_.Url("/multipart"),
                                           {{"field", "plain value", std::nullopt, std::nullopt},
                                            {"upload", blob, "blob.bin", "application/x-thing"},
                                            {"vacant", "", "empty.txt", "text/plain"}});
  Run(request);

  ASSERT_EQ(request->result(), WebResult::Success);
  // A part without file name and type leaves those two fields empty, hence "field|||". The empty
  // part must still arrive, with its name, file name and type and nothing after the last bar.
  EXPECT_EQ(request->text(), "field|||" + Hex("plain value") + "\n" +                         //
                                 "upload|blob.bin|application/x-thing|" + Hex(blob) + "\n" +  //
                                 "vacant|empty.txt|text/plain|\n");
  // Only the prefix is compared, as the boundary itself is not known here. A missing header
  // becomes an empty string, in which rfind finds nothing, so the check fails instead of reading
  // an empty optional.
  EXPECT_EQ(
      request->GetResponseHeader("X-Request-Type").value_or("").rfind("multipart/form-data; boundary=", 0),
      0u);
}

TEST_F(WebRequestTest, HeadReportsStatusAndLengthWithoutBody) {
  // The server answers HEAD through the handler registered for GET. Content-Length then announces
  // 1234 bytes that do not follow, and the client must not take that for a cut-off body.
  auto request = Run(WebRequest::Head(server_.Url("/bytes/1234")));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), "1234");
  EXPECT_EQ(request->bytes(), "");
  EXPECT_EQ(request->method(), "HEAD");
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
  struct Case {
    int chain;
    int limit;
    WebResult result;
    std::string error;
    // Status of the last response received, which for a request stopped at the limit is the
    // redirect it did not follow.
    long code;
  };
  // The limit counts redirects followed. A chain of 3 needs exactly 3, so a limit of 3 passes;
  // with 2 the client goes from /redirect/3 to 2 to 1 and stops there, reporting that 302. A limit
  // of 0 refuses the very first redirect.
  const Case cases[] = {
      {3, 32, WebResult::Success, "", 200},
      {3, 3, WebResult::Success, "", 200},
      {3, 2, WebResult::ConnectionError, "Redirect limit exceeded", 302},
      {1, 0, WebResult::ConnectionError, "Redirect limit exceeded", 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chain " + std::to_string(c.chain) + " limit " + std::to_string(c.limit));
    auto request = WebRequest::Get(server_.Url("/redirect/" + std::to_string(c.chain)));
    request->set_redirect_limit(c.limit);
    Run(request);
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->responseCode(), c.code);
    if (c.result == WebResult::Success) {
      EXPECT_EQ(request->text(), "landed");
      EXPECT_EQ(request->finalUrl(), server_.Url("/redirect/0"));
      EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt) << "headers of the last response only";
    } else {
      EXPECT_TRUE(request->isNetworkError());
      EXPECT_TRUE(request->GetResponseHeader("Location").has_value());
    }
  }
}

TEST_F(WebRequestTest, RedirectsNeverLeadToLocalFiles) {
  WriteFile(dir_ / "secret.txt", "secret");
  // A file URL is accepted when a caller asks for it directly, as FileUrlsReadLocalFiles shows,
  // but not as the target of a redirect. The file really exists, so following the redirect would
  // put its content into the body.
  auto request = Run(WebRequest::Get(server_.Url("/to?where=file://" + (dir_ / "secret.txt").string())));
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error(), "Unsupported protocol");
  EXPECT_EQ(request->bytes().find("secret"), std::string::npos);
}

TEST_F(WebRequestTest, CompressedResponsesAreDecoded) {
  auto request = Run(WebRequest::Get(server_.Url("/text")));
  EXPECT_EQ(request->result(), WebResult::Success);
  // Proves that the server did compress. Without this check the text comparison would also pass on
  // a plain reply and show nothing about decoding.
  EXPECT_TRUE(request->GetResponseHeader("Content-Encoding").has_value());
  EXPECT_EQ(request->text(), std::string(50000, 'a'));
}

TEST_F(WebRequestTest, TimeOutReadsRequestTimeout) {
  // Covers both forms of set_timeout: a chrono duration, and a plain number that timeout() reads
  // back. The server is not released here, so no status ever arrives and the code stays 0.
  auto fast = WebRequest::Get(server_.Url("/stall"));
  fast->set_timeout(200ms);
  auto whole_second = WebRequest::Get(server_.Url("/stall"));
  whole_second->set_timeout(1);
  EXPECT_EQ(whole_second->timeout(), 1);
  for (const auto& request : {fast, whole_second}) {
    Run(request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(request->isNetworkError());
  }
}

TEST_F(WebRequestTest, HttpErrorsReadAsStatusLines) {
  // The error text is built like a status line, with the phrase that belongs to the code; 599 has
  // no standard phrase and shows the fallback.
  const std::pair<int, std::string> cases[] = {
      {404, "HTTP/1.1 404 Not Found"},
      {500, "HTTP/1.1 500 Internal Server Error"},
      {429, "HTTP/1.1 429 Too Many Requests"},
      {599, "HTTP/1.1 599 Unknown Error"},
  };
  for (const auto& [code, line] : cases) {
    auto request = Run(WebRequest::Get(server_.Url("/status/" + std::to_string(code))));
    EXPECT_EQ(request->result(), WebResult::ProtocolError) << code;
    EXPECT_EQ(request->responseCode(), code);
    EXPECT_EQ(request->error(), line);
    EXPECT_TRUE(request->isHttpError()) << code;
    // The exchange itself worked, so an error status counts as an HTTP error and not as a network
    // error.
    EXPECT_FALSE(request->isNetworkError()) << code;
    EXPECT_EQ(request->text(), "status body") << "the error body stays readable";
  }
}

TEST_F(WebRequestTest, UnreachableHostsReadAsConnectionErrors) {
  RefusingPort refusing;
  auto refused = Run(WebRequest::Get(refusing.Url("/")));
  EXPECT_EQ(refused->result(), WebResult::ConnectionError);
  EXPECT_EQ(refused->error(), "Cannot connect to destination host");
  EXPECT_EQ(refused->responseCode(), 0);

  // A line break in the URL would otherwise open a header line of its own on the wire.
  for (const std::string& url :
       {std::string("http://"), refusing.Url("/a\r\nX-Evil: 1"), refusing.Url("/a b")}) {
    // The last two URLs name a port that refuses connections. Had the client tried to connect, the
    // error would be "Cannot connect to destination host", so the other text shows that the URL
    // was turned down first.
    auto malformed = Run(WebRequest::Get(url));
    EXPECT_EQ(malformed->result(), WebResult::ConnectionError) << url;
    EXPECT_EQ(malformed->error(), "Cannot resolve destination host") << url;
  }
}

// Once connected, each way a server can fail reads as what happened, never as "Cannot connect".
TEST_F(WebRequestTest, FailuresAfterTheConnectionSayWhatHappened) {
  struct Case {
    std::string reply;
    WebResult result;
    const char* error;
  };
  // In order: the connection closes without a byte, the first line is not HTTP, the status is not
  // a number, the body ends after 5 of 100 declared bytes, and the body is not the gzip it claims
  // to be. That last body is exactly the 9 bytes declared, so the transfer is complete and only
  // decoding can fail, which is why it reads as a data processing error.
  const Case cases[] = {
      {"", WebResult::ConnectionError, "Received no data in response"},
      {"SPDY/9 what\r\n\r\n", WebResult::ConnectionError, "Received a malformed response"},
      {"HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n", WebResult::ConnectionError,
       "Received a malformed response"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nshort", WebResult::ConnectionError,
       "Failed to receive data"},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 9\r\n\r\nnot gzip!",
       WebResult::DataProcessingError, "Unrecognized content encoding"},
  };
  for (const Case& c : cases) {
    RawHttpPeer peer(c.reply);
    auto request = Run(WebRequest::Get(peer.Url("/")));
    EXPECT_EQ(request->result(), c.result) << c.reply;
    EXPECT_EQ(request->error(), c.error) << c.reply;
  }
}

// Bodies kept in memory stop at the limit, counted on the wire (with or without a declared length)
// and once decoded (a small gzip body that unpacks to 16 MiB, made by Python's gzip module); a body
// streamed into a file is not limited.
TEST_F(WebRequestTest, BodiesPastTheLimitFailAsResponseTooLarge) {
  const std::string bomb_path = (dir_ / "bomb.gz").string();
  ASSERT_EQ(tabla::testing::RunCommand("python3 -c \"import gzip, sys; open(sys.argv[1], 'wb').write("
                                       "gzip.compress(bytes(16 << 20)))\" " +
                                       bomb_path),
            0);
  const std::string bomb = ReadFile(bomb_path);
  // Well under the 2 MiB cap set below, so the compressed bytes alone cannot reach the limit; only
  // the decoded size can.
  ASSERT_LT(bomb.size(), 1u << 20);
  httplib::Server& s = server_.server();
  // The handler refers to a local of this test while the server is a fixture member that lives
  // longer, so /bomb may be requested only while bomb exists.
  s.Get("/bomb", [&bomb](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bomb, "application/octet-stream");
  });
  s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    // Called again and again with the number of bytes sent so far: 64 KiB each time until 4 MiB is
    // reached, 64 chunks in all. A chunked reply declares no length, so the client can notice the
    // excess only by counting what arrives.
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= (4u << 20)) {
        sink.done();
      } else {
        std::string chunk(64 << 10, 'c');
        sink.write(chunk.data(), chunk.size());
      }
      return true;
    });
  });
  // 2u << 20 is 2097152 bytes, so /bytes/3000000 is over the cap and /bytes/2000000 just under it.
  WebRequestService capped({.ca_file = {}, .user_agent = {}, .max_response_bytes = 2u << 20});
  // Nested inside the fixture's scope, this makes a plain Send() use the capped service. Run would
  // pump the fixture's service instead, so the requests here are sent and pumped by hand.
  WebRequestService::Scope scope(capped);
  for (const char* path : {"/bomb", "/chunked", "/bytes/3000000"}) {
    auto request = WebRequest::Get(server_.Url(path));
    request->SetRequestHeader("Accept-Encoding", "identity");  // the server must not compress again
    request->Send();
    ASSERT_TRUE(PumpUntilDone(capped, *request)) << path;
    EXPECT_EQ(request->result(), WebResult::DataProcessingError) << path;
    EXPECT_EQ(request->error(), "Response too large") << path;
    // The part that came in before the limit was hit is dropped, not handed out as a short body.
    EXPECT_TRUE(request->bytes().empty()) << path;
  }
  auto small = WebRequest::Get(server_.Url("/bytes/2000000"));
  small->Send();
  ASSERT_TRUE(PumpUntilDone(capped, *small));
  EXPECT_EQ(small->bytes().size(), 2000000u);
  // The same 3000000 bytes that failed in memory above, now with a file as their destination.
  auto to_file = WebRequest::Get(server_.Url("/bytes/3000000"));
  to_file->set_download_file(dir_ / "big.bin");
  to_file->Send();
  ASSERT_TRUE(PumpUntilDone(capped, *to_file));
  EXPECT_EQ(to_file->result(), WebResult::Success);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "big.bin"), 3000000u);
}

// A name under .invalid whose first label is longer than DNS allows: the resolver turns it down
// before building a query, so nothing leaves the machine. Skipped unless that holds here.
TEST_F(WebRequestTest, UnresolvableHostReadsCannotResolve) {
  const std::string host = std::string(64, 'a') + ".invalid";
  addrinfo* found = nullptr;
  auto start = std::chrono::steady_clock::now();
  // Tries the resolver directly first. Both outcome and time count: a lookup that fails only after
  // more than a second has probably been out on the network, and the test is skipped then too.
  int rc = getaddrinfo(host.c_str(), "80", nullptr, &found);
  if (found) freeaddrinfo(found);
  if (rc == 0 || std::chrono::steady_clock::now() - start > 1s)
    GTEST_SKIP() << "this machine does not turn the name down locally";

  auto request = Run(WebRequest::Get("http://" + host + "/"));
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error(), "Cannot resolve destination host");
}

TEST_F(WebRequestTest, FileUrlsReadLocalFiles) {
  const std::string content = BytePattern(3000);
  WriteFile(dir_ / "asset.bin", content);
  const std::string present = "file://" + (dir_ / "asset.bin").string();

  auto read = Run(WebRequest::Get(present));
  EXPECT_EQ(read->result(), WebResult::Success);
  EXPECT_EQ(read->bytes(), content);
  // A file has no HTTP status, so a successful read still reports 0. Success has to be judged by
  // result(), not by a code of 200.
  EXPECT_EQ(read->responseCode(), 0);

  auto missing = Run(WebRequest::Get("file://" + (dir_ / "absent.bin").string()));
  EXPECT_EQ(missing->result(), WebResult::ConnectionError);
  // A file that cannot be opened reads the same as a host that refuses the connection.
  EXPECT_EQ(missing->error(), "Cannot connect to destination host");

  // Only reads: a POST to a file URL must not write the file.
  auto post = Run(WebRequest::Post(present, "overwritten", "text/plain"));
  EXPECT_EQ(post->result(), WebResult::ConnectionError);
  EXPECT_EQ(ReadFile(dir_ / "asset.bin"), content);
}

TEST_F(WebRequestTest, DownloadFileAppearsOnlyOnSuccess) {
  struct Case {
    std::string name;
    std::string path;
    // Content of the target before the request; nullopt means there is no such file.
    std::optional<std::string> before;
    WebResult result;
    // Content expected afterwards; nullopt means the folder must be empty.
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"new file", "/bytes/100000", std::nullopt, WebResult::Success, BytePattern(100000)},
      {"replaces the old file", "/bytes/10", "old", WebResult::Success, BytePattern(10)},
      {"http error leaves nothing", "/status/404", std::nullopt, WebResult::ProtocolError, std::nullopt},
      {"http error keeps the old file", "/status/500", "old", WebResult::ProtocolError, "old"},
      {"time-out keeps the old file", "/stall", "old", WebResult::ConnectionError, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const auto target = folder / "download.bin";
    if (c.before) WriteFile(target, *c.before);
    auto request = WebRequest::Get(server_.Url(c.path));
    request->set_download_file(target);
    // Only the stalled case is meant to run out of time; the others get ten seconds so that a slow
    // machine does not turn them into time-outs.
    request->set_timeout(c.path == "/stall" ? 200ms : 10000ms);
    Run(request);
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->bytes(), "") << "the body went to the file";
    if (c.after) {
      // Comparing the whole folder, and not just the target, also catches a partial or temporary
      // file left beside it.
      EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"download.bin"});
      EXPECT_EQ(ReadFile(target), *c.after);
    } else {
      EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{});
    }
  }
}

TEST_F(WebRequestTest, DownloadIntoMissingFolderIsAWriteError) {
  auto request = WebRequest::Get(server_.Url("/bytes/10"));
  request->set_download_file(dir_ / "no-such-folder" / "file.bin");
  Run(request);
  EXPECT_EQ(request->result(), WebResult::DataProcessingError);
  EXPECT_EQ(request->error(), "Unable to write data");
  // A failed write counts as a network error as well, although its result is a data processing
  // error and not a connection error.
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));
}

TEST_F(WebRequestTest, ResultsWaitForDeliver) {
  int calls = 0;
  auto request = WebRequest::Get(server_.Url("/bytes/2000"));
  // Captures the local pointer by reference. A copy of the shared_ptr stored in the request's own
  // callback would make the request own itself.
  request->SetCompletionCallback([&](WebRequest& done) {
    ++calls;
    EXPECT_EQ(&done, request.get());
    EXPECT_TRUE(done.isDone());
    EXPECT_EQ(done.bytes(), BytePattern(2000));
  });
  request->Send();
  // Returns once a result is ready but does not hand it over. Until Deliver runs, the request must
  // look untouched, and the service still counts it as in flight.
  ASSERT_TRUE(service_.WaitForDelivery(10s));

  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::InProgress);
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_EQ(request->bytes(), "");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(service_.in_flight(), 1u);

  service_.Deliver();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(calls, 1);
  // A second call finds nothing left to deliver and must not run the callback again.
  service_.Deliver();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(service_.in_flight(), 0u);
}

// A thread waiting for results drives the transfers meanwhile; once nobody waits the worker takes
// them back, so no transfer depends on a wait to come: neither one sent just after a wait nor one
// still running when a wait gives up.
TEST_F(WebRequestTest, TransfersGoOnWhenNobodyWaits) {
  // Polls for up to ten seconds using Deliver alone, never a waiting call, so the transfer has to
  // progress without help from this thread.
  auto deliver_only = [&](const WebRequest& request) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      service_.Deliver();
      if (request.isDone()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  };
  // Its result does not matter; it only leaves the service in the state that follows a wait,
  // before the next request is sent.
  Run(WebRequest::Get(server_.Url("/echo")));
  auto after = WebRequest::Get(server_.Url("/bytes/3000"));
  after->Send();
  ASSERT_TRUE(deliver_only(*after));
  EXPECT_EQ(after->bytes(), BytePattern(3000));

  auto stalled = WebRequest::Get(server_.Url("/stall"));
  stalled->Send();
  // Gives up after 100 ms with the transfer still running. The server is released only afterwards,
  // so the rest of the transfer takes place with nobody waiting.
  EXPECT_FALSE(service_.WaitForDelivery(100ms));
  server_.Release();
  ASSERT_TRUE(deliver_only(*stalled));
  EXPECT_EQ(stalled->text(), "late");
}

TEST_F(WebRequestTest, ServiceKeepsADroppedRequestUntilItsCallback) {
  std::optional<WebResult> seen;
  std::weak_ptr<WebRequest> weak;
  {
    auto request = WebRequest::Get(server_.Url("/echo"));
    request->SetCompletionCallback([&](WebRequest& done) { seen = done.result(); });
    request->Send();
    // From the end of this block on, the test holds no owning pointer, so only the service can
    // keep the request alive until its callback. Once that has run the service must let go too,
    // which the expired pointer shows.
    weak = request;
  }
  ASSERT_TRUE(PumpUntil(service_, [&] { return seen.has_value(); }));
  EXPECT_EQ(seen, WebResult::Success);
  EXPECT_TRUE(weak.expired());
}

// Three results delivered in one call (lockstep waits for all of them): the two callbacks that throw,
// one of them something that is no std::exception, are logged and the third still runs, once.
TEST_F(WebRequestTest, AThrowingCallbackIsLoggedAndDeliveryGoesOn) {
  Log::Reset();
  Log::SetStderrSink(false);
  std::vector<LogEntry> logged;
  Log::AddListener([&](const LogEntry& e) { logged.push_back(e); });
  auto throwing = WebRequest::Get(server_.Url("/echo"));
  throwing->SetCompletionCallback([](WebRequest&) { throw std::runtime_error("script failed"); });
  auto foreign = WebRequest::Get(server_.Url("/echo"));
  foreign->SetCompletionCallback([](WebRequest&) { throw 42; });
  int third_calls = 0;
  auto third = WebRequest::Get(server_.Url("/echo"));
  third->SetCompletionCallback([&](WebRequest&) { ++third_calls; });
  service_.SetLockstep(true);
  for (auto& request : {throwing, foreign, third}) request->Send();
  service_.BeginFrame();
  service_.Deliver();
  // After a second frame the totals are still one call and two log entries, so a callback that
  // threw is not tried again.
  service_.BeginFrame();
  service_.Deliver();
  EXPECT_EQ(third_calls, 1);
  EXPECT_TRUE(throwing->isDone() && foreign->isDone());
  ASSERT_EQ(logged.size(), 2u);
  // The entries appear in the order the requests were sent, "script failed" first and the thrown
  // number second.
  EXPECT_EQ(logged[0].type, LogType::Exception);
  EXPECT_NE(logged[0].message.find("script failed"), std::string::npos);
  EXPECT_EQ(logged[1].type, LogType::Exception);
  Log::Reset();
}

TEST_F(WebRequestTest, AbortStopsTheRequestAndDropsItsDownload) {
  struct Case {
    std::string name;
    std::string path;
    bool wait_for_the_transfer;  // abort only after the worker finished it
  };
  const Case cases[] = {
      {"while the server stalls", "/stall", false},
      {"finished but not delivered", "/bytes/500", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    int calls = 0;
    auto request = WebRequest::Get(server_.Url(c.path));
    request->set_download_file(folder / "file.bin");
    request->SetCompletionCallback([&](WebRequest&) { ++calls; });
    request->Send();
    if (c.wait_for_the_transfer) {
      ASSERT_TRUE(service_.WaitForDelivery(10s));
    }
    // Takes effect at once: the request reads as done and aborted before the service delivers
    // anything.
    request->Abort();

    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    // Waits for the callback rather than for isDone(), which is already true. An aborted request
    // still gets its one callback through the service.
    ASSERT_TRUE(PumpUntil(service_, [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    // Checked again after pumping, since in the second case a finished transfer was waiting and
    // its result must not replace the abort.
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{});
  }
}

TEST_F(WebRequestTest, DestroyingTheServiceAbortsWhatIsInFlight) {
  TempDir folder;
  int calls = 0;
  std::vector<std::shared_ptr<WebRequest>> requests;
  {
    WebRequestService service;
    for (int i = 0; i < 3; ++i) {
      auto request = WebRequest::Get(server_.Url("/stall"));
      request->set_download_file(folder / ("file" + std::to_string(i)));
      request->SetCompletionCallback([&](WebRequest&) { ++calls; });
      // Sent on the service named here, not on the fixture's, which stays current throughout.
      request->Send(service);
      requests.push_back(request);
    }
    // This one may well finish on the worker before the service goes, but nothing delivers it, so
    // it must read as aborted like the stalled ones.
    requests.push_back(WebRequest::Get(server_.Url("/echo")));
    requests.back()->Send(service);
    EXPECT_EQ(service.in_flight(), 4u);
  }
  for (const auto& request : requests) {
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
  }
  // Unlike Abort() on a living service, destroying the service ends its requests without running
  // their callbacks.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{});
}

TEST_F(WebRequestTest, BlockingSendReadsLikeTheService) {
  RefusingPort refusing;
  struct Case {
    std::string name;
    // A factory instead of a request, because each case needs two equal ones: a request can be
    // sent only once.
    std::function<std::shared_ptr<WebRequest>()> make;
  };
  const Case cases[] = {
      {"ok", [&] { return WebRequest::Get(server_.Url("/echo?q=1")); }},
      {"post",
       [&] { return WebRequest::Post(server_.Url("/echo-body"), BytePattern(300), "application/x-a"); }},
      {"http error", [&] { return WebRequest::Get(server_.Url("/status/404")); }},
      {"refused", [&] { return WebRequest::Get(refusing.Url("/")); }},
      {"redirect limit",
       [&] {
         auto r = WebRequest::Get(server_.Url("/redirect/2"));
         r->set_redirect_limit(1);
         return r;
       }},
      {"time-out",
       [&] {
         auto r = WebRequest::Get(server_.Url("/stall"));
         r->set_timeout(100ms);
         return r;
       }},
      {"missing file", [&] { return WebRequest::Get("file://" + (dir_ / "absent").string()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto queued = Run(c.make());
    auto blocking = c.make();
    int calls = 0;
    blocking->SetCompletionCallback([&](WebRequest&) { ++calls; });
    // The request sent through the service supplies the expected values, so the two ways of
    // sending are compared with each other and not with fixed texts. The callback has run by the
    // time SendBlocking returns, with no Deliver call.
    EXPECT_EQ(blocking->SendBlocking(), queued->result());
    EXPECT_TRUE(blocking->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(blocking->error(), queued->error());
    EXPECT_EQ(blocking->responseCode(), queued->responseCode());
    EXPECT_EQ(blocking->bytes(), queued->bytes());
    EXPECT_EQ(blocking->finalUrl(), queued->finalUrl());
  }
}

TEST_F(WebRequestTest, BlockingSendWorksOffTheMainThread) {
  auto request = WebRequest::Get(server_.Url("/bytes/4096"));
  WebResult result = WebResult::InProgress;
  // Passes its options explicitly and uses no service. result is a plain variable, which is sound
  // because it is read only after join().
  std::thread worker([&] { result = request->SendBlocking(WebClientOptions{}); });
  worker.join();
  EXPECT_EQ(result, WebResult::Success);
  EXPECT_EQ(request->bytes(), BytePattern(4096));
}

TEST_F(WebRequestTest, ProxyVariablesDoNotApplyToLoopback) {
  RefusingPort proxy;
  const std::string proxy_url = proxy.Url("");
  // The proxy address refuses connections, so a request sent through it would fail. Both no_proxy
  // variables are unset, so that an exemption already in the environment cannot be what lets the
  // requests through. The array's elements restore their variables in reverse order.
  ScopedEnv vars[] = {{"http_proxy", proxy_url.c_str()},
                      {"HTTP_PROXY", proxy_url.c_str()},
                      {"https_proxy", proxy_url.c_str()},
                      {"ALL_PROXY", proxy_url.c_str()},
                      {"all_proxy", proxy_url.c_str()},
                      {"no_proxy", nullptr},
                      {"NO_PROXY", nullptr}};
  const std::string localhost = "http://localhost:" + std::to_string(server_.port()) + "/echo";
  // Tries the name localhost as well as the server's own URL, since both have to count as
  // loopback.
  for (const std::string& url : {server_.Url("/echo"), localhost}) {
    auto request = Run(WebRequest::Get(url));
    EXPECT_EQ(request->result(), WebResult::Success) << url << ": " << request->error();
  }
}

TEST_F(WebRequestTest, MisuseIsRefusedBeforeAnythingIsSent) {
  auto request = WebRequest::Get(server_.Url("/echo"));
  // Each name breaks the rules for a header name in its own way: empty, a space, a colon, a line
  // break, and bytes outside ASCII.
  for (std::string_view name : {"", "Bad Name", "X:Y", "X\r\nY", "Caf\xC3\xA9"})
    EXPECT_THROW(request->SetRequestHeader(name, "v"), std::invalid_argument) << name;
  // The last value is given its length of 3 explicitly; built from the literal alone, the view
  // would stop at the NUL and hold just "a".
  for (std::string_view value :
       {std::string_view("a\r\nX-Evil: 1"), std::string_view("a\nb"), std::string_view("a\0b", 3)})
    EXPECT_THROW(request->SetRequestHeader("X-Test", value), std::invalid_argument);
  // A refused call leaves nothing behind, not even the part of the value before the line break.
  EXPECT_EQ(request->GetRequestHeader("X-Test"), std::nullopt);
  // Used below for everything else that ends up in a header: body type, part type, part file name
  // and user agent.
  const std::string injected = "text/plain\r\nX-Evil: 1";
  EXPECT_THROW(WebRequest::Post(server_.Url("/echo-body"), "", injected), std::invalid_argument);
  EXPECT_THROW(WebRequest::PostMultipart(server_.Url("/multipart"), {{"f", "", std::nullopt, injected}}),
               std::invalid_argument);
  EXPECT_THROW(WebRequest::PostMultipart(server_.Url("/multipart"), {{"f", "", injected, std::nullopt}}),
               std::invalid_argument);
  EXPECT_THROW(WebRequestService({.ca_file = {}, .user_agent = injected}), std::invalid_argument);
  EXPECT_THROW(WebRequest::Get(server_.Url("/echo"))->SendBlocking({.ca_file = {}, .user_agent = injected}),
               std::invalid_argument);
  // The allowed side of the same rules: the punctuation HTTP permits in a header name, and a value
  // with quotes, commas and bytes beyond ASCII. The request that had its bad headers refused above
  // must still go out normally with this one.
  request->SetRequestHeader("X-Token!#$%&'*+-.^_`|~", "value with \"quotes\", commas; and \xC3\xA9");

  Run(request);
  EXPECT_EQ(request->result(), WebResult::Success);
  // Once sent, a request can be neither changed nor sent again. std::invalid_argument derives from
  // std::logic_error, so these checks would accept either type.
  EXPECT_THROW(request->SetRequestHeader("X-Test", "late"), std::logic_error);
  EXPECT_THROW(request->set_timeout(1), std::logic_error);
  EXPECT_THROW(request->Send(), std::logic_error);
  EXPECT_THROW(request->SendBlocking(), std::logic_error);

  auto unsent = WebRequest::Get(server_.Url("/echo"));
  // Aborting before sending finishes the request on the spot, and it can no longer be sent.
  unsent->Abort();
  EXPECT_TRUE(unsent->isDone());
  EXPECT_EQ(unsent->error(), "Request aborted");
  EXPECT_THROW(unsent->Send(), std::logic_error);
}

TEST(WebRequestServiceTest, ScopesMakeAServiceCurrentAndSendNeedsOne) {
  // Uses no fixture, because the fixture's own scope would already have made a service current.
  ASSERT_EQ(WebRequestService::Current(), nullptr);
  EXPECT_THROW(WebRequest::Get("http://127.0.0.1/")->Send(), std::logic_error);
  WebRequestService outer({.ca_file = {}, .user_agent = "outer"});
  {
    WebRequestService::Scope outer_scope(outer);
    {
      // Scopes nest like a stack: when the inner one ends, the outer service is current again. The
      // scope is declared after its service, so it is gone before the service is destroyed.
      WebRequestService inner;
      WebRequestService::Scope inner_scope(inner);
      EXPECT_EQ(WebRequestService::Current(), &inner);
    }
    EXPECT_EQ(WebRequestService::Current(), &outer);
    EXPECT_EQ(WebRequestService::Current()->options().user_agent, "outer");
  }
  EXPECT_EQ(WebRequestService::Current(), nullptr);
}

TEST(WebFormEncodingTest, EncodesLikeAnHtmlForm) {
  // Form encoding differs from plain URL escaping: a space becomes "+", so a real plus must become
  // %2B, and "~" is escaped while "-._*" stay as they are. Bytes beyond ASCII are escaped one by
  // one, an empty value keeps its "=", and the fields stay in the order given.
  EXPECT_EQ(FormUrlEncode({{"a b", "c&d=e"}, {"k", ""}, {"t", "-._*~/+\xC3\xA9\n"}}),
            "a+b=c%26d%3De&k=&t=-._*%7E%2F%2B%C3%A9%0A");
}

}  // namespace
}  // namespace engine
