// The query and schema functions of pb, and the checks encode makes on values.
#include <gtest/gtest.h>

#include "support/pb_fixture.h"

namespace tabla::testing {
namespace {

using PbApiTest = PbFixture;

// Each case is a chunk that fails through assert or error.
void RunCases(PbLua& lua, std::initializer_list<const char*> cases) {
  // Run hands a raised error back as text, so a failing chunk is reported together with its code
  // and the remaining ones still run. All chunks share one Lua state: an option set or a type
  // cleared in one is still in effect in the next.
  for (const char* code : cases) EXPECT_EQ(lua.Run(code), "") << code;
}

TEST_F(PbApiTest, TypeAndTypesDescribeMessagesAndEnums) {
  // Names are accepted with or without the leading dot and are returned with it, but the package
  // is required: "Player" alone is not found. The select check makes sure that an unknown type
  // gives a single nil and not three.
  RunCases(lua,
           {
               R"(assert(same({pb.type("game.Player")}, {".game.Player", "Player", "message"})))",
               R"(assert(same({pb.type(".game.Suit")}, {".game.Suit", "Suit", "enum"})))",
               R"(assert(same({pb.type("game.Player.StatsEntry")},
                                   {".game.Player.StatsEntry", "StatsEntry", "message"})))",
               R"(assert(same({pb.type("legacy.Room.Rules")}, {".legacy.Room.Rules", "Rules", "message"})))",
               R"(assert(pb.type("game.Nope") == nil and select("#", pb.type("game.Nope")) == 1))",
               R"(assert(pb.type("Player") == nil))",
           });
  // The comparison goes by position, so the order counts too: nested types follow their parent,
  // and a file's enum comes after its messages. The Entry types are the ones protoc generates for
  // map fields.
  EXPECT_EQ(lua.Run(R"lua(
    local seen = {}
    for name, basename, kind in pb.types() do seen[#seen + 1] = name .. " " .. basename .. " " .. kind end
    assert(same(seen, {
      ".game.Card Card message", ".game.Player Player message",
      ".game.Player.StatsEntry StatsEntry message", ".game.Player.CardsBySlotEntry CardsBySlotEntry message",
      ".game.Node Node message", ".game.Suit Suit enum",
      ".legacy.Room Room message", ".legacy.Room.Rules Rules message", ".legacy.Lite Lite message",
    }))
  )lua"),
            "");
}

// pb.field returns name, number, type, default and label, and the third value is a full type name
// for messages and enums. The label tells packed from plain repeated fields: proto3 packs repeated
// numbers unless told otherwise, strings cannot be packed, and in the proto2 Room the two seats
// fields differ in just this. A field can also be looked up by its number, as with 26 for seat.
// The bytes default contains a zero byte, so it has to be carried with its length.
TEST_F(PbApiTest, FieldDescribesNameNumberTypeDefaultAndLabel) {
  RunCases(
      lua,
      {
          R"(assert(same({pb.field("game.Player", "hp")}, {"hp", 2, "int32", nil, "optional"})))",
          R"(assert(same({pb.field("game.Player", "history")}, {"history", 17, "int32", nil, "packed"})))",
          R"(assert(same({pb.field("game.Player", "tags")}, {"tags", 18, "string", nil, "repeated"})))",
          R"(assert(same({pb.field("game.Player", "hand")}, {"hand", 16, ".game.Card", nil, "repeated"})))",
          R"(assert(same({pb.field(".game.Player", "stats")},
                                   {"stats", 19, ".game.Player.StatsEntry", nil, "repeated"})))",
          R"(assert(same({pb.field("game.Player", 26)}, {"seat", 26, "int32", nil, "optional"})))",
          R"(assert(same({pb.field("legacy.Room", "id")}, {"id", 1, "int32", nil, "required"})))",
          R"(assert(same({pb.field("legacy.Room", "title")}, {"title", 2, "string", "lobby", "optional"})))",
          R"(assert(same({pb.field("legacy.Room", "trump")}, {"trump", 4, ".game.Suit", "SPADES", "optional"})))",
          R"(assert(same({pb.field("legacy.Room", "pot")}, {"pot", 7, "int64", -9000000000, "optional"})))",
          R"(assert(same({pb.field("legacy.Room", "seed")}, {"seed", 8, "bytes", "\1\0\255", "optional"})))",
          R"(assert(same({pb.field("legacy.Room", "seats")}, {"seats", 9, "int32", nil, "repeated"})))",
          R"(assert(same({pb.field("legacy.Room", "packed_seats")},
                                   {"packed_seats", 10, "int32", nil, "packed"})))",
          R"(assert(same({pb.field("legacy.Room", "rules")}, {"rules", 12, ".legacy.Room.Rules", nil, "optional"})))",
          R"(assert(pb.field("game.Player", "nope") == nil and pb.field("game.Nope", "hp") == nil))",
      });
  // Iterating gives the same five values as pb.field. For an unknown type the iterator must yield
  // nothing, so the error in the second loop's body is not reached.
  EXPECT_EQ(lua.Run(R"lua(
    local seen = {}
    for name, number, type, default, label in pb.fields("game.Card") do
      seen[#seen + 1] = { name, number, type, default, label }
    end
    assert(same(seen, { { "suit", 1, ".game.Suit", nil, "optional" }, { "rank", 2, "int32", nil, "optional" } }))
    for _ in pb.fields("game.Nope") do error("fields of an unknown type") end
  )lua"),
            "");
}

