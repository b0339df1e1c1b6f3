/*
 * Measures reply times by listening to TcpClient's connect, send and receive events. OnSend puts
 * sampled packets into a ring, and OnReceive looks for the reply's index id there first and in the
 * discard list second. A match, or a discarded sample that grows too old, ends in
 * RecordMilliseconds, which updates the average of its command id. Since a connect clears the
 * registrations, Register has to be called again after each one.
 */
#include "net/tcp/net_rtt.h"

#include <algorithm>
#include <chrono>

#include "engine/base/log.h"
#include "net/tcp/tcp_client.h"

namespace tabla::tcp {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kDiscardAfterTicks = 50000000;  // 5 seconds
constexpr std::int64_t kCapMilliseconds = 5000;

std::int64_t MonotonicTicks() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // One tick is 100 ns, so a millisecond of 1,000,000 ns is 10,000 ticks.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace

NetRTT::NetRTT()
    : random(static_cast<std::mt19937::result_type>(MonotonicTicks())),
      ticks_(MonotonicTicks),
      percent_([this] { return std::uniform_int_distribution<int>(0, 99)(random); }) {}

// Handlers left attached to TcpClient by a sampler that is gone do nothing.
NetRTT::~NetRTT() = default;

void NetRTT::Enable() {
  if (isEnable_) return;
  isEnable_ = true;
  TcpClient* tcp = TcpClient::getInstance();
  // Captured weakly so that the handlers can see when the sampler is destroyed; a shared copy in
  // them would keep the token alive and the check would always pass.
  std::weak_ptr<int> alive = alive_;
  connect_handler_ = TcpEventDelegate::BindCallable([this, alive](const std::string&) {
    if (!alive.expired()) OnConnect();
  });
  send_handler_ = TcpOutputDelegate::BindCallable([this, alive](const std::shared_ptr<OutputPacket>& p) {
    if (!alive.expired()) OnSend(p);
  });
  receive_handler_ = TcpInputDelegate::BindCallable([this, alive](const std::shared_ptr<InputPacket>& p) {
    if (!alive.expired()) OnReceive(p);
  });
  tcp->TcpConnectHandler.Add(connect_handler_);
  tcp->SendTcpHanler.Add(send_handler_);
  tcp->ReceiveTcpHanler.Add(receive_handler_);
}

void NetRTT::Disable() {
  if (!isEnable_) return;
  isEnable_ = false;
  TcpClient* tcp = TcpClient::getInstance();
  // Removal needs the very listeners that Enable stored, which is why they are kept as members.
  tcp->TcpConnectHandler.Remove(connect_handler_);
  tcp->SendTcpHanler.Remove(send_handler_);
  tcp->ReceiveTcpHanler.Remove(receive_handler_);
  Reset();
}

void NetRTT::Register(int cmd, int rate) {
  if (!listenID.emplace(cmd, rate).second) {
    throw std::invalid_argument("NetRTT: command id " + std::to_string(cmd) + " is already registered");
  }
}

void NetRTT::Unregister(int cmd) {
  listenID.erase(cmd);
}

std::vector<int> NetRTT::GetRttList() const {
  std::vector<int> out;
  out.reserve(rttList.size() * 3);
  for (const auto& r : rttList) {
    out.push_back(r.cmd);
    out.push_back(r.time);
    out.push_back(r.count);
  }
  return out;
}

std::string NetRTT::GetRTTListString() const {
  std::string out;
  for (const auto& r : rttList) out += std::to_string(r.cmd) + ":" + std::to_string(r.time) + ",";
  return out;
}

void NetRTT::CheckDiscardList() {
  if (discardList.empty()) return;
  const std::int64_t now = ticks_();
  std::deque<std::shared_ptr<OutputPacket>> kept;
  for (auto& p : discardList) {
    // A sample exactly 5 seconds old already counts as lost. It is recorded at the cap and
    // dropped, so a reply after that finds nothing here. Samples still in the ring do not age in
    // this call.
    if (now - p->time < kDiscardAfterTicks) {
      kept.push_back(std::move(p));
    } else {
      RecordMilliseconds(p->CommandID(), kCapMilliseconds);
    }
  }
  discardList = std::move(kept);
}

void NetRTT::Reset() {
  listenID.clear();
  list.clear();
  discardList.clear();
  rttList.clear();
  // The ring's start must return to 0 together with the cleared vector, because OnSend relies on
  // the next slot being at most list.size().
  index = 0;
  count = 0;
}

void NetRTT::OnConnect() {
  Reset();
}

void NetRTT::OnSend(const std::shared_ptr<OutputPacket>& packet) {
  if (!isEnable_) return;
  if (count > List_Size - 1) {
    engine::Log::Error("NetRTT循环队列满了");
    return;
  }
  const auto rate = listenID.find(packet->CommandID());
  // The draw runs from 0 to 99, so a rate of 100 takes every packet, 0 takes none, and 30 takes
  // those that draw 0 to 29.
  if (rate == listenID.end() || percent_() >= rate->second) return;
  // Until the vector has grown to List_Size, index + count equals list.size(), because a match
  // moves index forward by as much as it lowers count. The slot is therefore either an existing
  // one to reuse or the one just behind the end.
  const size_t at = static_cast<size_t>((index + count) % List_Size);
  if (at < list.size()) {
    list[at] = packet;
  } else {
    list.push_back(packet);
  }
  packet->time = ticks_();
  ++count;
}

void NetRTT::OnReceive(const std::shared_ptr<InputPacket>& packet) {
  if (!isEnable_) return;
  const std::int32_t id = packet->IndexID();
  if (id <= 0 || (count == 0 && discardList.empty())) return;
  if (!MatchPending(id)) MatchDiscarded(id);
}

// Scans from the oldest sample and relies on index ids rising along the ring. With 10001, 10002
// and 10005 pending from slot 0, a reply to 10002 moves 10001 to the discard list, sets index to 2
// and leaves count at 1. A reply to 10003 stops at 10005 and changes nothing.
bool NetRTT::MatchPending(std::int32_t indexId) {
  for (int passed = 0; passed < count; ++passed) {
    const int at = (index + passed) % List_Size;
    // A copy of the pointer, not a reference, since the slot is emptied before Record uses the
    // packet.
    const std::shared_ptr<OutputPacket> entry = list[static_cast<size_t>(at)];
    if (entry->IndexID() > indexId) return false;
    if (entry->IndexID() != indexId) continue;
    for (int older = 0; older < passed; ++older) {
      auto& slot = list[static_cast<size_t>((index + older) % List_Size)];
      discardList.push_back(std::move(slot));
    }
    list[static_cast<size_t>(at)].reset();
    index = (at + 1) % List_Size;
    count -= passed + 1;
    Record(*entry);
    return true;
  }
  return false;
}

bool NetRTT::MatchDiscarded(std::int32_t indexId) {
  const auto it = std::find_if(discardList.begin(), discardList.end(),
                               [&](const auto& p) { return p->IndexID() == indexId; });
  if (it == discardList.end()) return false;
  const std::shared_ptr<OutputPacket> entry = *it;
  discardList.erase(it);
  Record(*entry);
  return true;
}

void NetRTT::Record(const OutputPacket& packet) {
  // 64-bit difference of a monotonic clock: no wrap after 214 s, no jumps with the wall clock.
  RecordMilliseconds(packet.CommandID(), (ticks_() - packet.time) / kTicksPerMillisecond);
}

void NetRTT::RecordMilliseconds(std::uint16_t cmd, std::int64_t milliseconds) {
  // Clamping in 64 bits first makes the narrowing cast lossless.
  const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(milliseconds, 0, kCapMilliseconds));
  auto it = std::find_if(rttList.begin(), rttList.end(), [&](const RTTStruct& r) { return r.cmd == cmd; });
  if (it == rttList.end()) {
    rttList.push_back(RTTStruct{cmd, value, 1});
    return;
  }
  // Rebuilds the sum from the old average and count, so count must be raised afterwards. An
  // average of 45 over 2 samples and a new 60 give (90 + 60) / 3 = 50. The division drops
  // fractions, and the 64-bit product cannot overflow.
  it->time =
      static_cast<std::int32_t>((static_cast<std::int64_t>(it->time) * it->count + value) / (it->count + 1));
  it->count += 1;
}

}  // namespace tabla::tcp
