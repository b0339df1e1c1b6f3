// Bytes and descriptor sets from outside: whatever they hold, pb answers with an error, never a crash,
// an overread or a hang.
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "support/pb_fixture.h"

namespace tabla::testing {
namespace {

using google::protobuf::FieldDescriptorProto;
using google::protobuf::FileDescriptorProto;
using google::protobuf::FileDescriptorSet;

// Adds two helpers to the fixture: one turns a decode into its error text, the other builds deep
// messages byte by byte, without pb's encoder and its own nesting limit.
class PbMalformedTest : public PbFixture {
 protected:
  // The error of decoding `bytes` as `type`, or "" when it decodes.
  std::string DecodeError(const std::string& type, const std::string& bytes) {
    // The bytes travel as a Lua global and not inside the script text, where quotes, backslashes
    // or zero bytes would change its meaning.
    lua.SetString("bytes", bytes);
    return lua.Run("pb.decode('" + type + "', bytes)");
  }

  // Node messages nested `depth` deep, the innermost holding value 1.
  static std::string NestedNodes(int depth) {
    // Base-128 varint, lowest seven bits first, with 0x80 set on each byte that has another after
    // it. For example, 300 becomes AC 02.
    auto varint = [](size_t n) {
      std::string out;
      for (; n >= 0x80; n >>= 7) out += static_cast<char>((n & 0x7F) | 0x80);
      return out + static_cast<char>(n);
    };
    // The innermost message is the two bytes 10 01, hence the starting 2.
    std::vector<size_t> sizes{2};  // sizes[i]: the message i levels above the innermost
    // A level adds one tag byte and the length prefix to what it holds: 2, 4, 6 and so on up to
    // 126 and 128. From 128 the prefix takes two bytes, so the next size is 131.
    for (int i = 0; i < depth; ++i) sizes.push_back(1 + varint(sizes.back()).size() + sizes.back());
    std::string bytes;
    // Headers are written from the outermost inwards, each with the size of the message it opens.
    // With depth 2 the result is 0A 04 0A 02 10 01. Knowing the sizes beforehand lets the string
    // grow by appending only, which matters at 100000 levels.
    for (int level = depth; level > 0; --level)
      bytes += "\x0a" + varint(sizes[static_cast<size_t>(level - 1)]);
    return bytes + "\x10\x01";
  }
};

// A tag is the field number times 8 plus the wire type. So 0x15 is field 2 as 32 bits, which hp
// does not accept, 0x0f has wire type 7, which does not exist, and 0x63 opens group 12, which 0x6c
// (end of group 13) cannot close. With "\x0a\x05" and "ab" the content starts at offset 3 and has
// 2 of its 5 bytes.
TEST_F(PbMalformedTest, BrokenBytesNameTheFault) {
  using namespace std::string_literals;
  struct Case {
    const char* type;
    // The s suffix keeps zero bytes, which would end a plain C string. Some literals are split in
    // two because a hex escape takes in all hex digits after it, so "\x05ab" would not be 05
    // followed by two letters.
    std::string bytes;
    // A part of the expected message; the loop searches for it and does not compare the whole
    // text.
    const char* error;
  };
  // Offsets are 1-based, of the value that could not be read.
  const Case cases[] = {
      {"game.Player", "\x10\xff"s, "invalid varint value at offset 2"},
      {"game.Player", "\x10"s + std::string(11, '\xff') + "\x01"s, "invalid varint value at offset 2"},
      {"game.Player", "\x3d\x01\x02"s, "invalid fixed32 value at offset 2"},
      {"game.Player", "\x41\x01\x02\x03\x04\x05\x06\x07"s, "invalid fixed64 value at offset 2"},
      {"game.Player",
       "\x0a\x05"
       "ab"s,
       "unfinished bytes (len 5 at offset 3)"},
      {"game.Player", "\x0a\xff"s, "invalid bytes length: 0 (at offset 2)"},
      {"game.Player", "\x0a\xff\xff\xff\xff\x0f"s, "unfinished bytes (len 4294967295 at offset 7)"},
      {"game.Player", "\x15\0\0\0\0"s,
       "type mismatch for field 'hp' at offset 2, varint expected for type int32, got 32bit"},
      {"game.Player", "\x0a\x01x\x10"s, "invalid varint value at offset 5"},
      {"game.Player", "\x98\x01\x01"s,
       "type mismatch for repeated field 'stats' at offset 3, bytes expected for type message, got varint"},
      {"game.Player", "\x82\x01\x01"s, "unfinished bytes (len 1 at offset 4)"},
      {"game.Player", "\x00"s, "invalid field tag at offset 1"},
      {"game.Player", "\x0f"s, "invalid field tag at offset 1"},
      {"game.Player", "\x80"s, "invalid field tag at offset 1"},
      {"game.Player", "\x0c"s, "unexpected end of group at offset 1"},
      {"game.Player", "\xa3\x06\x08\x01"s, "malformed unknown field 100 at offset 3"},
      {"game.Player", "\xa2\x06\x05"s, "malformed unknown field 100 at offset 3"},
      {"game.Player", "\x82\x01\x02\x08\xff"s, "invalid varint value at offset 5"},
      {"game.Player", "\x8a\x01\x01\xff"s, "invalid varint value at offset 4"},
      {"game.Player",
       "\x9a\x01\x03\x0a\x05"
       "a"s,
       "unfinished bytes (len 5 at offset 6)"},
      {"game.Player", "\x9a\x01\x02\x0d\x00"s,
       "type mismatch for field 'key' at offset 5, bytes expected for type string, got 32bit"},
      {"legacy.Room", "\x63\x08\x01"s, "missing end of group 12"},
      {"legacy.Room", "\x63\x08\x01\x6c"s, "unexpected end of group at offset 4"},
      {"legacy.Room", "\x62\x00"s,
       "type mismatch for field 'rules' at offset 2, gstart expected for type group, got bytes"},
  };
  for (const Case& c : cases) {
    const std::string error = DecodeError(c.type, c.bytes);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.error << "\n  got: " << error;
  }
}

// Encodings protobuf allows even though protoc would not write them.
TEST_F(PbMalformedTest, UnusualButValidBytesDecode) {
  using namespace std::string_literals;
  // Without defaults the result holds just what the bytes gave, so the wanted tables stay short
  // and exact.
  ASSERT_EQ(lua.Run("pb.option('no_default_values')"), "");
  struct Case {
    const char* type;
    std::string bytes;
    const char* want;
  };
  // The third row is a map entry with value before key and an unknown field 3 at the end, and
  // still gives k = 7. The legacy.Room row mixes a packed run (1, 2) with a single element (3),
  // which are joined in order. An hp of -1 is accepted both as 32 bits in five bytes and
  // sign-extended to ten. Of two oneof members the later one on the wire wins and the earlier is
  // dropped. The last row skips unknown group 100, with group 1 inside it, and goes on to read hp.
  const Case cases[] = {
      {"game.Player", ""s, "{}"},
      {"game.Player", "\x9a\x01\x00\xa2\x01\x00"s, "{ stats = { [''] = 0 }, cards_by_slot = { [0] = {} } }"},
      {"game.Player", "\x9a\x01\x07\x10\x07\x0a\x01k\x18\x01"s, "{ stats = { k = 7 } }"},
      {"game.Player", "\x88\x01\x05\x88\x01\x06"s, "{ history = { 5, 6 } }"},
      {"legacy.Room", "\x4a\x02\x01\x02\x48\x03"s, "{ seats = { 1, 2, 3 } }"},
      {"game.Player", "\x10\xff\xff\xff\xff\x0f"s, "{ hp = -1 }"},
      {"game.Player", "\x10\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"s, "{ hp = -1 }"},
      {"game.Player", "\x58\x02\x78\x63"s, "{ online = true, lucky = 99 }"},
      {"game.Player", "\xaa\x01\x01x\xb0\x01\x06"s, "{ table_id = 6, status = 'table_id' }"},
      {"game.Player", "\xb0\x01\x06\xaa\x01\x01x"s, "{ away_note = 'x', status = 'away_note' }"},
      {"game.Player", "\xa3\x06\x0b\x08\x01\x0c\xa4\x06\x10\x02"s, "{ hp = 2 }"},
  };
  for (const Case& c : cases) {
    lua.SetString("bytes", c.bytes);
    EXPECT_EQ(lua.Run(std::string("assert(same(pb.decode('") + c.type + "', bytes), " + c.want + "))"), "")
        << c.want;
  }
}

TEST_F(PbMalformedTest, NestingIsBoundedBothWays) {
  // 99 wrappers plus the innermost message make 100 messages, the most that decode; one more
  // wrapper is refused.
  EXPECT_EQ(DecodeError("game.Node", NestedNodes(99)), "");
  EXPECT_NE(DecodeError("game.Node", NestedNodes(100)).find("message nested too deeply"), std::string::npos);
  // Far past the limit the answer must be the same error, which shows that decoding stops at the
  // limit and does not recurse through the whole input.
  EXPECT_NE(DecodeError("game.Node", NestedNodes(100000)).find("message nested too deeply"),
            std::string::npos);
  // Unknown groups nested a million deep.
  EXPECT_NE(DecodeError("game.Card", std::string(1000000, '\x1b')).find("malformed unknown field 3"),
            std::string::npos);
  // The encoder has the same limit, 99 wrappers accepted and 100 refused, so a Node that can be
  // encoded can also be decoded.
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
  // The fixed seed makes a failing round repeatable. An edit overwrites a byte, inserts one, or
  // cuts the message after position at; since at is at least 1, bytes never becomes empty and
  // math.random(1, #bytes) keeps a valid range. Gold is given as a string because 9007199254740993
  // is 2^53 + 1, which a Lua double cannot hold.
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
      assert(ok or err:find("at offset %d+") or err:find("missing end of group"), err)
    end
  )lua"),
            "");
}

