// Round trips against protoc: what we encode, protoc decodes to the expected text; what protoc encodes
// from text, we decode to the expected table.
#include <gtest/gtest.h>

#include "support/pb_fixture.h"

namespace tabla::testing {
namespace {

class PbProtocTest : public PbFixture {
 protected:
  // Runs `code`, which leaves the bytes to check in the global `bytes`.
  std::string EncodedByUs(const std::string& code) {
    // EXPECT rather than ASSERT, which needs a void function: after a failed chunk the caller goes
    // on with whatever `bytes` then holds.
    EXPECT_EQ(lua.Run(code), "");
    return lua.GetString("bytes");
  }
};

TEST_F(PbProtocTest, OurEncodingReadsBackInProtoc) {
  // gold is 2^53 + 1, the first whole number a double cannot hold, so it and the 64-bit extremes
  // go in as decimal or hex text. Enums go in by name or by number, as suit = 3 shows, and
  // not_a_field must vanish without an error.
  const std::string bytes = EncodedByUs(R"lua(
    bytes = pb.encode("game.Player", {
      name = "hero", hp = 100, gold = "9007199254740993", uid = "18446744073709551615",
      delta = -5, balance = "-9223372036854775808", f32 = 4294967295, f64 = "0xffffffffffffffff",
      sf32 = -2147483648, sf64 = -1, online = true, ratio = 0.25, score = -3.5,
      avatar = "\0\1\255\0", lucky = "SPADES",
      hand = { { suit = "HEARTS", rank = 12 }, { suit = 3, rank = 1 } },
      history = { 1, -1, 300 }, tags = { "a", "", "\195\188" },
      stats = { wins = 3, losses = 0 },
      cards_by_slot = { [1] = { suit = "CLUBS", rank = 7 }, [-2] = {} },
      table_id = 42, best = {}, suits = { "HEARTS", "CLUBS" }, seat = 0,
      deltas = { -1, 1, "-4611686018427387904" }, level = 0,
      not_a_field = "ignored",
    })
  )lua");
  // level = 0 leaves no line, while seat = 0, the empty best and the map value 0 are all written.
  // Map entries are expected in key order, though the Lua table lists wins and slot 1 first. The
  // UTF-8 bytes 195 188 come back as octal \303\274.
  EXPECT_EQ(protoc_->Decode("game.Player", bytes), R"(name: "hero"
hp: 100
gold: 9007199254740993
uid: 18446744073709551615
delta: -5
balance: -9223372036854775808
f32: 4294967295
f64: 18446744073709551615
sf32: -2147483648
sf64: -1
online: true
ratio: 0.25
score: -3.5
avatar: "\000\001\377\000"
lucky: SPADES
hand {
  suit: HEARTS
  rank: 12
}
hand {
  suit: DIAMONDS
  rank: 1
}
history: 1
history: -1
history: 300
tags: "a"
tags: ""
tags: "\303\274"
stats {
  key: "losses"
  value: 0
}
stats {
  key: "wins"
  value: 3
}
cards_by_slot {
  key: -2
  value {
  }
}
cards_by_slot {
  key: 1
  value {
    suit: CLUBS
    rank: 7
  }
}
table_id: 42
best {
}
suits: HEARTS
suits: CLUBS
seat: 0
deltas: -1
deltas: 1
deltas: -4611686018427387904
)");
}

TEST_F(PbProtocTest, ProtocEncodingDecodesToTheTable) {
  // Two messages back to back merge: singular fields overwrite, repeated ones append, and of the oneof
  // members the last one read wins.
  const std::string first = protoc_->Encode("game.Player", R"(hp: 1 tags: "first" away_note: "brb")");
  // The order of the two parts matters: hp 1 gives way to -7, "first" stays ahead of "x" in tags,
  // and last_card replaces the away_note read before it.
  lua.SetString("bytes", first + protoc_->Encode("game.Player", R"(
    name: "hero" hp: -7 gold: -9007199254740993 uid: 9007199254740992 delta: -2147483648
    balance: 4611686018427387904 f32: 7 f64: 9007199254740993 sf32: -1 sf64: -9223372036854775808
    online: true ratio: 1.5 score: 1e100 avatar: "\377\000x" lucky: CLUBS
    hand { suit: HEARTS rank: 1 } hand { }
    history: [5, -300] tags: "x" tags: "\000"
    stats { key: "a" value: 1 } stats { key: "b" value: -1 }
    cards_by_slot { key: 7 value { rank: 3 } } cards_by_slot { key: 8 }
    last_card { suit: SPADES }
    suits: [HEARTS, 9] seat: 0 deltas: [-1, 9223372036854775807]
  )"));
  // no_default_values keeps absent fields out of the table, so same() sees just what was on the
  // wire. -2^63 is a power of two and stays a number, while 2^63 - 1 has no exact double and
  // becomes text. status names the oneof member that won, and the suit 9 stays a number because
  // the enum has no name for it.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    -- 64-bit values are numbers when a number holds them exactly, '#' texts otherwise.
    local want = {
      name = "hero", hp = -7, gold = "#-9007199254740993", uid = 9007199254740992, delta = -2147483648,
      balance = 2^62, f32 = 7, f64 = "#9007199254740993", sf32 = -1,
      sf64 = -2^63, online = true, ratio = 1.5, score = 1e100, avatar = "\255\0x",
      lucky = "CLUBS", hand = { { suit = "HEARTS", rank = 1 }, {} }, history = { 5, -300 },
      tags = { "first", "x", "\0" }, stats = { a = 1, b = -1 }, cards_by_slot = { [7] = { rank = 3 }, [8] = {} },
      last_card = { suit = "SPADES" }, status = "last_card", suits = { "HEARTS", 9 }, seat = 0,
      deltas = { -1, "#9223372036854775807" },
    }
    assert(same(pb.decode("game.Player", bytes), want))
  )lua"),
            "");
}

// Decoding the same protoc bytes under each representation switch.
TEST_F(PbProtocTest, DecodeOptionsChangeTheRepresentation) {
  lua.SetString("bytes", protoc_->Encode("game.Player", R"(
    gold: -9007199254740993 uid: 255 f64: 18446744073709551615 sf64: -16 lucky: CLUBS suits: [HEARTS, 9]
  )"));
  struct Case {
    const char* option;
    const char* want;
  };
  // The hex text is a sign and a magnitude, not two's complement: -(2^53 + 1) reads
  // -0x20000000000001. enum_as_value leaves the 64-bit fields in their default form.
  const Case cases[] = {
      // Values that fit in 32 bits stay numbers.
      {"int64_as_string",
       R"({ gold = "#-9007199254740993", uid = 255, f64 = "#18446744073709551615", sf64 = -16,
            lucky = "CLUBS", suits = { "HEARTS", 9 } })"},
      {"int64_as_hexstring",
       R"({ gold = "#-0x20000000000001", uid = 255, f64 = "#0xFFFFFFFFFFFFFFFF", sf64 = -16,
            lucky = "CLUBS", suits = { "HEARTS", 9 } })"},
      {"enum_as_value",
       R"({ gold = "#-9007199254740993", uid = 255, f64 = "#18446744073709551615", sf64 = -16,
            lucky = 4, suits = { 1, 9 } })"},
  };
  for (const Case& c : cases) {
    // Options last as long as their Lua state, so each case gets its own state and must load the
    // schema again before decoding. Otherwise one switch would still be on in the next case.
    PbLua fresh;
    fresh.SetString("schema", protoc_->DescriptorSet());
    fresh.SetString("bytes", lua.GetString("bytes"));
    EXPECT_EQ(fresh.Run(std::string("assert(pb.load(schema)) pb.option('no_default_values') pb.option('") +
                        c.option + "') assert(same(pb.decode('game.Player', bytes), " + c.want + "))"),
              "")
        << c.option;
  }
}