TEST_F(PbApiTest, EnumMapsNamesAndNumbersBothWays) {
  // The type of the key picks the direction: a name gives the number, a number gives the name.
  // Unknown names and numbers, a fraction, an unknown type and a message type all give nil without
  // raising an error.
  RunCases(lua, {
                    R"(assert(pb.enum("game.Suit", "SPADES") == 2))",
                    R"(assert(pb.enum(".game.Suit", 4) == "CLUBS"))",
                    R"(assert(pb.enum("game.Suit", 99) == nil and pb.enum("game.Suit", 1.5) == nil))",
                    R"(assert(pb.enum("game.Suit", "NOPE") == nil))",
                    R"(assert(pb.enum("game.Nope", 1) == nil and pb.enum("game.Card", 1) == nil))",
                });
}

TEST_F(PbApiTest, DefaultsTablesFollowTheSchemaAndCanBeReplaced) {
  // A defaults table is its own __index, so it can serve directly as a metatable that supplies
  // missing fields. The last chunk switches enums to numbers and back again, because the option
  // would otherwise stay on and change the suit names expected below.
  RunCases(
      lua,
      {
          R"(assert(same(plain(pb.defaults("game.Card")), { suit = "SUIT_NONE", rank = 0 })))",
          // proto2: the defaults written in the schema only.
          R"(assert(same(plain(pb.defaults("legacy.Room")),
                                   { title = "lobby", max_players = 4, trump = "SPADES", open = true,
                                     stake = 0.5, pot = -9000000000, seed = "\1\0\255" })))",
          R"(local d = pb.defaults("game.Card") assert(d.__index == d))",
          R"(assert(not pcall(pb.defaults, "game.Nope")))",
          // A oneof member, a proto3 optional, messages and repeated fields have no default.
          R"(local d = pb.defaults("game.Player")
                       assert(d.hp == 0 and d.name == "" and d.online == false and d.lucky == "SUIT_NONE")
                       assert(d.table_id == nil and d.seat == nil and d.best == nil and d.hand == nil))",
          R"(pb.option("enum_as_value") assert(pb.defaults("game.Card").suit == 0) pb.option("enum_as_name"))",
      });
  // Passing a table replaces the schema's defaults for that type. rank comes from the replacement
  // because the message does not contain it, suit comes from the bytes, and joker is copied
  // although the schema has no such field. Passing nil brings the schema's own defaults back, and
  // with no_default_values an empty message decodes to an empty table.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("use_default_values")
    local own = { rank = 10, joker = true }
    assert(pb.defaults("game.Card", own) == nil and pb.defaults("game.Card") == own)
    assert(same(pb.decode("game.Card", pb.encode("game.Card", { suit = "HEARTS" })),
                { suit = "HEARTS", rank = 10, joker = true }))
    pb.defaults("game.Card", nil)
    assert(same(pb.decode("game.Card", ""), { suit = "SUIT_NONE", rank = 0 }))
    pb.option("no_default_values")
    assert(same(pb.decode("game.Card", ""), {}))
  )lua"),
            "");
}

