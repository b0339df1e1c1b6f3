/*
 * Checks the reason phrase, the name and the full status line the engine gives for an HTTP status
 * code. Known codes are compared with a table printed by a Python child process, and codes outside
 * it must produce fixed fallbacks.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/web/http_status.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// CONTINUE_WITH_IT -> ContinueWithIt
std::string CamelCase(const std::string& snake) {
  std::string out;
  bool upper = true;
  for (char c : snake) {
    if (c == '_') {
      upper = true;
      continue;
    }
    // The cast is needed because tolower is undefined for negative char values.
    out += upper ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    upper = false;
  }
  return out;
}

// Python's http.HTTPStatus is the independent table: every code it knows, with the same phrase and
// (in CamelCase) the same name; two-letter acronyms stay upper case in ours.
TEST(WebHttpStatusTest, MatchesPythonsStatusTable) {
  std::string listing;
  ASSERT_EQ(
      tabla::testing::RunCommand(
          "python3 -c 'import http\nfor s in http.HTTPStatus: print(s.value, s.name, s.phrase)'", &listing),
      0);
  // CamelCase would turn these two names into "Ok" and "ImUsed".
  const std::map<int, std::string> acronyms = {{200, "OK"}, {226, "IMUsed"}};
  std::istringstream lines(listing);
  int code = 0;
  std::string name;
  int checked = 0;
  while (lines >> code >> name) {
    std::string phrase;
    // The phrase may contain spaces, as in "Not Found", so the rest of the line is read after
    // skipping the blank before it.
    std::getline(lines >> std::ws, phrase);
    EXPECT_EQ(HttpReasonPhrase(code), phrase) << code;
    EXPECT_EQ(HttpStatusName(code), acronyms.count(code) ? acronyms.at(code) : CamelCase(name)) << code;
    EXPECT_EQ(HttpStatusLine(code), "HTTP/1.1 " + std::to_string(code) + " " + phrase);
    ++checked;
  }
  // Output that cannot be parsed would end the loop early without a failure; this catches it.
  EXPECT_GT(checked, 50);
}

TEST(WebHttpStatusTest, UnknownCodesFallBack) {
  for (int code : {0, 99, 299, 599, 1000, -1}) {
    EXPECT_EQ(HttpReasonPhrase(code), "") << code;
    // The name falls back to the bare number, while the status line gets a phrase of its own:
    // "HTTP/1.1 299 Unknown Error".
    EXPECT_EQ(HttpStatusName(code), std::to_string(code));
    EXPECT_EQ(HttpStatusLine(code), "HTTP/1.1 " + std::to_string(code) + " Unknown Error");
  }
}

}  // namespace
}  // namespace engine
