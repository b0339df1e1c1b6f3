// NetRTT: round-trip sampling. For the command ids the scripts register, it samples the given
// percentage of outgoing packets, matches replies by index id and keeps one running average (in
// whole milliseconds, each sample capped at 5000) per command id.
//
// Pending samples live in a ring of 5000; a reply that matches a later request moves the older
// pending ones to a discard list, where a late reply can still match them and CheckDiscardList()
// counts those older than 5 seconds as 5000 ms. Every connect event, and Disable(), resets
// everything, registrations included. Times come from a monotonic clock in 100-nanosecond ticks
// (replaceable for tests, like the random source). Main thread only, inside TcpClient's handlers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/singleton.h"
#include "net/tcp/input_packet.h"
#include "net/tcp/output_packet.h"
#include "net/tcp/tcp_client.h"

namespace tabla::tcp {

class NetRTT : public Singleton<NetRTT> {
 public:
  static constexpr int List_Size = 5000;

  struct RTTStruct {
    std::uint16_t cmd = 0;
    std::int32_t time = 0;  // average milliseconds
    std::int32_t count = 0;
  };

  NetRTT();
  ~NetRTT();
  NetRTT(const NetRTT&) = delete;
  NetRTT& operator=(const NetRTT&) = delete;

  static NetRTT* Instance() { return Singleton<NetRTT>::Instance(); }

  void Enable();
  void Disable();
  bool isEnable() const { return isEnable_; }
  // Samples `rate` percent of the packets of `cmd`; a command id registered twice throws.
  void Register(int cmd, int rate);
  void Unregister(int cmd);
  // Command id, average milliseconds and sample count for each measured command id, in the order
  // they were first recorded.
  std::vector<int> GetRttList() const;
  // "1001:45,1002:120," in the same order.
  std::string GetRTTListString() const;
  void ClearRTTList() { rttList.clear(); }
  void CheckDiscardList();
  void OnDestroy() {}

  // Test seams: the clock (100-ns ticks) and the draw of an integer 0..99.
  void SetClock(std::function<std::int64_t()> ticks) { ticks_ = std::move(ticks); }
  void SetRandom(std::function<int()> percent) { percent_ = std::move(percent); }
  int PendingCount() const { return count; }
  size_t DiscardCount() const { return discardList.size(); }

 private:
  void Reset();
  void OnConnect();
  void OnSend(const std::shared_ptr<OutputPacket>& packet);
  void OnReceive(const std::shared_ptr<InputPacket>& packet);
  bool MatchPending(std::int32_t indexId);
  bool MatchDiscarded(std::int32_t indexId);
  void Record(const OutputPacket& packet);
  void RecordMilliseconds(std::uint16_t cmd, std::int64_t milliseconds);

  bool isEnable_ = false;
  std::mt19937 random;
  std::function<std::int64_t()> ticks_;
  std::function<int()> percent_;
  std::map<int, int> listenID;
  std::vector<std::shared_ptr<OutputPacket>> list;
  int index = 0;
  int count = 0;
  std::deque<std::shared_ptr<OutputPacket>> discardList;
  std::vector<RTTStruct> rttList;  // in first-recorded order; few entries
  TcpEventDelegate::ListenerPtr connect_handler_;
  TcpOutputDelegate::ListenerPtr send_handler_;
  TcpInputDelegate::ListenerPtr receive_handler_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tabla::tcp