TEST_F(PbApiTest, LoadAddsToTheSchemaAllOrNothing) {
  TempDir dir;
  WriteFile(dir / "extra.proto", "syntax = \"proto3\"; package extra; message Chip { int32 value = 1; }");
  // Defines game.Card a second time with different fields, which conflicts with the schema the
  // fixture has loaded.
  WriteFile(dir / "clash.proto", "syntax = \"proto3\"; package game; message Card { int32 x = 1; }");
  Protoc extra(dir.path(), {"extra.proto"});
  // Holds one file that could be loaded and one that conflicts. extra.Chip must be absent after
  // the failed load, which shows that a set is taken as a whole or not at all.
  Protoc both(dir.path(), {"extra.proto", "clash.proto"});
  lua.SetString("extra", extra.DescriptorSet());
  lua.SetString("both", both.DescriptorSet());
  lua.SetString("path", protoc_->DescriptorSetPath().string());
  lua.SetString("missing", (dir / "missing.pb").string());
  // legacy.proto alone, without the game.proto it imports.
  ASSERT_EQ(RunCommand("protoc --descriptor_set_out=" + (dir / "legacy.pb").string() + " -I " +
                       PbFixtureDir().string() + " legacy.proto"),
            0);
  // This set refers to game.Suit without containing it, so loading it shows that type references
  // are resolved when a field is used and not at load time.
  lua.SetString("legacy_only", ReadFile(dir / "legacy.pb"));
  // After the clear, encoding only id works with legacy.proto alone: the tag byte is field 1 times
  // 8, followed by the value 1. Setting trump needs game.Suit and fails until the full schema is
  // loaded on top; then the value 1 comes back as HEARTS.
  EXPECT_EQ(lua.Run(R"lua(
    assert(pb.load(schema))                      -- the same files again
    assert(pb.loadfile(path))
    local ok, err = pb.load(both)
    assert(ok == false and err:find("game.Card", 1, true), err)
    assert(pb.type("extra.Chip") == nil)         -- nothing of a failed set stays
    ok, err = pb.load(extra)
    assert(ok and pb.type("extra.Chip"), err)
    ok, err = pb.loadfile(missing)
    assert(ok == false and err:find("cannot read", 1, true), err)
    -- Files may come in any order: a field names its type, which must be loaded when it is used.
    pb.clear()
    assert(pb.load(legacy_only))
    assert(pb.encode("legacy.Room", { id = 1 }) == "\8\1")
    ok, err = pcall(pb.encode, "legacy.Room", { id = 1, trump = "SPADES" })
    assert(not ok and err:find("type '.game.Suit' of field 'trump' does not exists", 1, true), err)
    assert(pb.load(schema) and pb.decode("legacy.Room", pb.encode("legacy.Room", { id = 1, trump = 1 })).trump == "HEARTS")
  )lua"),
            "");
}

