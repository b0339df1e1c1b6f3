// pb.encode and pb.decode of a 20-field message, called from Lua, in messages per second, beside the
// same work done from C++ through libprotobuf's dynamic messages (fill 20 fields by reflection and
// serialize; parse and read the 20 fields back); buffer.pack and slice.unpack of 20 varints from Lua
// beside the same loop over pb's own varint writer and reader; and that varint code beside
// libprotobuf's coded streams.
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstdlib>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/pb/pb.h"
#include "engine/pb/wire.h"

namespace {

using google::protobuf::FieldDescriptorProto;

// bench.Hand: 20 fields of the kinds game packets carry.
std::string HandDescriptorSet() {
  // The schema is built in code and serialized, and both sides load these same bytes: LuaHand
  // through pb.load and DynamicHand into a descriptor pool.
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
    // The value has already been added when it is counted, so the numbers are NONE 0, HEARTS 1 and
    // SPADES 2. proto3 requires the first one to be 0.
    v->set_number(suit->value_size() - 1);
  }
  auto* card = file->add_message_type();
  card->set_name("Card");
  auto* hand = file->add_message_type();
  hand->set_name("Hand");
  // Numbers each field by its position, counting the one just added, so the first gets 1. In Hand,
  // id is 1 and level is 20; inserting a call in the middle renumbers all fields after it.
  auto add = [](google::protobuf::DescriptorProto* m, const char* name, FieldDescriptorProto::Type type,
                const char* type_name = nullptr, bool repeated = false) {
    auto* f = m->add_field();
    f->set_name(name);
    f->set_number(m->field_size());
    f->set_type(type);
    f->set_label(repeated ? FieldDescriptorProto::LABEL_REPEATED : FieldDescriptorProto::LABEL_OPTIONAL);
    // Only enum and message fields have a type name. The leading dot in the names passed below
    // marks them as fully qualified.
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
  // SINT32 is zigzag coded: -500 becomes 999 and takes two bytes, where a negative INT32 takes
  // ten.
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
  // The only repeated field. ReadAll reads any repeated field as int32, so another element type
  // here needs a change there.
  add(hand, "pots", FieldDescriptorProto::TYPE_INT32, nullptr, true);
  add(hand, "time", FieldDescriptorProto::TYPE_UINT64);
  add(hand, "level", FieldDescriptorProto::TYPE_INT32);
  return set.SerializeAsString();
}

// Runs after the global "schema" is set. The message is encoded once so that decode20 has input,
// and packed likewise feeds unpack20. The values must stay equal to those in DynamicHand::Fill and
// kTwenty, or the two sides no longer do the same work.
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
  local buffer, slice = require "pb.buffer", require "pb.slice"
  local formats = ("v"):rep(20)
  function pack20()
    return buffer.pack(formats, 1, 300, 70000, 12, 1700000000000, 5, 99, 100000, 7, 2^40,
                       3, 128, 16384, 2^21, 1, 0, 42, 65535, 2^35, 9)
  end
  packed = pack20()
  function unpack20() return slice.unpack(packed, formats) end
)lua";

