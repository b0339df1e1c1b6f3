// The low-level wire access: buffer.pack and slice.unpack formats, slices' levels, pb.conv, and the
// hex and range helpers. What buffer.pack writes is read back by protoc --decode_raw.
#include <gtest/gtest.h>

#include "support/pb_lua.h"
#include "support/temp_dir.h"

namespace tabla::testing {
namespace {

// Drives the byte-level Lua modules through short chunks that check themselves. SetUp puts the
// modules into Lua globals, RunCases expects each chunk to finish without an error, and ErrorCases
// expects a given text in the error. The chunks of a test share one Lua state, so globals and
// options set by one are still there for the next. Bytes from buffer.pack are compared as hex or
// handed to protoc, and slice.unpack is mostly fed literals or freshly packed bytes.
class PbWireAccessTest : public ::testing::Test {
 protected:
  // The names are assigned without `local`, as a local would end with this chunk. A failed ASSERT
  // in SetUp keeps gtest from running the test body, which could do nothing without the modules.
  void SetUp() override {
    ASSERT_EQ(lua.Run(R"lua(
      buffer, slice, conv = require "pb.buffer", require "pb.slice", require "pb.conv"
    )lua"),
              "");
  }
  // Runs each chunk; each fails through assert or error.
  void RunCases(std::initializer_list<const char*> cases) {
    for (const char* code : cases) EXPECT_EQ(lua.Run(code), "") << code;
  }
  // The error of each chunk contains the text.
  void ErrorCases(std::initializer_list<std::pair<const char*, const char*>> cases) {
    // A chunk that wrongly succeeds gives an empty error, in which the text is not found, so it
    // fails the check as well.
    for (const auto& [code, text] : cases) {
      const std::string error = lua.Run(code);
      EXPECT_NE(error.find(text), std::string::npos) << code << "\n  gave: " << error;
    }
  }
  PbLua lua;
};

TEST_F(PbWireAccessTest, PackWritesEachFormat) {
  // 300 splits into the 7-bit groups 0101100 and 10, low group first with the continuation bit
  // set: AC 02. "v" and "i" extend -1 or -2 to 64 bits and need ten bytes, while "u" cuts to 32
  // bits and needs five. Parentheses take no argument but put a length before their run: "hi"
  // packs to 3 bytes, the inner run with its length and the 2 before it make 5. R"~( is needed
  // where the Lua code itself contains )".
  RunCases({
      R"(assert(pb.tohex(buffer.pack("v", 0)) == "00"))",
      R"(assert(pb.tohex(buffer.pack("v", 300)) == "AC 02"))",
      R"(assert(pb.tohex(buffer.pack("v", -1)) == "FF FF FF FF FF FF FF FF FF 01"))",
      R"(assert(pb.tohex(buffer.pack("v", "#0xFFFFFFFFFFFFFFFF")) == "FF FF FF FF FF FF FF FF FF 01"))",
      R"(assert(pb.tohex(buffer.pack("i", -2)) == "FE FF FF FF FF FF FF FF FF 01"))",
      R"(assert(pb.tohex(buffer.pack("i", 0x100000001)) == "01"))",  // wraps to 32 bits
      R"(assert(pb.tohex(buffer.pack("u", -1)) == "FF FF FF FF 0F"))",
      R"(assert(pb.tohex(buffer.pack("j", -2)) == "03"))",
      R"(assert(pb.tohex(buffer.pack("J", "#-9223372036854775808")) == "FF FF FF FF FF FF FF FF FF 01"))",
      R"(assert(pb.tohex(buffer.pack("d", -1)) == "FF FF FF FF"))",
      R"(assert(pb.tohex(buffer.pack("y", -2)) == "FE FF FF FF"))",
      R"(assert(pb.tohex(buffer.pack("X", 1)) == "01 00 00 00 00 00 00 00"))",
      R"(assert(pb.tohex(buffer.pack("Y", -1)) == "FF FF FF FF FF FF FF FF"))",
      R"(assert(pb.tohex(buffer.pack("f", 1.5)) == "00 00 C0 3F"))",
      R"(assert(pb.tohex(buffer.pack("F", -2)) == "00 00 00 00 00 00 00 C0"))",
      R"(assert(pb.tohex(buffer.pack("b b", false, 1)) == "00 01"))",
      R"(assert(buffer.pack("s", ("x"):rep(200)) == "\200\1" .. ("x"):rep(200)))",
      R"(assert(buffer.pack("c", "\0\255") == "\0\255"))",
      R"(assert(buffer.pack("s", buffer.new("ab")) == "\2ab"))",
      R"(assert(pb.tohex(buffer.pack("v(v(s))v", 1, 2, "hi", 3)) == "01 05 02 03 02 68 69 03"))",
      R"~(assert(#buffer.pack("(c)", ("z"):rep(300)) == 302))~",  // a length past one byte moves the run
  });
}

// Tags and values written with the formats, as protoc reads raw bytes: varints, zig-zag, fixed widths,
// lengths and nested runs.
TEST_F(PbWireAccessTest, ProtocReadsWhatPackWrites) {
  // Each tag is packed by hand as field * 8 + wire type, with 0 for varint, 1 for 64-bit, 2 for
  // length-delimited and 5 for 32-bit. protoc has no schema here, so it shows -3 packed with "i"
  // as 2^64 - 3 and with "j" as its zig-zag code 5. The zero after "hi" matters: the bytes 68 69
  // alone would also parse as a message with field 13 set to 105.
  ASSERT_EQ(lua.Run(R"lua(
    bytes = buffer.pack("vv vi vj vU vd vX vs v(vv v(vy)) vf vF",
                        1 * 8, 150, 2 * 8, -3, 3 * 8, -3, 4 * 8, "#18446744073709551615", 5 * 8 + 5, 7,
                        6 * 8 + 1, "#0x0102030405060708", 7 * 8 + 2, "hi\0", 8 * 8 + 2, 1 * 8, 5, 2 * 8 + 2,
                        3 * 8 + 5, -1, 9 * 8 + 5, 1.5, 10 * 8 + 1, -2)
  )lua"),
            "");
  TempDir dir;
  WriteFile(dir / "raw.bin", lua.GetString("bytes"));
  std::string text;
  // --decode_raw reads standard input, hence the file and the redirect.
  ASSERT_EQ(RunCommand("protoc --decode_raw < " + (dir / "raw.bin").string(), &text), 0);
  EXPECT_EQ(text, R"(1: 150
2: 18446744073709551613
3: 5
4: 18446744073709551615
5: 0x00000007
6: 0x0102030405060708
7: "hi\000"
8 {
  1: 5
  2 {
    3: 0xffffffff
  }
}
9: 0x3fc00000
10: 0xc000000000000000
)");
}

TEST_F(PbWireAccessTest, PackRefusesBadFormatsAndValues) {
  // 2^64 is refused both as a number and as text, since it is one past the largest unsigned value.
  // "#" on an empty buffer fails because there is no position 1 to put a length after. In the
  // rollback case below, two varints are already packed when "x" is refused, and both must go
  // again.
  ErrorCases({
      {R"(buffer.pack("(v", 1))", "unmatch '(' in format"},
      {R"~(buffer.pack("v)", 1))~", "unexpected ')' in format"},
      {R"(buffer.pack("!"))", "invalid formater: '!'"},
      {R"(buffer.pack("i", "x"))", "number/'#number' expected for type 'int32', got string"},
      {R"(buffer.pack("v", "x1"))", "integer format error: 'x1'"},
      {R"(buffer.pack("v", {}))", "number/'#number' expected for type 'varint', got table"},
      {R"(buffer.pack("v", 0.5))", "number has no integer representation"},
      {R"(buffer.pack("v", 2^64))", "number has no integer representation"},
      {R"(buffer.pack("v", "#18446744073709551616"))", "number has no integer representation"},
      {R"(buffer.pack("f", "x"))", "number expected, got string"},
      {R"(buffer.pack("s", true))", "string/buffer/slice expected, got boolean"},
      {R"(buffer.new():pack("#", 1))", "encode bytes failed"},
  });
  // A failed pack adds nothing to the buffer.
  RunCases(
      {R"(local b = buffer.new("ab") assert(not pcall(b.pack, b, "vvi", 1, 2, "x")) assert(b:result() == "ab"))"});
}

TEST_F(PbWireAccessTest, BuffersGrowResetAndPrefixLengths) {
  // Ranges are 1-based and inclusive, and negative positions count from the end: result(2, 3) of
  // "abcdef" is "bc". pack("#", 1) keeps the first byte and puts the length of the rest before it,
  // so "abc" becomes "a", 2, "bc". Packing a buffer into itself may make it grow while it is being
  // read, which is why that case uses 100 bytes.
  RunCases({
      R"(local b = buffer("a", buffer.new("b")) assert(#b == 2 and b:result() == "ab"))",
      R"(local b = buffer.new() assert(b:pack("v", 1) == b and b:pack("c", "xy"):result() == "\1xy"))",
      R"(local b = buffer.new("abcdef") assert(b:result(2, 3) == "bc" and b:result(-2) == "ef" and b:tohex(-1) == "66"))",
      R"(local b = buffer.new("abc") b:pack("#", 1) assert(b:result() == "a\2bc"))",
      // A buffer packed into itself: its bytes as they were before.
      R"(local x = ("x"):rep(100) local b = buffer.new(x) b:pack("s", b) assert(b:result() == x .. "\100" .. x))",
      R"(local b = buffer.new("x") assert(b:reset("y", "z") == b and b:result() == "yz"))",
      R"(local b = buffer.new("x") b:delete() assert(#b == 0) b:pack("v", 5) assert(b:result() == "\5"))",
      R"(assert(tostring(buffer.new()):match("^pb.Buffer: ")))",
      R"(assert(buffer.tohex("\1\171") == "01 AB" and buffer.result("abc", 2) == "bc"))",
      R"(assert(pb.fromhex("01 ab:CD") == "\1\171\205" and pb.fromhex(pb.tohex("\0\255\16")) == "\0\255\16"))",
  });
}

TEST_F(PbWireAccessTest, UnpackReadsEachFormatAndStopsAtTheEnd) {
  // At the end of the input unpack gives one nil, not an empty result, which select("#") tells
  // apart. "c" takes its byte count from the arguments and "@" returns the next position. In
  // "v*v+v" the first read gives 1, "*" jumps to position 3 and reads 3, and "+" moves from 4 back
  // to 2 and reads 2.
  RunCases({
      R"(assert(select("#", slice.unpack("", "v")) == 1 and slice.unpack("", "v") == nil))",
      R"(assert(same({ slice.unpack("\172\2\5", "vv") }, { 300, 5 })))",
      R"(assert(same({ slice.unpack(buffer.pack("iujJ", -2, -1, -2, -3), "iujJ") }, { -2, 4294967295, -2, -3 })))",
      R"(assert(same({ slice.unpack(buffer.pack("dxyqXY", -1, -1, -2, 1, 2, -3), "dxyqXY") },
                     { 4294967295, 4294967295, -2, 1, 2, -3 })))",
      R"(assert(same({ slice.unpack(buffer.pack("fFb", 1.5, -0.25, true), "fFb") }, { 1.5, -0.25, true })))",
      R"(assert(same({ slice.unpack("\2hi\3abc", "st") }, { "hi", "abc" })))",
      R"(assert(same({ slice.unpack("abcdef", "cc@", 2, 3) }, { "ab", "cde", 6 })))",
      R"(assert(same({ slice.unpack("\1\2\3", "v*v+v", 3, -2) }, { 1, 3, 2 })))",
      R"(pb.option("int64_as_string") assert(slice.unpack(("\255"):rep(9) .. "\1", "v") == "#18446744073709551615"))",
      R"(pb.option("int64_as_number") assert(slice.unpack(("\255"):rep(9) .. "\1", "I") == -1))",
      R"(assert(slice.unpack(buffer.new("\7"), "v") == 7))",
  });
  // Offsets count from 1 and name the start of the value that failed, not the byte where reading
  // stopped. In the second case the first varint is fine, and the ten bytes from offset 2 all
  // carry the continuation bit.
  ErrorCases({
      {R"(slice.unpack("\128", "v"))", "invalid varint value at offset 1"},
      {R"(slice.unpack("\1" .. ("\255"):rep(10), "vv"))", "invalid varint value at offset 2"},
      {R"(slice.unpack("\5ab", "s"))", "invalid bytes value at offset 1"},
      {R"(slice.unpack("\1\2", "d"))", "invalid fixed32 value at offset 1"},
      {R"(slice.unpack("\1\2", "X"))", "invalid fixed64 value at offset 1"},
      {R"(slice.unpack("ab", "c", 3))", "invalid sub string at offset 1"},
      {R"(slice.unpack("ab", "*", 4))", "invalid position"},
      {R"(slice.unpack("ab", "+", -1))", "invalid position"},
      {R"(slice.unpack("ab", "?"))", "invalid formater: '?'"},
      {R"(slice.unpack(5, "v"))", "string/buffer/slice expected, got number"},
  });
}

TEST_F(PbWireAccessTest, SlicesEnterAndLeaveNestedLevels) {
  // enter() reads a length and opens a level over that many bytes: the 4 at position 2 opens
  // positions 3 to 6. level(n) gives the read position, start and end, and the outer level already
  // stands at 7, behind the nested run. #s counts unread bytes, while result() still gives the
  // whole level after it was read. leave(2) drops two levels at once, so the next read is the
  // final 3. enter(2, -2) takes a range instead of a length.
  RunCases({
      R"lua(
        local s = slice.new("\1\4\2\2xy\3")
        assert(s:unpack("v") == 1 and #s == 6)
        assert(s:enter() == s and s:level() == 2 and same({ s:level(-1) }, { 3, 3, 6 }))
        assert(same({ s:level(1) }, { 7, 1, 7 }))
        assert(s:unpack("v") == 2 and s:enter():unpack("c", 2) == "xy" and s:level() == 3)
        assert(s:result() == "xy" and s:tohex() == "78 79" and #s == 0 and s:unpack("v") == nil)
        assert(same({ s:leave(2) }, { s, 1 }) and s:unpack("v") == 3 and #s == 0)
        assert(s:level(0) == nil and s:level(4) == nil)
      )lua",
      R"(local s = slice.new("abcdef", 2, 4) assert(s:result() == "bcd" and s:unpack("c", 3) == "bcd"))",
      R"(local s = slice.new("abcdef") s:enter(2, -2) assert(s:result() == "bcde" and same({ s:leave() }, { s, 1 })))",
      R"(local s = slice("\1") assert(s:reset("\2\3") == s and #s == 2 and s:unpack("vv") == 2))",
      R"(local s = slice("\1") s:delete() assert(#s == 0))",
      R"(local s = slice("\2\8\1") s:enter() assert(same(pb.decode and { s:unpack("vv") }, { 8, 1 })))",
      R"(assert(tostring(slice.new("")):match("^pb.Slice: ")))",
      // The slice keeps its string alive.
      R"(local s = slice.new(("q"):rep(50) .. "!") collectgarbage() collectgarbage() assert(s:result(-1) == "!"))",
  });
  // The first slice promises 5 bytes and holds 2. The second has two levels open, so it cannot
  // leave three.
  ErrorCases({
      {R"(slice.new("\5ab"):enter())", "bytes wireformat expected at offset 1"},
      {R"(local s = slice.new("\1\0") s:enter() s:leave(3))", "level (3) exceed max level 2"},
  });
}

TEST_F(PbWireAccessTest, ConvIsTheWireEncodingOfNumbers) {
  struct Case {
    const char* call;
    const char* want;
  };
  // Zig-zag maps n to 2n, or to -2n - 1 when n is negative: -123 gives 245, and 246 goes back to
  // 123. The float and double cases use the raw IEEE bits, 1069547520 being 0x3FC00000 for 1.5.
  // Results too large for tostring to print in full are compared inside Lua and expected as
  // "true".
  const Case cases[] = {
      {"conv.encode_uint32(-1)", "4294967295"},
      {"conv.decode_uint32(2^32 + 5)", "5"},
      {"conv.encode_int32(-1)", "-1"},
      {"conv.decode_int32(4294967295)", "-1"},
      {"conv.encode_sint32(-1)", "1"},
      {"conv.encode_sint32(2147483647)", "4294967294"},
      {"conv.decode_sint32(4294967295)", "-2147483648"},
      {"conv.encode_sint64(-123)", "245"},
      {"conv.decode_sint64(246)", "123"},
      {"conv.decode_sint64('#18446744073709551615') == -2^63", "true"},
      {"conv.encode_float(1.5)", "1069547520"},
      {"conv.decode_float(1069547520)", "1.5"},
      {"conv.encode_double(1) == 0x3FF0000000000000", "true"},
      {"conv.decode_double('#4607182418800017408')", "1"},
      {"conv.encode_sint32('-#5')", "9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lua.Run(std::string("got = tostring(") + c.call + ")"), "") << c.call;
    EXPECT_EQ(lua.GetString("got"), c.want) << c.call;
  }
  // As text, the int32 -1 shows as its 64-bit sign extension, though it reads -1 as a number. For
  // the hex case, -2^32 zig-zags to 2^33 - 1, which is 0x1FFFFFFFF.
  RunCases({
      R"(pb.option("int64_as_string") assert(conv.encode_int32(-1) == "#18446744073709551615"))",
      R"(pb.option("int64_as_hexstring") assert(conv.encode_sint64("#-0x100000000") == "#0x1FFFFFFFF"))",
  });
  ErrorCases({
      {"conv.encode_sint64(true)", "number/string expected, got boolean"},
      {"conv.encode_int32('@1')", "integer format error: '@1'"},
      {"conv.encode_int32(0.5)", "number has no integer representation"},
  });
}

TEST_F(PbWireAccessTest, TypefmtNamesFormatsBothWays) {
  // The way back from a name is not checked for "enum", which shares the varint letter "v". An
  // unknown name gives "!", the same answer as "gstart", so "!" alone does not tell the two apart.
  RunCases({
      R"(for c, name in pairs({ v = "enum", i = "int32", I = "int64", u = "uint32", U = "uint64", j = "sint32",
                               J = "sint64", x = "fixed32", X = "fixed64", y = "sfixed32", Y = "sfixed64",
                               f = "float", F = "double", b = "bool", t = "string", s = "bytes", S = "message",
                               g = "group" }) do
           assert(pb.typefmt(c) == name, c) assert(pb.typefmt(name) == c or name == "enum", name)
         end)",
      R"(assert(pb.typefmt("varint") == "v" and pb.typefmt("64bit") == "q" and pb.typefmt("32bit") == "d"))",
      R"(assert(pb.typefmt("gstart") == "!" and pb.typefmt("nothing") == "!"))",
  });
}

}  // namespace
}  // namespace tabla::testing