TEST_F(PbApiTest, ClearForgetsOneTypeOrEverything) {
  // Clearing one type leaves the types that refer to it in place. best is a game.Card, so encoding
  // the player writes just hp: the tag 2 * 8 = 16 and the value 3. The decode input carries a best
  // entry of two bytes, which is skipped. Loading the same schema again restores what was cleared,
  // and clearing without a name empties everything, so the types iterator ends at its first call.
  EXPECT_EQ(lua.Run(R"lua(
    pb.clear("game.Card")
    assert(pb.type("game.Card") == nil and pb.type("game.Player"))
    assert(not pcall(pb.encode, "game.Card", {}))
    for name in pb.types() do assert(name ~= ".game.Card") end
    -- Fields of the cleared type are skipped both ways, as unknown fields are.
    local bytes = pb.encode("game.Player", { best = { rank = 2 }, hp = 3 })
    assert(bytes == "\16\3")
    assert(pb.decode("game.Player", "\194\1\2\16\2").best == nil)
    pb.clear(".game.Suit")
    assert(pb.enum("game.Suit", 1) == nil)
    assert(pb.load(schema) and pb.type("game.Card") and pb.enum("game.Suit", 1) == "HEARTS")
    pb.clear()
    assert(pb.type("game.Player") == nil and pb.types()() == nil)
    local ok, err = pcall(pb.decode, "game.Player", "")
    assert(not ok and err:find("type 'game.Player' does not exists", 1, true), err)
    assert(pb.load(schema) and pb.decode("game.Card", "\8\2").suit == "SPADES")
  )lua"),
            "");
}

TEST_F(PbApiTest, EachLuaStateHasItsOwnSchemaSharedByItsModuleTables) {
  // A second Lua state in the same process starts without any schema, although the fixture's state
  // has one loaded.
  PbLua other;
  EXPECT_EQ(other.Run("assert(pb.type('game.Player') == nil)"), "");
  // Removing the package.loaded entry makes require build a new module table. The schema belongs
  // to the Lua state and not to that table, so a type cleared through one table is gone in the
  // other as well.
  EXPECT_EQ(lua.Run(R"lua(
    package.loaded.pb = nil
    local again = require "pb"
    assert(again ~= pb and again.type("game.Player"))
    again.clear("game.Card")
    assert(pb.type("game.Card") == nil)
  )lua"),
            "");
}

TEST_F(PbApiTest, OptionsRejectUnknownNames) {
  // The name is refused with an argument error, not ignored, so a misspelt option does not go
  // unnoticed.
  const std::string error = lua.Run(R"(pb.option("int64_as_cdata"))");
  EXPECT_NE(error.find("bad argument #1 to 'option' (invalid option 'int64_as_cdata')"), std::string::npos)
      << error;
}

TEST_F(PbApiTest, DecodeMergesIntoTheGivenTable) {
  // Scalars are overwritten (hp 1 becomes 2), repeated fields are appended to, and submessages are
  // merged field by field, so best keeps its suit and takes the new rank. table_id and away_note
  // belong to the same oneof: when table_id arrives, away_note is removed and status names the
  // member now set. A key unknown to the schema, such as mine, stays. Defaults are off so that
  // they cannot add fields to the result.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    local t = { hp = 1, tags = { "old" }, best = { suit = "HEARTS", rank = 1 }, away_note = "x", mine = true }
    local bytes = pb.encode("game.Player", { hp = 2, tags = { "new" }, best = { rank = 5 }, table_id = 3 })
    assert(pb.decode("game.Player", bytes, t) == t)
    assert(same(t, { hp = 2, tags = { "old", "new" }, best = { suit = "HEARTS", rank = 5 }, table_id = 3,
                     status = "table_id", mine = true }))
  )lua"),
            "");
}

TEST_F(PbApiTest, ZeroValuesOfProto3FieldsAreWrittenOnlyWhenAsked) {
  // The six expected bytes are two fields, each with a two-byte tag and a zero. seat is field 26,
  // so its tag is 26 * 8 = 208, which as a varint takes the bytes 208 and 1. The other five zeros
  // equal their proto3 default and are left out until encode_default_values is set.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    local zeros = { hp = 0, name = "", online = false, lucky = "SUIT_NONE", score = 0, seat = 0, table_id = 0 }
    -- seat (proto3 optional) and table_id (oneof) have presence: their zeros always go out.
    assert(pb.encode("game.Player", zeros) == "\176\1\0\208\1\0")
    pb.option("encode_default_values")
    local all = pb.decode("game.Player", pb.encode("game.Player", zeros))
    zeros.status = "table_id"  -- the oneof names its member
    assert(same(all, zeros))
  )lua"),
            "");
}