// Each object owns a separate Lua state with the pb modules and the set-up chunk loaded, and
// closes it at the end.
class LuaHand {
 public:
  LuaHand() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    // Openers placed in package.preload are what require finds first, so the modules linked into
    // this program are used and no search of the file system takes place.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "preload");
    lua_pushcfunction(L_, luaopen_pb);
    lua_setfield(L_, -2, "pb");
    lua_pushcfunction(L_, luaopen_pb_buffer);
    lua_setfield(L_, -2, "pb.buffer");
    lua_pushcfunction(L_, luaopen_pb_slice);
    lua_setfield(L_, -2, "pb.slice");
    // Drops both package and its preload table.
    lua_pop(L_, 2);
    const std::string set = HandDescriptorSet();
    // Pushed with its length, since a serialized message may contain zero bytes.
    lua_pushlstring(L_, set.data(), set.size());
    lua_setglobal(L_, "schema");
    // The functions to be measured come from this chunk, so nothing useful can run if it fails.
    if (luaL_dostring(L_, kSetup) != 0) {
      std::fprintf(stderr, "bench setup: %s\n", lua_tostring(L_, -1));
      std::abort();
    }
  }
  ~LuaHand() { lua_close(L_); }

  // Calls the global function `name` `state.max_iterations` times, one message per call.
  void Run(benchmark::State& state, const char* name) {
    for (auto _ : state) {
      // The lookup of the global is part of each timed call.
      lua_getglobal(L_, name);
      // The number of results varies: encode20 gives one string, while unpack20 gives 20 numbers.
      // Keeping them all and then clearing the stack handles both.
      lua_call(L_, 0, LUA_MULTRET);
      lua_settop(L_, 0);
    }
    state.SetItemsProcessed(state.iterations());
  }

 private:
  lua_State* L_;
};

void BM_PbEncode20(benchmark::State& state) {
  // The temporary lives until the end of the statement, so its state stays open for the whole run,
  // and building it happens before the timed loop starts.
  LuaHand().Run(state, "encode20");
}
void BM_PbDecode20(benchmark::State& state) {
  LuaHand().Run(state, "decode20");
}
void BM_PbPack20(benchmark::State& state) {
  LuaHand().Run(state, "pack20");
}
void BM_PbUnpack20(benchmark::State& state) {
  LuaHand().Run(state, "unpack20");
}

// bench.Hand as a libprotobuf dynamic message.
class DynamicHand {
 public:
  DynamicHand() {
    google::protobuf::FileDescriptorSet set;
    // Goes through the serialized form, so both sides start from the same schema bytes.
    set.ParseFromString(HandDescriptorSet());
    for (const auto& file : set.file()) pool_.BuildFile(file);
    hand_type_ = pool_.FindMessageTypeByName("bench.Hand");
    card_type_ = pool_.FindMessageTypeByName("bench.Card");
    // The prototype belongs to the factory; New() makes a separate instance, which message_ owns.
    message_.reset(factory_.GetPrototype(hand_type_)->New());
  }

  // The same values as the Lua table of the pb side.
  void Fill() {
    using google::protobuf::Message;
    Message& m = *message_;
    const auto* r = m.GetReflection();
    // Fields are looked up by name on each Fill, so the encode baseline pays for these lookups as
    // well.
    auto f = [this](const char* name) { return hand_type_->FindFieldByName(name); };
    // Needed because the pots are appended: without it a second Fill would leave six of them, and
    // the message would grow with each iteration.
    m.Clear();
    r->SetInt64(&m, f("id"), 1234567890123);
    r->SetInt32(&m, f("table"), 17);
    r->SetInt32(&m, f("seat"), 3);
    r->SetUInt32(&m, f("round"), 12);
    r->SetString(&m, f("player"), "player-0042");
    r->SetString(&m, f("nick"), "Lucky Seven");
    r->SetInt64(&m, f("chips"), 250000);
    r->SetInt32(&m, f("bet"), -500);
    r->SetDouble(&m, f("win"), 1234.5);
    r->SetFloat(&m, f("odds"), 0.25f);
    r->SetBool(&m, f("folded"), false);
    r->SetBool(&m, f("all_in"), true);
    // 2 is SPADES in the enum built by HandDescriptorSet; the Lua table gives the name instead.
    r->SetEnumValue(&m, f("trump"), 2);
    r->SetUInt32(&m, f("code"), 0xDEADBEEF);
    // C++ escapes are octal, so \10 and \377 are the 8 and 255 that Lua writes in decimal. The
    // explicit length of 10 keeps the zero byte from ending the string.
    r->SetString(&m, f("token"), std::string("\1\2\3\4\5\6\7\10\0\377", 10));
    r->SetString(&m, f("note"), "nice hand");
    // Creates the nested Card on first use, from the same factory as the outer message.
    Message* top = r->MutableMessage(&m, f("top"), &factory_);
    top->GetReflection()->SetEnumValue(top, card_type_->FindFieldByName("suit"), 1);
    top->GetReflection()->SetInt32(top, card_type_->FindFieldByName("rank"), 12);
    for (int pot : {100, 2500, 40000}) r->AddInt32(&m, f("pots"), pot);
    r->SetUInt64(&m, f("time"), 1700000000000);
    r->SetInt32(&m, f("level"), 9);
  }