// A minimal set that loads: proto3 message cards.Chip with one int32 field, value = 1. The tests
// below change one thing in a copy of it, so an error can be traced to that change.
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

// Definitions that cannot be used are refused, and the set adds nothing.
TEST_F(PbMalformedTest, UnusableDescriptorSetsAreRefused) {
  struct Case {
    const char* what;
    // Changes the set in place. The lambdas capture nothing, which is what lets them convert to a
    // plain function pointer.
    void (*damage)(FileDescriptorSet*);
    const char* error;
  };
  const Case cases[] = {
      {"field number 0",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_number(0);
       },
       "field 'value' of '.cards.Chip' has an invalid number"},
      {"field number past the limit",
       [](FileDescriptorSet* s) {
         // 1 << 29 is 536870912, one more than the highest field number protobuf allows.
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_number(1 << 29);
       },
       "has an invalid number"},
      {"same number twice",
       [](FileDescriptorSet* s) {
         auto* m = s->mutable_file(0)->mutable_message_type(0);
         *m->add_field() = m->field(0);
         // The copy keeps number 1 and gets a new name, so only the number collides.
         m->mutable_field(1)->set_name("again");
       },
       "field number 1 of '.cards.Chip' is twice"},
      {"same name twice",
       [](FileDescriptorSet* s) {
         auto* m = s->mutable_file(0)->mutable_message_type(0);
         *m->add_field() = m->field(0);
         // The reverse of the row before: a new number, so only the name collides.
         m->mutable_field(1)->set_number(2);
       },
       "field 'value' of '.cards.Chip' is twice"},
      {"field without a type",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->clear_type();
       },
       "field 'value' of '.cards.Chip' names no type"},
      {"message field naming nothing",
       [](FileDescriptorSet* s) {
         // The type says message, but no type_name is set to say which one.
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_type(
             FieldDescriptorProto::TYPE_MESSAGE);
       },
       "names no type"},
      {"field without a name",
       [](FileDescriptorSet* s) {
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->clear_name();
       },
       "a field of '.cards.Chip' has no name"},
      {"oneof that is not there",
       [](FileDescriptorSet* s) {
         // The message declares no oneofs, so any index points past the end of the list.
         s->mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_oneof_index(3);
       },
       "names no oneof"},
      {"a loaded type defined otherwise",
       [](FileDescriptorSet* s) {
         // Package and name together make .game.Card, which the fixture's schema already defines
         // with other fields.
         s->mutable_file(0)->set_package("game");
         s->mutable_file(0)->mutable_message_type(0)->set_name("Card");
       },
       "type '.game.Card' is already defined otherwise"},
      {"a type twice in the set, otherwise",
       [](FileDescriptorSet* s) {
         auto* again = s->add_file();
         *again = s->file(0);
         // With number 5 in the second file the two definitions of Chip differ.
         again->mutable_message_type(0)->mutable_field(0)->set_number(5);
       },
       "type '.cards.Chip' is defined twice"},
      {"extension taking a field's number",
       [](FileDescriptorSet* s) {
         auto* e = s->mutable_file(0)->add_extension();
         *e = s->file(0).message_type(0).field(0);
         // The renamed extension still has number 1, so it clashes with value by number alone.
         e->set_name("other");
         e->set_extendee(".cards.Chip");
       },
       "extension 'other' clashes with field 'value' of '.cards.Chip'"},
      {"extension of nothing",
       [](FileDescriptorSet* s) {
         *s->mutable_file(0)->add_extension() = s->file(0).message_type(0).field(0);
       },
       "extension 'value' extends nothing"},
  };
  for (const Case& c : cases) {
    // A new set per row, since damage changes it. The Lua state, however, is shared by the rows.
    FileDescriptorSet set = CardSet();
    c.damage(&set);
    lua.SetString("set", set.SerializeAsString());
    // ok and err are globals so that the message can be fetched from C++ afterwards.
    EXPECT_EQ(lua.Run("ok, err = pb.load(set) assert(ok == false and type(err) == 'string')"), "") << c.what;
    EXPECT_NE(lua.GetString("err").find(c.error), std::string::npos)
        << c.what << ": " << lua.GetString("err");
    // A refused set must be all or nothing: Chip was not added, and the types loaded earlier are
    // still there.
    EXPECT_EQ(lua.Run("assert(pb.type('cards.Chip') == nil and pb.type('game.Card'))"), "") << c.what;
  }
  // Malformed bytes give the offset of the fault instead; so do messages nested past the limit.
  FileDescriptorSet deep = CardSet();
  // Nests 200 messages named N inside Chip, one within the other.
  auto* m = deep.mutable_file(0)->mutable_message_type(0);
  for (int i = 0; i < 200; ++i) {
    m = m->add_nested_type();
    m->set_name("N");
  }
  lua.SetString("deep", deep.SerializeAsString());
  // In both short inputs the value that fails starts at byte 4: a length of 3 with nothing after
  // it, and a varint whose last byte still announces another.
  EXPECT_EQ(lua.Run(R"lua(
    assert(same({ pb.load("\10\2\18\3") }, { false, 4 }))
    assert(same({ pb.load("\10\3\24\255\255") }, { false, 4 }))
    local ok, offset = pb.load(deep)
    assert(ok == false and type(offset) == "number")
  )lua"),
            "");
  // The undamaged set loads in the same Lua state, so the refusals above came from the damage and
  // left nothing behind that blocks Chip. On success the second result is the offset just past the
  // last byte.
  lua.SetString("set", CardSet().SerializeAsString());
  EXPECT_EQ(lua.Run("assert(same({ pb.load(set) }, { true, #set + 1 }) and pb.type('cards.Chip'))"), "");
}