// Values each field type takes, and what it refuses with which message.
TEST_F(PbApiTest, EncodeChecksValuesAgainstTheFieldType) {
  struct Case {
    const char* table;
    const char* error;  // "" when the value is taken
  };
  // The cases sit on both sides of each limit: 2147483648 is one past the largest int32, while
  // -2147483648 still fits. Integers may also be given as strings, with spaces around them, an
  // exponent, hex digits or a leading '#', because a Lua number cannot hold every 64-bit value
  // exactly. 1e39 is too large for a float, yet infinity is accepted. Enum fields take unknown
  // numbers within the int32 range but refuse unknown names. Map entries are checked as fields
  // called key and value.
  const Case cases[] = {
      {"{ hp = 'ten' }", "number/'#number' expected for field 'hp', got string"},
      {"{ hp = 1.5 }", "number has no integer representation for field 'hp', got 1.5"},
      {"{ hp = 2147483648 }", "value 2147483648 out of range for field 'hp' (int32)"},
      {"{ hp = -2147483648 }", ""},
      {"{ hp = ' 42 ' }", ""},
      {"{ hp = '1e3' }", ""},
      {"{ hp = '#-7' }", ""},
      {"{ hp = true }", "number/'#number' expected for field 'hp', got boolean"},
      {"{ level = -1 }", "value -1 out of range for field 'level' (uint32)"},
      {"{ level = 4294967295 }", ""},
      {"{ gold = '9223372036854775807' }", ""},
      {"{ gold = '#-9223372036854775808' }", ""},
      {"{ gold = '9223372036854775808' }", "value 9223372036854775808 out of range for field 'gold' (int64)"},
      {"{ gold = 2^63 }", "out of range for field 'gold' (int64)"},
      {"{ uid = '#18446744073709551615' }", ""},
      {"{ uid = '18446744073709551616' }", "out of range for field 'uid' (uint64)"},
      {"{ uid = '-0x1' }", "value -0x1 out of range for field 'uid' (uint64)"},
      {"{ f64 = '#0x10' }", ""},
      {"{ gold = '12abc' }", "number/'#number' expected for field 'gold', got string"},
      {"{ ratio = 1e39 }", "out of range for field 'ratio' (float)"},
      {"{ ratio = 1/0 }", ""},
      {"{ score = '2.5' }", ""},
      {"{ score = {} }", "number expected for field 'score', got table"},
      {"{ online = 1 }", "boolean expected for field 'online', got number"},
      {"{ name = 5 }", "string expected for field 'name', got number"},
      {"{ lucky = 'JOKER' }", "can not encode unknown enum 'JOKER' at field 'lucky'"},
      {"{ lucky = 7 }", ""},
      {"{ lucky = -2147483648 }", ""},
      {"{ lucky = 2147483648 }", "out of range for field 'lucky'"},
      {"{ lucky = '#18446744073709551615' }", "out of range for field 'lucky'"},
      {"{ lucky = {} }", "number/string expected at enum field 'lucky', got table"},
      {"{ best = 3 }", "table expected at field 'best', got number"},
      {"{ best = { rank = 'x' } }", "number/'#number' expected for field 'rank', got string"},
      {"{ hand = { {}, 5 } }", "table expected at field 'hand', got number"},
      {"{ tags = 'a' }", "table expected at field 'tags', got string"},
      {"{ history = { 1, 'x' } }", "number/'#number' expected for field 'history', got string"},
      {"{ stats = { [1] = 2 } }", "string expected for field 'key', got number"},
      {"{ stats = { a = 'b' } }", "number/'#number' expected for field 'value', got string"},
      {"{ cards_by_slot = { ['7'] = {} } }", ""},
      {"{ cards_by_slot = { x = {} } }", "number/'#number' expected for field 'key', got string"},
  };
  for (const Case& c : cases) {
    // Each case is a chunk of its own, so one refused value does not keep the later cases from
    // running.
    const std::string error = lua.Run(std::string("pb.encode('game.Player', ") + c.table + ")");
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << c.table;
    } else {
      // Only part of the message is compared, since Lua may put the position of the error in front
      // of it.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.table << " gave: " << error;
    }
  }
}