  // Reads every field back, as pb.decode builds a table of them.
  size_t ReadAll() {
    const auto* r = message_->GetReflection();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // Returns the fields that are set, in order of field number.
    r->ListFields(*message_, &fields);
    size_t sum = 0;
    for (const auto* field : fields) {
      // Tested first, because cpp_type() describes the element and the single-value getters must
      // not be used on a repeated field.
      if (field->is_repeated()) {
        for (int i = 0; i < r->FieldSize(*message_, field); ++i)
          sum += r->GetRepeatedInt32(*message_, field, i);
      } else if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
        // This branch covers both string and bytes fields, which share one C++ type. "player-0042"
        // adds 11 to the sum.
        sum += r->GetString(*message_, field).size();
      } else if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
        // Card is the only message type used as a field, so its rank descriptor fits here; for
        // this hand it adds 12.
        const auto& top = r->GetMessage(*message_, field);
        sum += top.GetReflection()->GetInt32(top, card_type_->FindFieldByName("rank"));
      } else {
        sum += 1;
      }
    }
    // The sum has no meaning of its own; handing it to DoNotOptimize keeps the reads from being
    // removed.
    return sum;
  }

  google::protobuf::Message& message() { return *message_; }

 private:
  // The order matters for destruction, which runs from the bottom up: the message goes first, then
  // the factory that made its type, then the pool that owns the descriptors both refer to.
  google::protobuf::DescriptorPool pool_;
  google::protobuf::DynamicMessageFactory factory_;
  const google::protobuf::Descriptor* hand_type_;
  const google::protobuf::Descriptor* card_type_;
  std::unique_ptr<google::protobuf::Message> message_;
};

