// The one rule for JSON objects of texts, and the native event writer read back by Python's json.
#include "platform/native/text_object.h"

#include <gtest/gtest.h>

#include "support/media_python.h"

namespace tabla {
namespace {

// Each case is flattened to one "k=v;" string in stored order, so a single comparison covers
// values, order and dropped entries. Refused inputs compare the exact error message instead.
TEST(TextObjectTest, TextsAsTheyAreNumbersAsWrittenNullsAbsentNestingRefused) {
  struct Case {
    const char* json;
    const char* pairs;  // "k=v;..." or "null", or the error
    bool ok;
  };
  // Numbers must keep the digits they came with: 9.990 keeps its last zero, and
  // 18446744073709551615 is too large for a signed 64-bit integer. A later duplicate wins, and a
  // later null removes the key, so "b" vanishes.
  const Case cases[] = {
      {R"({"a":"x","n":9.990,"i":-12,"big":18446744073709551615,"t":true,"f":false,"z":null})",
       "a=x;n=9.990;i=-12;big=18446744073709551615;t=true;f=false;", true},
      {R"({"a":"1","a":"2","b":"3","b":null})", "a=2;", true},
      {"null", "null", true},
      {"{}", "", true},
      {R"({"a":{"b":"c"}})", "the value of \"a\" is an object, not a text", false},
      {R"({"a":[1]})", "the value of \"a\" is a list, not a text", false},
      {"[]", "the text is a list, not an object", false},
      {R"("text")", "the text is not a JSON object", false},
      {"", "not valid JSON (parsing stopped at byte 1)", false},
      {R"({"a":"x"} {})", "not valid JSON (parsing stopped at byte 11)", false},
  };
  for (const auto& c : cases) {
    try {
      TextObject o = ParseTextObject(c.json);
      ASSERT_TRUE(c.ok) << c.json;
      // is_null is the only thing that tells "null" from "{}" here, since neither has pairs.
      std::string pairs = o.is_null ? "null" : "";
      for (const auto& [k, v] : o.pairs) pairs += k + "=" + v + ";";
      EXPECT_EQ(pairs, c.pairs) << c.json;
    } catch (const TextObjectError& e) {
      ASSERT_FALSE(c.ok) << c.json << ": " << e.what();
      EXPECT_STREQ(e.what(), c.pairs) << c.json;
    }
  }
}

// Python's json is an independent reader, so an escaping mistake in the writer cannot be hidden by
// the same mistake in our parser.
TEST(TextObjectTest, TheWriterKeepsOrderAndTextsThatPythonReadsBack) {
  const NativeEventArgs map = {{"Method", std::string("OnScreenShot")},
                               {"quote\"back\\slash", std::string("line\nbreak\ttab\x01")},
                               {"utf8", std::string("a\xc3\xb1o \xe4\xb8\xad")},
                               {"bad", std::string("a\xff"
                                                   "b")},
                               {"res", true},
                               {"n", nullptr},
                               {"i", std::int64_t{-9007199254740993}},
                               {"d", 0.1},
                               {"f", 121.0f},
                               {"g", 0.1f}};
  const std::string text = WriteEventMap(map);
  // Floats are written in their short form: 0.1f gives 0.1, not the longer digits it has once
  // widened to double.
  EXPECT_EQ(text.substr(text.find("\"f\"")), R"("f":121,"g":0.1})");
  std::string out;
  ASSERT_EQ(testing::RunPython("import json, sys, collections\n"
                               "o = json.loads(sys.argv[1], object_pairs_hook=collections.OrderedDict)\n"
                               "print(json.dumps(list(o.items()), ensure_ascii=True))\n",
                               {text}, &out),
            0);
  EXPECT_EQ(out, R"([["Method", "OnScreenShot"], ["quote\"back\\slash", "line\nbreak\ttab\u0001"], )"
                 R"(["utf8", "a\u00f1o \u4e2d"], ["bad", "a\ufffdb"], ["res", true], ["n", null], )"
                 R"(["i", -9007199254740993], ["d", 0.1], ["f", 121], ["g", 0.1]])"
                 "\n");
}

}  // namespace
}  // namespace tabla