// What protoc would refuse but does no harm loads: types named before they are loaded, missing
// imports, defaults that do not fit (they are left out).
TEST_F(PbMalformedTest, ForwardReferencesLoadAndFailOnlyWhenUsed) {
  FileDescriptorSet set = CardSet();
  auto* f = set.mutable_file(0)->mutable_message_type(0)->mutable_field(0);
  // With only a type name left, whether value is a message or an enum is unknown until
  // .cards.Later is loaded.
  f->clear_type();
  f->set_type_name(".cards.Later");
  set.mutable_file(0)->add_dependency("nowhere.proto");
  FileDescriptorSet later = CardSet();
  later.mutable_file(0)->set_name("later.proto");
  later.mutable_file(0)->mutable_message_type(0)->set_name("Later");
  // Explicit defaults belong to proto2, so the syntax changes along with the default "ten", which
  // is no int32.
  later.mutable_file(0)->set_syntax("proto2");
  later.mutable_file(0)->mutable_message_type(0)->mutable_field(0)->set_default_value("ten");
  lua.SetString("set", set.SerializeAsString());
  lua.SetString("later", later.SerializeAsString());
  // An unresolved type is an error only when a value of the field is written or read, so encoding
  // an empty Chip works. Loading the second set completes the first without loading it again. The
  // empty defaults table at the end shows that "ten" was dropped.
  EXPECT_EQ(lua.Run(R"lua(
    assert(pb.load(set))
    assert(pb.encode("cards.Chip", {}) == "")
    local ok, err = pcall(pb.encode, "cards.Chip", { value = {} })
    assert(not ok and err:find("type '.cards.Later' of field 'value' does not exists", 1, true), err)
    ok, err = pcall(pb.decode, "cards.Chip", "\10\0")
    assert(not ok and err:find("does not exists", 1, true), err)
    assert(pb.load(later))
    assert(same(pb.decode("cards.Chip", pb.encode("cards.Chip", { value = { value = 3 } })), { value = { value = 3 } }))
    assert(same(plain(pb.defaults("cards.Later")), {}))
  )lua"),
            "");
}

