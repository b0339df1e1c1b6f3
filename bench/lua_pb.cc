// pb.encode and pb.decode of a 20-field message, called from Lua, in messages per second; with the cost
// of the plain Lua work around them (reading the 20 fields, building the table) as BM_RawLua, and the
// varint reader and writer under pb against libprotobuf's coded streams as BM_Baseline.
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/pb/pb.h"
#include "engine/pb/wire.h"

namespace {

using google::protobuf::FieldDescriptorProto;

// bench.Hand: 20 fields of the kinds game packets carry.
std::string HandDescriptorSet() {
  google::protobuf::FileDescriptorSet set;
  auto* file = set.add_file();
  file->set_name("bench.proto");
  file->set_package("bench");
  file->set_syntax("proto3");
  auto* suit = file->add_enum_type();
  suit->set_name("Suit");
  for (const char* name : {"NONE", "HEARTS", "SPADES"}) {
    auto* v = suit->add_value();
    v->set_name(name);
    v->set_number(suit->value_size() - 1);
  }
  auto* card = file->add_message_type();
  card->set_name("Card");
  auto* hand = file->add_message_type();
  hand->set_name("Hand");
  auto add = [](google::protobuf::DescriptorProto* m, const char* name, FieldDescriptorProto::Type type,
                const char* type_name = nullptr, bool repeated = false) {
    auto* f = m->add_field();
    f->set_name(name);
    f->set_number(m->field_size());
    f->set_type(type);
    f->set_label(repeated ? FieldDescriptorProto::LABEL_REPEATED : FieldDescriptorProto::LABEL_OPTIONAL);
    if (type_name) f->set_type_name(type_name);
  };
  add(card, "suit", FieldDescriptorProto::TYPE_ENUM, ".bench.Suit");
  add(card, "rank", FieldDescriptorProto::TYPE_INT32);
  add(hand, "id", FieldDescriptorProto::TYPE_INT64);
  add(hand, "table", FieldDescriptorProto::TYPE_INT32);
  add(hand, "seat", FieldDescriptorProto::TYPE_INT32);
  add(hand, "round", FieldDescriptorProto::TYPE_UINT32);
  add(hand, "player", FieldDescriptorProto::TYPE_STRING);
  add(hand, "nick", FieldDescriptorProto::TYPE_STRING);
  add(hand, "chips", FieldDescriptorProto::TYPE_INT64);
  add(hand, "bet", FieldDescriptorProto::TYPE_SINT32);
  add(hand, "win", FieldDescriptorProto::TYPE_DOUBLE);
  add(hand, "odds", FieldDescriptorProto::TYPE_FLOAT);
  add(hand, "folded", FieldDescriptorProto::TYPE_BOOL);
  add(hand, "all_in", FieldDescriptorProto::TYPE_BOOL);
  add(hand, "trump", FieldDescriptorProto::TYPE_ENUM, ".bench.Suit");
  add(hand, "code", FieldDescriptorProto::TYPE_FIXED32);
  add(hand, "token", FieldDescriptorProto::TYPE_BYTES);
  add(hand, "note", FieldDescriptorProto::TYPE_STRING);
  add(hand, "top", FieldDescriptorProto::TYPE_MESSAGE, ".bench.Card");
  add(hand, "pots", FieldDescriptorProto::TYPE_INT32, nullptr, true);
  add(hand, "time", FieldDescriptorProto::TYPE_UINT64);
  add(hand, "level", FieldDescriptorProto::TYPE_INT32);
  return set.SerializeAsString();
}

constexpr const char* kSetup = R"lua(
  pb = require "pb"
  assert(pb.load(schema))
  hand = {
    id = 1234567890123, table = 17, seat = 3, round = 12, player = "player-0042", nick = "Lucky Seven",
    chips = 250000, bet = -500, win = 1234.5, odds = 0.25, folded = false, all_in = true, trump = "SPADES",
    code = 0xDEADBEEF, token = "\1\2\3\4\5\6\7\8\0\255", note = "nice hand", top = { suit = "HEARTS", rank = 12 },
    pots = { 100, 2500, 40000 }, time = 1700000000000, level = 9,
  }
  bytes = pb.encode("bench.Hand", hand)
  function encode20() return pb.encode("bench.Hand", hand) end
  function decode20() return pb.decode("bench.Hand", bytes) end
  function read20()
    local h = hand
    return h.id, h.table, h.seat, h.round, h.player, h.nick, h.chips, h.bet, h.win, h.odds, h.folded,
           h.all_in, h.trump, h.code, h.token, h.note, h.top.suit, h.top.rank, h.pots[1], h.time, h.level
  end
  function build20()
    return {
      id = 1234567890123, table = 17, seat = 3, round = 12, player = "player-0042", nick = "Lucky Seven",
      chips = 250000, bet = -500, win = 1234.5, odds = 0.25, folded = false, all_in = true, trump = "SPADES",
      code = 0xDEADBEEF, token = "\1\2\3\4\5\6\7\8\0\255", note = "nice hand", top = { suit = "HEARTS", rank = 12 },
      pots = { 100, 2500, 40000 }, time = 1700000000000, level = 9,
    }
  end
)lua";

