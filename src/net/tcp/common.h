// Common: the limits of a game-server connection and the loops its two threads run, written over a
// NetworkStream so that they also run on memory (tests, fuzzing).
//
// Receive loop: queues Connected, then one Data per length-prefixed message in arrival order, then
// Disconnected once when the stream ends, fails or carries a size outside 0..MaxMessageSize (65536;
// oversize logs the allocation-attack line, a negative size the loop's end line). It allocates one
// array per message after checking its size.
//
// Send loop: while the connection lasts, takes every waiting packet and writes them back to back in
// one write through a per-thread buffer that only grows; a failed write ends it.
#pragma once

#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/tcp/manual_reset_event.h"
#include "net/tcp/message.h"
#include "net/tcp/network_stream.h"
#include "net/tcp/safe_queue.h"

namespace tabla::tcp {

class Common {
 public:
  using MessageQueue = moodycamel::ConcurrentQueue<Message>;

  static inline std::int32_t messageQueueSizeWarning = 100000;
  bool NoDelay = true;
  std::int32_t MaxMessageSize = 65536;
  std::int32_t SendTimeout = 5000;  // milliseconds

  // Reads one message's content. False when the stream ended or failed, or the size is too big
  // (logged); throws std::runtime_error for a negative size.
  static bool ReadMessageBlocking(NetworkStream& stream, std::int32_t maxMessageSize, std::string& content);
  // Runs until the stream ends; closes it and queues Disconnected last.
  static void ReceiveLoop(std::int32_t connectionId, NetworkStream& stream, MessageQueue& queue,
                          std::int32_t maxMessageSize);
  // One write of all messages back to back; false (logged) when it fails.
  static bool SendMessagesBlocking(NetworkStream& stream, const std::vector<std::string>& messages);
  // Runs while `running` holds; closes the stream last. `pending` wakes it (also to stop).
  static void SendLoop(std::int32_t connectionId, NetworkStream& stream, SafeQueue<std::string>& sendQueue,
                       ManualResetEvent& pending, const std::atomic<bool>& running);

 protected:
  std::shared_ptr<MessageQueue> receiveQueue = std::make_shared<MessageQueue>();
};

}  // namespace tabla::tcp