// A hand-made map with a float key: a NaN key cannot be a table key, and is an error, not a Lua fault.
TEST_F(PbMalformedTest, MapKeysATableCannotHoldAreRefused) {
  FileDescriptorSet set = CardSet();
  auto* chip = set.mutable_file(0)->mutable_message_type(0);
  auto* entry = chip->add_nested_type();
  entry->set_name("FEntry");
  // This option is what makes a repeated field of this message a map and not an array of entries.
  entry->mutable_options()->set_map_entry(true);
  for (int n = 1; n <= 2; ++n) {
    FieldDescriptorProto* f = entry->add_field();
    f->set_name(n == 1 ? "key" : "value");
    f->set_number(n);
    // protoc does not accept floating-point map keys, so the descriptor has to be put together by
    // hand.
    f->set_type(n == 1 ? FieldDescriptorProto::TYPE_DOUBLE : FieldDescriptorProto::TYPE_INT32);
    f->set_label(FieldDescriptorProto::LABEL_OPTIONAL);
  }
  FieldDescriptorProto* m = chip->add_field();
  m->set_name("m");
  m->set_number(2);
  m->set_type(FieldDescriptorProto::TYPE_MESSAGE);
  m->set_type_name(".cards.Chip.FEntry");
  m->set_label(FieldDescriptorProto::LABEL_REPEATED);
  lua.SetString("set", set.SerializeAsString());
  // The entry is 11 bytes: tag 9 with an 8-byte double, then tag 16 with value 1. Little-endian,
  // the ending 248 63 gives 1.5, an ordinary key, and 248 127 gives NaN, which Lua refuses as a
  // table index.
  EXPECT_EQ(lua.Run(R"lua(
    assert(pb.load(set))
    assert(pb.decode("cards.Chip", "\18\11\9\0\0\0\0\0\0\248\63\16\1").m[1.5] == 1)
    local ok, err = pcall(pb.decode, "cards.Chip", "\18\11\9\0\0\0\0\0\0\248\127\16\1")
    assert(not ok and err:find("map entry '.cards.Chip.FEntry' has an unusable key", 1, true), err)
  )lua"),
            "");
}

TEST_F(PbMalformedTest, DamagedDescriptorSetsLoadOrFail) {
  ::testing::internal::CaptureStderr();
  // pb.clear runs before each damaged load, since types from an earlier round could otherwise
  // clash with this one's. The damage may hit names or types and still leave a set that loads, so
  // the decode that follows runs under pcall and may end either way; it is there to use the
  // damaged definitions.
  EXPECT_EQ(lua.Run(R"lua(
    for _, garbage in ipairs({ "\255\255\255", "\10\5abc", schema:sub(1, math.floor(#schema / 2)) }) do
      local ok, err = pb.load(garbage)
      assert(ok == false and type(err) == "number")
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
      assert(ok == true or (ok == false and (type(err) == "string" or type(err) == "number")))
      if ok then pcall(pb.decode, "game.Player", "\10\2hi") end
    end
  )lua"),
            "");
  // Faults are reported through return values only, with nothing printed to stderr on the way.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tabla::testing