class LuaHand {
 public:
  LuaHand() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "preload");
    lua_pushcfunction(L_, luaopen_pb);
    lua_setfield(L_, -2, "pb");
    lua_pop(L_, 2);
    const std::string set = HandDescriptorSet();
    lua_pushlstring(L_, set.data(), set.size());
    lua_setglobal(L_, "schema");
    if (luaL_dostring(L_, kSetup) != 0) {
      std::fprintf(stderr, "bench setup: %s\n", lua_tostring(L_, -1));
      std::abort();
    }
  }
  ~LuaHand() { lua_close(L_); }

  // Calls the global function `name` `state.max_iterations` times, one message per call.
  void Run(benchmark::State& state, const char* name) {
    for (auto _ : state) {
      lua_getglobal(L_, name);
      lua_call(L_, 0, 1);
      lua_pop(L_, 1);
    }
    state.SetItemsProcessed(state.iterations());
  }

 private:
  lua_State* L_;
};

void BM_PbEncode20(benchmark::State& state) {
  LuaHand().Run(state, "encode20");
}
void BM_PbDecode20(benchmark::State& state) {
  LuaHand().Run(state, "decode20");
}
void BM_RawLuaRead20(benchmark::State& state) {
  LuaHand().Run(state, "read20");
}
void BM_RawLuaBuild20(benchmark::State& state) {
  LuaHand().Run(state, "build20");
}

BENCHMARK(BM_PbEncode20)->Name("BM_Pb/encode20");
BENCHMARK(BM_PbDecode20)->Name("BM_Pb/decode20");
BENCHMARK(BM_RawLuaRead20)->Name("BM_RawLua/encode20");
BENCHMARK(BM_RawLuaBuild20)->Name("BM_RawLua/decode20");

// 1000 varints of 1 to 10 bytes, as a packet of counters, ids and negative int32s would hold.
std::vector<uint64_t> SampleValues() {
  std::vector<uint64_t> values;
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 1000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    values.push_back(x >> (x % 64));
  }
  return values;
}

std::string SampleBytes() {
  std::string bytes;
  engine::pb::WireWriter w(&bytes);
  for (uint64_t v : SampleValues()) w.Varint(v);
  return bytes;
}

void BM_WireReadOwn(benchmark::State& state) {
  const std::string bytes = SampleBytes();
  for (auto _ : state) {
    engine::pb::WireReader r(bytes);
    uint64_t v, sum = 0;
    while (r.ReadVarint(&v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WireReadCoded(benchmark::State& state) {
  const std::string bytes = SampleBytes();
  for (auto _ : state) {
    google::protobuf::io::CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    uint64_t v, sum = 0;
    while (in.ReadVarint64(&v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WireWriteOwn(benchmark::State& state) {
  const std::vector<uint64_t> values = SampleValues();
  std::string out;
  for (auto _ : state) {
    out.clear();
    engine::pb::WireWriter w(&out);
    for (uint64_t v : values) w.Varint(v);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WireWriteCoded(benchmark::State& state) {
  const std::vector<uint64_t> values = SampleValues();
  std::string out;
  for (auto _ : state) {
    out.clear();
    {
      google::protobuf::io::StringOutputStream stream(&out);
      google::protobuf::io::CodedOutputStream coded(&stream);
      for (uint64_t v : values) coded.WriteVarint64(v);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_WireReadOwn)->Name("BM_PbWire/varint_read");
BENCHMARK(BM_WireReadCoded)->Name("BM_Baseline/varint_read");
BENCHMARK(BM_WireWriteOwn)->Name("BM_PbWire/varint_write");
BENCHMARK(BM_WireWriteCoded)->Name("BM_Baseline/varint_write");

}  // namespace

BENCHMARK_MAIN();
