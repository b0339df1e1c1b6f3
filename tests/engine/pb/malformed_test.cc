// Bytes and descriptor sets from outside: whatever they hold, pb answers with an error, never a crash,
// an overread or a hang, and libprotobuf prints nothing.
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "support/pb_fixture.h"

namespace tabla::testing {
namespace {

using google::protobuf::FieldDescriptorProto;
using google::protobuf::FileDescriptorProto;
using google::protobuf::FileDescriptorSet;

class PbMalformedTest : public PbFixture {
 protected:
  // The error of decoding `bytes` as `type`, or "" when it decodes.
  std::string DecodeError(const std::string& type, const std::string& bytes) {
    lua.SetString("bytes", bytes);
    return lua.Run("pb.decode('" + type + "', bytes)");
  }

  // Node messages nested `depth` deep, the innermost holding value 1.
  static std::string NestedNodes(int depth) {
    auto varint = [](size_t n) {
      std::string out;
      for (; n >= 0x80; n >>= 7) out += static_cast<char>((n & 0x7F) | 0x80);
      return out + static_cast<char>(n);
    };
    std::vector<size_t> sizes{2};  // sizes[i]: the message i levels above the innermost
    for (int i = 0; i < depth; ++i) sizes.push_back(1 + varint(sizes.back()).size() + sizes.back());
    std::string bytes;
    for (int level = depth; level > 0; --level)
      bytes += "\x0a" + varint(sizes[static_cast<size_t>(level - 1)]);
    return bytes + "\x10\x01";
  }
};

TEST_F(PbMalformedTest, BrokenBytesNameTheFault) {
  using namespace std::string_literals;
  struct Case {
    const char* type;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"game.Player", "\x10\xff"s, "bad data for 'game.Player': truncated value of field 'hp'"},
      {"game.Player", "\x10"s + std::string(11, '\xff') + "\x01"s, "overlong varint of field 'hp'"},
      {"game.Player", "\x3d\x01\x02"s, "truncated value of field 'f32'"},
      {"game.Player", "\x41\x01\x02\x03\x04\x05\x06\x07"s, "truncated value of field 'f64'"},
      {"game.Player",
       "\x0a\x05"
       "ab"s,
       "length of field 'name' past the end"},
      {"game.Player", "\x0a\xff"s, "truncated length of field 'name'"},
      {"game.Player", "\x0a\xff\xff\xff\xff\x0f"s, "length of field 'name' past the end"},
      {"game.Player", "\x15\0\0\0\0"s, "wrong wire type 5 for field 'hp'"},
      {"game.Player", "\x0a\x01x\x10"s, "truncated value of field 'hp'"},
      {"game.Player", "\x98\x01\x01"s, "wrong wire type 0 for field 'stats'"},
      {"game.Player", "\x82\x01\x01"s, "length of field 'hand' past the end"},
      {"game.Player", "\x00"s, "invalid tag"},
      {"game.Player", "\x0f"s, "invalid tag"},
      {"game.Player", "\x80"s, "invalid tag"},
      {"game.Player", "\x0c"s, "unexpected end of group"},
      {"game.Player", "\xa3\x06\x08\x01"s, "malformed unknown field 100"},
      {"game.Player", "\xa2\x06\x05"s, "malformed unknown field 100"},
      {"game.Player", "\x82\x01\x02\x08\xff"s, "bad data for 'game.Card': truncated value of field 'suit'"},
      {"game.Player", "\x8a\x01\x01\xff"s, "bad data for 'game.Player': truncated value of field 'history'"},
      {"game.Player",
       "\x9a\x01\x03\x0a\x05"
       "a"s,
       "bad data for 'game.Player.StatsEntry': length of field 'key' past the end"},
      {"game.Player", "\x9a\x01\x02\x0d\x00"s, "wrong wire type 5 for field 'key'"},
      {"legacy.Room", "\x63\x08\x01"s, "bad data for 'legacy.Room.Rules': missing end of group"},
      {"legacy.Room", "\x63\x08\x01\x6c"s, "bad data for 'legacy.Room.Rules': unexpected end of group"},
      {"legacy.Room", "\x62\x00"s, "wrong wire type 2 for field 'rules'"},
  };
  for (const Case& c : cases) {
    const std::string error = DecodeError(c.type, c.bytes);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.error << "\n  got: " << error;
  }
}

// Encodings protobuf allows even though protoc would not write them.
TEST_F(PbMalformedTest, UnusualButValidBytesDecode) {
  using namespace std::string_literals;
  struct Case {
    const char* type;
    std::string bytes;
    const char* want;
  };
  const Case cases[] = {
      {"game.Player", ""s, "{}"},
      {"game.Player", "\x9a\x01\x00\xa2\x01\x00"s, "{ stats = { [''] = 0 }, cards_by_slot = { [0] = {} } }"},
      {"game.Player", "\x9a\x01\x07\x10\x07\x0a\x01k\x18\x01"s, "{ stats = { k = 7 } }"},
      {"game.Player", "\x88\x01\x05\x88\x01\x06"s, "{ history = { 5, 6 } }"},
      {"legacy.Room", "\x4a\x02\x01\x02\x48\x03"s, "{ seats = { 1, 2, 3 } }"},
      {"game.Player", "\x10\xff\xff\xff\xff\x0f"s, "{ hp = -1 }"},
      {"game.Player", "\x10\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"s, "{ hp = -1 }"},
      {"game.Player", "\x58\x02\x78\x63"s, "{ online = true, lucky = 99 }"},
      {"game.Player", "\xaa\x01\x01x\xb0\x01\x06"s, "{ table_id = 6 }"},
      {"game.Player", "\xb0\x01\x06\xaa\x01\x01x"s, "{ away_note = 'x' }"},
      {"game.Player", "\xa3\x06\x0b\x08\x01\x0c\xa4\x06\x10\x02"s, "{ hp = 2 }"},
  };
  for (const Case& c : cases) {
    lua.SetString("bytes", c.bytes);
    EXPECT_EQ(lua.Run(std::string("assert(same(pb.decode('") + c.type + "', bytes), " + c.want + "))"), "")
        << c.want;
  }
}

TEST_F(PbMalformedTest, NestingIsBoundedBothWays) {
  EXPECT_EQ(DecodeError("game.Node", NestedNodes(99)), "");
  EXPECT_NE(DecodeError("game.Node", NestedNodes(100)).find("message nested too deeply"), std::string::npos);
  EXPECT_NE(DecodeError("game.Node", NestedNodes(100000)).find("message nested too deeply"),
            std::string::npos);
  // Unknown groups nested a million deep.
  EXPECT_NE(DecodeError("game.Card", std::string(1000000, '\x1b')).find("malformed unknown field 3"),
            std::string::npos);
  EXPECT_EQ(lua.Run(R"lua(
    local function nest(n) local t = { value = 1 } for _ = 1, n do t = { child = t } end return t end
    assert(pcall(pb.encode, "game.Node", nest(99)))
    local ok, err = pcall(pb.encode, "game.Node", nest(100))
    assert(not ok and err:find("tables nested too deeply"), err)
  )lua"),
            "");
}

// Random damage to a rich message: every outcome is a table or a "bad data" error.
TEST_F(PbMalformedTest, DamagedBytesGiveTablesOrDataErrors) {
  EXPECT_EQ(lua.Run(R"lua(
    local good = pb.encode("game.Player", {
      name = "hero", hp = -7, gold = "-9007199254740993", f32 = 7, f64 = 1, ratio = 1.5, score = 2,
      avatar = "\0\255", lucky = "CLUBS", hand = { { suit = 1, rank = 2 }, {} }, history = { 1, 2, 300 },
      tags = { "a", "b" }, stats = { a = 1 }, cards_by_slot = { [3] = { rank = 4 } }, last_card = {},
      suits = { 1, 2 }, deltas = { -1, 1 },
    })
    math.randomseed(7)
    for round = 1, 3000 do
      local bytes = good
      local edits = math.random(1, 4)
      for _ = 1, edits do
        local at = math.random(1, #bytes)
        local kind = math.random(1, 3)
        local byte = string.char(math.random(0, 255))
        if kind == 1 then bytes = bytes:sub(1, at - 1) .. byte .. bytes:sub(at + 1)
        elseif kind == 2 then bytes = bytes:sub(1, at - 1) .. byte .. bytes:sub(at)
        else bytes = bytes:sub(1, at) end
      end
      local ok, err = pcall(pb.decode, "game.Player", bytes)
      assert(ok or err:find("^bad data for '"), err)
    end
  )lua"),
            "");
}

FileDescriptorSet CardSet() {
  FileDescriptorSet set;
  FileDescriptorProto* file = set.add_file();
  file->set_name("cards.proto");
  file->set_package("cards");
  file->set_syntax("proto3");
  auto* message = file->add_message_type();
  message->set_name("Chip");
  FieldDescriptorProto* field = message->add_field();
  field->set_name("value");
  field->set_number(1);
  field->set_type(FieldDescriptorProto::TYPE_INT32);
  field->set_label(FieldDescriptorProto::LABEL_OPTIONAL);
  return set;
}

TEST_F(PbMalformedTest, BrokenDescriptorSetsAreRefusedQuietly) {
  struct Case {
    const char* what;
    void (*damage)(FileDescriptorSet*);
    const char* error;
  };
  const Case cases[] = {
      {"unknown field type",
       [](FileDescriptorSet* s) {
         auto* f = s->mutable_file(0)->mutable_message_type(0)->mutable_field(0);
         f->clear_type();
         f->set_type_name(".cards.Nope");
       },
       "cards.Nope"},
      {"field number 0",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_number(0);
       },
       "cards.Chip.value"},
      {"same number twice",
       [](FileDescriptorSet* s) {
         auto* m = s->mutable_file(0)->mutable_message_type(0);
         *m->add_field() = m->field(0);
         m->mutable_field(1)->set_name("again");
       },
       "cards.Chip.again"},
      {"name of a loaded type",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->set_package("game");
         s->mutable_file(0)->mutable_message_type(0)->set_name("Card");
       },
       "game.Card"},
      {"bad default",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->set_syntax("proto2");
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_default_value("ten");
       },
       "cards.Chip.value"},
      {"missing import", [](FileDescriptorSet* s) { s->mutable_file(0)->add_dependency("nowhere.proto"); },
       "nowhere.proto"},
      {"imports itself", [](FileDescriptorSet* s) { s->mutable_file(0)->add_dependency("cards.proto"); },
       "cards.proto"},
      {"imports 100 deep",
       [](FileDescriptorSet* s) {
         for (int i = 0; i < 100; ++i) {
           auto* f = s->add_file();
           f->set_name("chain" + std::to_string(i) + ".proto");
           if (i < 99) f->add_dependency("chain" + std::to_string(i + 1) + ".proto");
         }
         s->mutable_file(0)->add_dependency("chain0.proto");
       },
       "imports nested too deeply"},
      {"messages 200 deep",
       [](FileDescriptorSet* s) {
         auto* m = s->mutable_file(0)->mutable_message_type(0);
         for (int i = 0; i < 200; ++i) {
           m = m->add_nested_type();
           m->set_name("N");
         }
       },
       "invalid descriptor set"},
  };
  for (const Case& c : cases) {
    FileDescriptorSet set = CardSet();
    c.damage(&set);
    lua.SetString("set", set.SerializeAsString());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lua.Run("ok, err = pb.load(set) assert(ok == false and type(err) == 'string')"), "") << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_NE(lua.GetString("err").find(c.error), std::string::npos)
        << c.what << ": " << lua.GetString("err");
    EXPECT_EQ(lua.Run("assert(pb.type('cards.Chip') == nil and pb.type('game.Card'))"), "") << c.what;
  }
  lua.SetString("set", CardSet().SerializeAsString());
  EXPECT_EQ(lua.Run("assert(pb.load(set) and pb.type('cards.Chip'))"), "");
}

TEST_F(PbMalformedTest, DamagedDescriptorSetsLoadOrFail) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lua.Run(R"lua(
    for _, garbage in ipairs({ "\255\255\255", "\10\5abc", schema:sub(1, math.floor(#schema / 2)) }) do
      local ok, err = pb.load(garbage)
      assert(ok == false and type(err) == "string")
    end
    math.randomseed(11)
    for round = 1, 300 do
      local bytes = schema
      for _ = 1, math.random(1, 3) do
        local at = math.random(1, #bytes)
        bytes = bytes:sub(1, at - 1) .. string.char(math.random(0, 255)) .. bytes:sub(at + 1)
      end
      pb.clear()
      local ok, err = pb.load(bytes)
      assert(ok == true or (ok == false and type(err) == "string"))
      if ok then pcall(pb.decode, "game.Player", "\10\2hi") end
    end
  )lua"),
            "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tabla::testing
