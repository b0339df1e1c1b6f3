// The multipart body checked by an independent parser: Python's email package, behind a one-shot
// http.server started by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/web/web_request.h"
#include "engine/web/web_request_service.h"
#include "support/temp_dir.h"
#include "support/web_pump.h"
#include "support/web_test_data.h"

namespace engine {
namespace {

using tabla::testing::Hex;
using tabla::testing::PumpUntilDone;
using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::TempDir;

TEST(WebMultipartPeerTest, PythonEmailParserReadsEverySection) {
  TempDir dir;
  const auto port_file = dir / "port";
  const std::string script = std::string(TABLA_SOURCE_DIR) + "/tests/support/web_multipart_echo.py";
  // The thread joins when it is destroyed, so a failed assertion cannot leave it running. It uses
  // the script and port paths by reference, and they are declared earlier so that they outlive it.
  std::jthread peer([&] { RunCommand("python3 '" + script + "' '" + port_file.string() + "'"); });
  // The server picks the port and reports it through the file, so the file's appearance is the
  // sign to go on. The wait ends after 10 seconds at most.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(port_file) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(port_file));  // (a peer left waiting exits by itself after 30 s)

  std::string binary;
  // Covers all 256 byte values, including zero and line breaks. The tail added next resembles the
  // beginning of a boundary line, so a section must end only at the real boundary.
  for (int i = 0; i < 1000; ++i) binary += static_cast<char>(i % 256);
  binary += "\r\n--\r\n";
  WebRequestService service;
  auto request =
      WebRequest::PostMultipart("http://127.0.0.1:" + ReadFile(port_file) + "/",
                                {{"field", "plain value", std::nullopt, std::nullopt},
                                 {"upload", binary, "blob.bin", "application/x-thing"},
                                 {"note", "caf\xC3\xA9", "note.txt", "text/plain; charset=utf-8"}});
  request->Send(service);
  ASSERT_TRUE(PumpUntilDone(service, *request));
  // The peer serves one request and exits, so the join returns once the reply has been sent.
  peer.join();
  ASSERT_EQ(request->result(), WebResult::Success) << request->error();

  auto reply = nlohmann::json::parse(request->text());
  // A search limited to position 0 tests the prefix only, which leaves the boundary text itself
  // open.
  EXPECT_EQ(reply["content_type"].get<std::string>().rfind("multipart/form-data; boundary=", 0), 0u);
  // The data is compared as hex because arbitrary bytes are not valid JSON text. A section sent
  // without a file name or type must come back with null for both. The quotes around utf-8 are
  // expected in the reply although the request has none.
  const auto expected = nlohmann::json::parse(R"([
    {"name": "field", "filename": null, "content_type": null, "data_hex": ")" +
                                              Hex("plain value") + R"("},
    {"name": "upload", "filename": "blob.bin", "content_type": "application/x-thing", "data_hex": ")" +
                                              Hex(binary) + R"("},
    {"name": "note", "filename": "note.txt", "content_type": "text/plain; charset=\"utf-8\"", "data_hex": ")" +
                                              Hex("caf\xC3\xA9") + R"("}
  ])");
  EXPECT_EQ(reply["parts"], expected);
}

}  // namespace
}  // namespace engine
