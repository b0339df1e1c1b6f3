// The parts of pb's interface around encode and decode: states, hooks, the default modes, pb.pack and
// pb.unpack, pb.io, pb.unsafe, and calls that fail midway.
#include <gtest/gtest.h>

#include "support/pb_fixture.h"
#include "support/temp_dir.h"

namespace tabla::testing {
namespace {

using PbInterfaceTest = PbFixture;

// A call to pb.state swaps the current state and hands back the one it replaced, so the script can
// put the first state back later. The bytes "\8\1" are field 1 as a varint with value 1. The fresh
// state, which needs its own pb.load, reads them as "HEARTS", while the restored first state still
// has enum_as_value and gives the number 1.
TEST_F(PbInterfaceTest, StatesHoldSchemaAndOptionsApart) {
  EXPECT_EQ(lua.Run(R"lua(
    local first = pb.state()
    assert(tostring(first):match("^pb.State: ") and pb.state() == first)
    pb.option("enum_as_value")
    assert(pb.state(nil) == first)             -- a fresh state, the old one returned
    assert(pb.type("game.Player") == nil)
    assert(pb.load(schema) and pb.decode("game.Card", "\8\1").suit == "HEARTS")
    local second = pb.state(first)
    assert(pb.decode("game.Card", "\8\1").suit == 1)  -- the first state's options came back
    assert(second:setdefault() == first and pb.state() == second)
    local ok, err = pcall(pb.state, {})
    assert(not ok and err:find("pb.State expected, got table", 1, true), err)
  )lua"),
            "");
}

// A hook's result replaces the decoded value, and a hook that returns nothing, like the card one,
// keeps the table it was given and may have changed. Inner values finish before the message that
// holds them, so "suit HEARTS" comes before "card 1" and "player" comes last. CLUBS leads because
// lucky is field 15 and hand is field 16, whatever order the Lua table had. Removing the player
// hook puts hand back at the top level.
TEST_F(PbInterfaceTest, DecodeHooksReplaceValuesInsideOut) {
  EXPECT_EQ(lua.Run(R"lua(
    local seen = {}
    assert(pb.hook("game.Card") == nil)
    assert(pb.hook("game.Card", function(t) seen[#seen + 1] = "card " .. t.rank; t.seen = true end) == nil)
    pb.hook("game.Suit", function(v) seen[#seen + 1] = "suit " .. v; return v:lower() end)
    pb.hook("game.Player", function(t) seen[#seen + 1] = "player"; return { wrapped = t } end)
    local bytes = pb.encode("game.Player", { hand = { { suit = "HEARTS", rank = 1 }, { rank = 2 } }, lucky = "CLUBS" })
    pb.option("no_default_values")
    local plain = pb.decode("game.Player", bytes)
    assert(#seen == 0 and plain.lucky == "CLUBS")        -- hooks run only when switched on
    pb.option("enable_hooks")
    local got = pb.decode("game.Player", bytes)
    assert(same(seen, { "suit CLUBS", "suit HEARTS", "card 1", "card 2", "player" }))  -- in field order
    assert(got.wrapped.hand[1].seen and got.wrapped.hand[1].suit == "hearts" and got.wrapped.lucky == "clubs")
    pb.hook("game.Player", nil)
    assert(pb.decode("game.Player", bytes).hand)
    local ok, err = pcall(pb.hook, "game.Card", true)
    assert(not ok and err:find("function expected, got boolean", 1, true), err)
    ok, err = pcall(pb.hook, "game.Nope")
    assert(not ok and err:find("type not found", 1, true), err)
  )lua"),
            "");
}

// Here the outer hook runs first, because its result decides what there is to write inside. The
// player hook turns a bare list into { hand = v }, the card hook then turns 3 into { rank = 3 },
// and returning nil for the second card leaves that table as it is. The suit hook runs once, since
// the first card has no suit.
TEST_F(PbInterfaceTest, EncodeHooksRunBeforeEachValueIsWritten) {
  EXPECT_EQ(lua.Run(R"lua(
    local order = {}
    pb.encode_hook("game.Player", function(v) order[#order + 1] = "player"; return { hand = v } end)
    pb.encode_hook("game.Card", function(v) order[#order + 1] = "card"; if type(v) == "number" then return { rank = v } end end)
    pb.encode_hook("game.Suit", function(v) order[#order + 1] = "suit"; return v == "red" and "HEARTS" or nil end)
    pb.option("enable_enchooks")
    local bytes = pb.encode("game.Player", { 3, { suit = "red", rank = 4 } })
    assert(same(order, { "player", "card", "card", "suit" }), table.concat(order, " "))
    pb.option("disable_enchooks")
    pb.option("no_default_values")
    assert(same(pb.decode("game.Player", bytes), { hand = { { rank = 3 }, { suit = "HEARTS", rank = 4 } } }))
    local ok, err = pcall(pb.encode_hook, "game.Card", 1)
    assert(not ok and err:find("function expected, got number", 1, true), err)
  )lua"),
            "");
}

// What a decoded empty message gets under each default mode.
TEST_F(PbInterfaceTest, DefaultModesFillAbsentFields) {
  struct Case {
    // Option names separated by spaces, passed to pb.option one at a time from left to right.
    const char* options;
    const char* type;
    // Lua source for the expected table, pasted into the script. Backslashes are therefore
    // doubled: '\\1\\0\\255' reaches Lua as '\1\0\255' and becomes three bytes there.
    const char* want;
  };
  // The rows also show that use_default_values fills scalars and arrays but not message fields:
  // rules and host appear only with decode_default_message, which fills nested messages too, as in
  // host = { best = {} }.
  const Case cases[] = {
      // proto3: scalars without presence and empty arrays and maps; proto2: nothing.
      {"", "game.Card", "{ suit = 'SUIT_NONE', rank = 0 }"},
      {"", "legacy.Room", "{}"},
      {"no_default_values", "game.Card", "{}"},
      {"use_default_values", "legacy.Room",
       "{ title = 'lobby', max_players = 4, trump = 'SPADES', open = true, stake = 0.5, pot = -9000000000,"
       " seed = '\\1\\0\\255', seats = {}, packed_seats = {} }"},
      {"no_default_values decode_default_array", "legacy.Room", "{ seats = {}, packed_seats = {} }"},
      {"no_default_values decode_default_message", "legacy.Room", "{ rules = {}, host = { best = {} } }"},
      {"enum_as_value", "game.Card", "{ suit = 0, rank = 0 }"},
  };
  for (const Case& c : cases) {
    // Options stay set within a Lua state, so a new one per row keeps one row's modes from leaking
    // into the next. It needs its own copy of the schema and its own pb.load.
    PbLua fresh;
    fresh.SetString("schema", protoc_->DescriptorSet());
    // For the third row this gives a loop that sets no_default_values, then a decode of game.Card
    // from no bytes, then assert(same(got, {})).
    const std::string code = std::string("assert(pb.load(schema)) for o in ('") + c.options +
                             "'):gmatch('%S+') do pb.option(o) end local got = pb.decode('" + c.type +
                             "', '') assert(same(got, " + c.want + "))";
    EXPECT_EQ(fresh.Run(code), "") << c.options << " " << c.type;
  }
  // This part runs in the fixture's own Lua state, which the rows above did not touch. The rawget
  // check proves that suit is read through the metatable and not stored in the card. In the bytes,
  // "\138\1\1\5" is field 17 (history), packed, one byte long, holding 5, and "\154\1\0" is field
  // 19 (stats) with an empty map entry. Passing nil as the second argument of pb.defaults removes
  // the metatable and returns the old one.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("use_default_metatable")
    local card = pb.decode("game.Card", "")
    assert(getmetatable(card) == pb.defaults("game.Card") and card.suit == "SUIT_NONE" and rawget(card, "suit") == nil)
    -- Decoded maps and arrays get the metatables set for "*map" and "*arr".
    pb.option("no_default_values")
    local map_meta, arr_meta = pb.defaults("*map"), pb.defaults("*arr")
    local p = pb.decode("game.Player", "\138\1\1\5\154\1\0")
    assert(getmetatable(p.history) == arr_meta and getmetatable(p.stats) == map_meta)
    assert(pb.defaults("*arr", nil) == arr_meta and getmetatable(pb.decode("game.Player", "\138\1\1\5").history) == nil)
  )lua"),
            "");
}

// A type holding itself gets empty messages down to the nesting limit, not forever.
TEST_F(PbInterfaceTest, DefaultMessagesOfARecursiveTypeEnd) {
  // The loop walks down the child links and counts them. The bounds are loose on purpose of the
  // check: more than 10 shows that filling goes deep, less than 100 that it stops.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    pb.option("decode_default_message")
    local n, depth = pb.decode("game.Node", ""), 0
    while n.child do n, depth = n.child, depth + 1 end
    assert(depth > 10 and depth < 100, depth)
  )lua"),
            "");
}

// A decoded oneof adds a key named after it, here status, whose value is the name of the member
// that was set. The bytes are made before hp is cleared and still contain it, so the second decode
// shows a cleared field being skipped like an unknown one. Encoding then ignores hp as well and
// gives an empty string.
TEST_F(PbInterfaceTest, OneofsAndFieldsCanBeClearedOneByOne) {
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    local bytes = pb.encode("game.Player", { away_note = "brb", hp = 3 })
    assert(same(pb.decode("game.Player", bytes), { away_note = "brb", status = "away_note", hp = 3 }))
    assert(select(6, pb.field("game.Player", "away_note")) == "status")
    pb.clear("game.Player", "hp")
    assert(pb.field("game.Player", "hp") == nil)
    assert(same(pb.decode("game.Player", bytes), { away_note = "brb", status = "away_note" }))
    assert(pb.encode("game.Player", { hp = 3 }) == "")
    assert(pb.load(schema) and pb.field("game.Player", "hp") == "hp")  -- loading the type again brings it back
  )lua"),
            "");
}

// The iterator functions take the arguments Lua's generic for passes: a state, which may be nil,
// and the previous name. The position lives only in that name, so a call can resume from a known
// one. A nil name starts from the beginning, and an unknown or last name ends the walk with nil.
TEST_F(PbInterfaceTest, IteratorsAreStatelessAndEnumsListTheirValues) {
  EXPECT_EQ(lua.Run(R"lua(
    local values = {}
    for name, number in pb.fields("game.Suit") do values[#values + 1] = name .. "=" .. number end
    assert(table.concat(values, " ") == "SUIT_NONE=0 HEARTS=1 SPADES=2 DIAMONDS=3 CLUBS=4")
    local next_type = pb.types()
    assert(next_type(nil, "no such type") == nil)
    local first = next_type(nil, nil)
    assert(first == ".game.Card" and next_type(nil, first) == ".game.Player")
    local next_field = pb.fields("game.Card")
    assert(next_field(nil, "suit") == "rank" and next_field(nil, "rank") == nil)
  )lua"),
            "");
}

// pb.pack writes its arguments as the fields in number order; protoc reads them back.
TEST_F(PbInterfaceTest, PackAndUnpackTakeFieldsInNumberOrder) {
  // A buffer given right after the type name is appended to and returned in place of a string. The
  // nil skips suit, so only field 2 follows the "x": tag 16, then 3. Absent fields still hold
  // their place in pb.unpack, which is why select("#") counts 2 even when both results are nil.
  EXPECT_EQ(lua.Run(R"lua(
    bytes = pb.pack("game.Card", "SPADES", 9)
    local b = require("pb.buffer").new("x")
    assert(pb.pack("game.Card", b, nil, 3) == b and b:result() == "x\16\3")
    assert(same({ pb.unpack("game.Card", bytes) }, { "SPADES", 9 }))
    assert(same({ pb.unpack("game.Card", "") }, { "SUIT_NONE", 0 }))
    pb.option("no_default_values")
    assert(select("#", pb.unpack("game.Card", "")) == 2 and pb.unpack("game.Card", "") == nil)
    local ok, err = pcall(pb.pack, "game.Card", "JOKER")
    assert(not ok and err:find("bad argument #2 to '?' (can not encode unknown enum 'JOKER' at field 'suit')", 1, true)
           or err:find("(can not encode unknown enum 'JOKER' at field 'suit')", 1, true), err)
  )lua"),
            "");
  // The script sets bytes without local, which makes it a global that can be read from here.
  EXPECT_EQ(protoc_->Decode("game.Card", lua.GetString("bytes")), "suit: SPADES\nrank: 9\n");
}

TEST_F(PbInterfaceTest, IoReadsAndWritesWholeFiles) {
  TempDir dir;
  lua.SetString("path", (dir / "set.pb").string());
  // The directory "nope" is not created, so opening this path fails for reading too.
  lua.SetString("missing", (dir / "nope" / "x.pb").string());
  // pb.clear comes before pb.loadfile so that game.Card can only have come from the file. On
  // failure io.read gives nil and pb.loadfile gives false, both with a message that contains the
  // path.
  EXPECT_EQ(lua.Run(R"lua(
    local io = require "pb.io"
    assert(io.dump(path, schema) == true and io.read(path) == schema)
    pb.clear()
    assert(pb.loadfile(path) and pb.type("game.Card"))
    local none, err = io.read(missing)
    assert(none == nil and err:find(missing, 1, true), err)
    none, err = pb.loadfile(missing)
    assert(none == false and err:find(missing, 1, true), err)
  )lua"),
            "");
  // Reading the file from C++ catches a change to the bytes that io.dump and io.read would undo
  // between them.
  EXPECT_EQ(ReadFile(dir / "set.pb"), protoc_->DescriptorSet());
}

TEST_F(PbInterfaceTest, UnsafeReadsMemoryTheScriptPointsAt) {
  // touserdata returns a pointer and a length, so its results can be passed straight on to load;
  // the extra parentheses around the io.stdin call cut them to one. The slice unpacks as 8, 4, 16,
  // 5: tag and value of suit, then of rank. The string behind q is built at run time and held by
  // no variable, so it outlives the two collections only because touserdata keeps it. After 300
  // further calls that hold is gone, and q is refused instead of read.
  EXPECT_EQ(lua.Run(R"lua(
    local unsafe = require "pb.unsafe"
    local bytes = pb.encode("game.Card", { suit = "CLUBS", rank = 5 })
    local p, n = unsafe.touserdata(bytes)
    assert(type(p) == "userdata" and n == #bytes)
    assert(same(unsafe.decode("game.Card", p, n), { suit = "CLUBS", rank = 5 }))
    assert(same({ require("pb.slice").unpack(unsafe.slice(p, n), "vvvv") }, { 8, 4, 16, 5 }))
    assert(same({ unsafe.load(unsafe.touserdata(schema)) }, { true, #schema + 1 }))
    local ffi = require "ffi"
    local array = ffi.new("uint8_t[2]", { 16, 7 })
    assert(unsafe.decode("game.Card", array, 2).rank == 7)
    assert(unsafe.decode("game.Card", ffi.cast("const char*", array), 2).rank == 7)
    local ok, err = pcall(unsafe.decode, "game.Card", true, 1)
    assert(not ok and err:find("userdata expected, got boolean", 1, true), err)
    ok, err = pcall(unsafe.slice, (unsafe.touserdata(io.stdin)), 0)
    assert(not ok and err:find("userdata expected, got userdata", 1, true), err)
    assert(unsafe.use("local") == true)
    -- A light userdata reaches only the string touserdata gave it for, which stays alive meanwhile.
    ok, err = pcall(unsafe.decode, "game.Card", p, n + 1)
    assert(not ok and err:find("length past the end of the memory", 1, true), err)
    local q = unsafe.touserdata(("\16\9"):rep(4) .. "!")
    collectgarbage() collectgarbage()
    assert(unsafe.decode("game.Card", q, 8).rank == 9)
    for i = 1, 300 do unsafe.touserdata("filler " .. i) end
    ok, err = pcall(unsafe.decode, "game.Card", q, 8)
    assert(not ok and err:find("pointer not given by unsafe.touserdata", 1, true), err)
  )lua"),
            "");
}

// A call that fails midway, here in a hook, leaves pb as it was: the next call may change the schema.
TEST_F(PbInterfaceTest, FailedCallsLeaveNothingBusy) {
  // Level 0 in error() leaves out the position prefix, so err can be compared exactly. The bytes
  // "\130\1\1" announce one byte of hand and then stop, which makes the decoder itself fail rather
  // than a hook. Inside a running decode pb.clear must be refused, since it would remove the types
  // in use; once the decode has returned, the same call works.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("enable_hooks")
    pb.hook("game.Card", function() error("hook refused", 0) end)
    local bytes = pb.encode("game.Player", { hand = { { rank = 1 } } })
    for _ = 1, 3 do
      local ok, err = pcall(pb.decode, "game.Player", bytes)
      assert(not ok and err == "hook refused", err)
    end
    local ok, err = pcall(pb.decode, "game.Player", "\130\1\1")
    assert(not ok and err:find("unfinished bytes", 1, true), err)
    pb.hook("game.Card", function() assert(not pcall(pb.clear)) end)
    assert(pb.decode("game.Player", bytes))
    pb.hook("game.Card", nil)
    pb.clear()                                   -- nothing is left marked busy
    assert(pb.load(schema))
  )lua"),
            "");
}

}  // namespace
}  // namespace tabla::testing