TEST_F(PbApiTest, IntegersRoundTripAtTheirLimits) {
  // Integers come back as Lua numbers when a double holds them exactly, as 2^60 and -2^63 do, and
  // otherwise as '#' strings. 9007199254740993 is 2^53 + 1, the first positive integer a double
  // cannot hold, so it has to survive as a string. Lua's == does not convert between strings and
  // numbers, so the comparison checks the form as well as the value.
  EXPECT_EQ(lua.Run(R"lua(
    local cases = {
      { "hp", -2147483648 }, { "hp", 2147483647 }, { "level", 4294967295 },
      { "delta", -2147483648 }, { "delta", 2147483647 }, { "sf32", -2147483648 }, { "f32", 4294967295 },
      { "gold", 2^53 }, { "gold", -2^53 }, { "gold", "#9223372036854775807" }, { "gold", -2^63 },
      { "balance", -2^63 }, { "balance", "#9223372036854775807" },
      { "sf64", -2^63 }, { "uid", "#18446744073709551615" }, { "f64", "#18446744073709551615" },
      { "uid", 2^53 }, { "uid", "#9007199254740993" }, { "gold", 2^60 }, { "gold", -12345678901234568 },
    }
    for _, c in ipairs(cases) do
      local field, value = c[1], c[2]
      local got = pb.decode("game.Player", pb.encode("game.Player", { [field] = value }))[field]
      assert(got == value, field .. " " .. tostring(value) .. " came back as " .. tostring(got))
    end
  )lua"),
            "");
}

TEST_F(PbApiTest, TablesHoldingThemselvesAreRefused) {
  // The node is its own child, so following it would never end. Encoding counts the nesting depth
  // and gives up with an error that names the field.
  const std::string error = lua.Run(R"(local n = {} n.child = n pb.encode("game.Node", n))");
  EXPECT_NE(error.find("tables nested too deeply at field 'child'"), std::string::npos) << error;
}

// A __gc metamethod may run inside any allocation of an encode or decode. It may encode and decode
// itself, but the schema must not change under the outer call.
TEST_F(PbApiTest, FinalizersRunningInsideDecodeCannotPullTheSchemaAway) {
  // Each round leaves behind a proxy whose finalizer tries to clear the schema and to encode a
  // card, and the collector is set to run without pauses so that finalizers land inside the calls.
  // Inside an outer encode or decode the clear must fail, which refused counts. Between calls it
  // may succeed, so each round reloads the schema if it is gone and accepts a "does not exists"
  // error, but no wrong result. The final assert proves that both a refused clear and a successful
  // inner encode happened.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    local want = { name = "hero", hand = { { rank = 1 }, { rank = 2 } }, stats = { a = 1, b = 2 }, tags = { "x" } }
    local bytes = pb.encode("game.Player", want)
    local refused, inner = 0, 0
    local function arm()
      local p = newproxy(true)
      getmetatable(p).__gc = function()
        if not pcall(pb.clear) then refused = refused + 1 end
        local ok, card = pcall(pb.encode, "game.Card", { rank = 5 })
        if ok and card == "\16\5" then inner = inner + 1 end
      end
    end
    collectgarbage("setpause", 0)
    collectgarbage("setstepmul", 400)
    for _ = 1, 300 do
      arm()
      if not pb.type("game.Player") then assert(pb.load(schema)) end
      local ok, got = pcall(pb.decode, "game.Player", bytes)
      if ok then assert(same(got, want)) else assert(got:find("does not exists"), got) end
      ok, got = pcall(pb.encode, "game.Player", want)
      if ok then assert(got == bytes) else assert(got:find("does not exists"), got) end
    end
    collectgarbage("restart")
    assert(refused > 0 and inner > 0, refused .. " " .. inner)
  )lua"),
            "");
}

}  // namespace
}  // namespace tabla::testing