TEST_F(PbProtocTest, Proto2DefaultsGroupsAndUnpackedFields) {
  lua.SetString("bytes", protoc_->Encode("legacy.Room", R"(
    id: 7 seats: 1 seats: 2 packed_seats: [3, 4] Rules { rounds: 3 } host { name: "h" } code: 9
  )"));
  // The same bytes are decoded twice, first bare and then with defaults filled in. Defaults reach
  // into the nested host too, but seat, best and the oneof members get none. host is checked alone
  // and then removed, so that the second comparison covers just the room's own fields.
  EXPECT_EQ(lua.Run(R"lua(
    pb.option("no_default_values")
    assert(same(pb.decode("legacy.Room", bytes),
                { id = 7, seats = { 1, 2 }, packed_seats = { 3, 4 }, rules = { rounds = 3 },
                  host = { name = "h" }, code = 9 }))
    pb.option("use_default_values")
    local room = pb.decode("legacy.Room", bytes)
    assert(same(room.host, { name = "h", hp = 0, gold = 0, uid = 0, delta = 0, balance = 0, f32 = 0,
                             f64 = 0, sf32 = 0, sf64 = 0, online = false, ratio = 0, score = 0,
                             avatar = "", lucky = "SUIT_NONE", level = 0, hand = {}, history = {},
                             tags = {}, stats = {}, cards_by_slot = {}, suits = {}, deltas = {} }))
    room.host = nil
    -- proto2: the defaults the schema writes; flags has none.
    assert(same(room, { id = 7, seats = { 1, 2 }, packed_seats = { 3, 4 }, rules = { rounds = 3 },
                        code = 9, title = "lobby", max_players = 4, trump = "SPADES", open = true,
                        stake = 0.5, pot = -9000000000, seed = "\1\0\255" }))
  )lua"),
            "");

  // Values equal to zero, false or the schema's default are still written here, because proto2
  // tracks whether a field was set. The group is `rules` in Lua but `Rules` in protoc's text.
  const std::string ours = EncodedByUs(R"lua(
    bytes = pb.encode("legacy.Room", { id = 0, title = "lobby", open = false, seats = { 5, 6 },
                                       packed_seats = { 7, 8 }, rules = { rounds = 0 } })
  )lua");
  EXPECT_EQ(protoc_->Decode("legacy.Room", ours), R"(id: 0
title: "lobby"
open: false
seats: 5
seats: 6
packed_seats: 7
packed_seats: 8
Rules {
  rounds: 0
}
)");
  // Unpacked and packed runs of the same field on the wire: seats 5, 6 then packed 7, 8.
  EXPECT_EQ(ours.substr(ours.find('\x48')).substr(0, 8), std::string("\x48\x05\x48\x06\x52\x02\x07\x08"));
}

TEST_F(PbProtocTest, UnknownFieldsOfEveryWireTypeAreSkipped) {
  // The group is the hard one to skip: it carries no length, so the decoder has to walk its fields
  // up to the matching end tag.
  lua.SetString("bytes", protoc_->Encode("legacy.Room", R"(
    id: 7 title: "t" stake: 2.5 code: 1 Rules { rounds: 3 } host { hand { rank: 1 } } packed_seats: [1]
  )"));
  EXPECT_EQ(lua.Run(R"lua(assert(same(pb.decode("legacy.Lite", bytes), { id = 7 })))lua"), "");
}

TEST_F(PbProtocTest, DeepestNestingProtocAcceptsIsDecoded) {
  // protoc's own parser stops at 100 levels; 90 nested Node messages are well inside both limits.
  std::string text;
  for (int i = 0; i < 90; ++i) text += "child { ";
  text += "value: 1";
  for (int i = 0; i < 90; ++i) text += " }";
  lua.SetString("bytes", protoc_->Encode("game.Node", text));
  // The root is not counted, so 90 steps through child reach the innermost node; depth is also the
  // assert message and tells how far a failed walk got. Each level holds a single field, so
  // encoding the table again can be compared byte for byte without a question of field order.
  EXPECT_EQ(lua.Run(R"lua(
    local node, depth = pb.decode("game.Node", bytes), 0
    while node.child do node, depth = node.child, depth + 1 end
    assert(depth == 90 and node.value == 1, depth)
    assert(pb.encode("game.Node", pb.decode("game.Node", bytes)) == bytes)
  )lua"),
            "");
}

}  // namespace
}  // namespace tabla::testing
