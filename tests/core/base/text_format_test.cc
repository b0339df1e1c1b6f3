#include "core/base/text_format.h"

#include <gtest/gtest.h>

namespace tabla {
namespace {

TEST(TextFormatTest, PlaceholdersAndBraces) {
  EXPECT_EQ(FormatText("{0} ({1}/11)", {"Checking", "3"}), "Checking (3/11)");
  EXPECT_EQ(FormatText("{1}{0}{1}", {"a", "b"}), "bab");
  EXPECT_EQ(FormatText("{{literal}} {0}", {"x"}), "{literal} x");
  EXPECT_EQ(FormatText("no placeholders", {}), "no placeholders");
  EXPECT_EQ(FormatText("{0}", {"{1}"}), "{1}");
  for (const char* bad : {"{0", "{a}", "{2}", "}", "{0:F2}", "{0,5}", "{}"}) {
    EXPECT_THROW(FormatText(bad, {"x", "y"}), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace tabla