void BM_DynamicEncode20(benchmark::State& state) {
  DynamicHand hand;
  std::string out;
  for (auto _ : state) {
    // Filling is inside the timed loop on purpose of comparison with pb.encode, which reads its
    // values out of a Lua table on each call.
    hand.Fill();
    out.clear();
    hand.message().SerializeToString(&out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DynamicDecode20(benchmark::State& state) {
  DynamicHand hand;
  hand.Fill();
  const std::string bytes = hand.message().SerializeAsString();
  for (auto _ : state) {
    // Parsing clears the message first, so the pots do not pile up from one iteration to the next.
    hand.message().ParseFromString(bytes);
    benchmark::DoNotOptimize(hand.ReadAll());
  }
  state.SetItemsProcessed(state.iterations());
}

// The same 20 values through pb's own varint writer and reader.
const uint64_t kTwenty[] = {1,
                            300,
                            70000,
                            12,
                            1700000000000,
                            5,
                            99,
                            100000,
                            7,
                            uint64_t{1} << 40,
                            3,
                            128,
                            16384,
                            uint64_t{1} << 21,
                            1,
                            0,
                            42,
                            65535,
                            uint64_t{1} << 35,
                            9};

void BM_VarintPack20(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    // Clearing a string normally keeps its capacity, so later iterations write into memory that is
    // already there.
    out.clear();
    {
      engine::pb::WireWriter w(&out);
      for (uint64_t v : kTwenty) w.Varint(v);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // One item is the whole group of 20 values, matching one pack20 call from Lua.
  state.SetItemsProcessed(state.iterations());
}

void BM_VarintUnpack20(benchmark::State& state) {
  // Encoded once before the loop, so only reading is timed.
  std::string bytes;
  {
    engine::pb::WireWriter w(&bytes);
    for (uint64_t v : kTwenty) w.Varint(v);
  }
  for (auto _ : state) {
    // A fresh reader starts at the first byte each time; the loop below ends when ReadVarint
    // returns false at the end of the bytes.
    engine::pb::WireReader r(bytes);
    uint64_t v, sum = 0;
    while (r.ReadVarint(&v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}

// The part after the slash is what a case shares with its BM_Baseline partner.
BENCHMARK(BM_PbEncode20)->Name("BM_Pb/encode20");
BENCHMARK(BM_PbDecode20)->Name("BM_Pb/decode20");
BENCHMARK(BM_DynamicEncode20)->Name("BM_Baseline/encode20");
BENCHMARK(BM_DynamicDecode20)->Name("BM_Baseline/decode20");
BENCHMARK(BM_PbPack20)->Name("BM_PbPack/varints20_pack");
BENCHMARK(BM_PbUnpack20)->Name("BM_PbPack/varints20_unpack");
BENCHMARK(BM_VarintPack20)->Name("BM_Baseline/varints20_pack");
BENCHMARK(BM_VarintUnpack20)->Name("BM_Baseline/varints20_unpack");

// 1000 varints of 1 to 10 bytes, as a packet of counters, ids and negative int32s would hold.
std::vector<uint64_t> SampleValues() {
  std::vector<uint64_t> values;
  // A fixed start makes the values the same on every run. It must not be 0, since the shifts and
  // xors below would then give 0 for ever.
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 1000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The shift is 0 to 63, always less than the width of the type, and spreads the sizes. With x
    // % 64 = 60 at most 4 bits remain, which is one byte; with 0 and the top bit set the value
    // needs all ten bytes.
    values.push_back(x >> (x % 64));
  }
  return values;
}

std::string SampleBytes() {
  std::string bytes;
  engine::pb::WireWriter w(&bytes);
  // The same values in the same order as the write cases use, so reading and writing are measured
  // on the same data.
  for (uint64_t v : SampleValues()) w.Varint(v);
  return bytes;
}

void BM_WireReadOwn(benchmark::State& state) {
  const std::string bytes = SampleBytes();
  for (auto _ : state) {
    engine::pb::WireReader r(bytes);
    // The unsigned sum may wrap, which is well defined and does not matter, as it only keeps the
    // reads alive.
    uint64_t v, sum = 0;
    while (r.ReadVarint(&v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WireReadCoded(benchmark::State& state) {
  const std::string bytes = SampleBytes();
  for (auto _ : state) {
    // Reads straight from the flat array, without a stream underneath. The size is an int here;
    // 1000 varints of at most ten bytes are 10,000 bytes, well within range.
    google::protobuf::io::CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    uint64_t v, sum = 0;
    while (in.ReadVarint64(&v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WireWriteOwn(benchmark::State& state) {
  // Generated before the loop, so the cost of making the values is not timed.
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
      // The coded stream is declared second and so destroyed first. Its destructor hands unused
      // buffer space back to the string stream, so only after this block does out have its exact
      // length.
      google::protobuf::io::StringOutputStream stream(&out);
      google::protobuf::io::CodedOutputStream coded(&stream);
      for (uint64_t v : values) coded.WriteVarint64(v);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // One item is a single varint, unlike the 20-value cases above, where an item is a whole group.
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_WireReadOwn)->Name("BM_PbWire/varint_read");
BENCHMARK(BM_WireReadCoded)->Name("BM_Baseline/varint_read");
BENCHMARK(BM_WireWriteOwn)->Name("BM_PbWire/varint_write");
BENCHMARK(BM_WireWriteCoded)->Name("BM_Baseline/varint_write");

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
