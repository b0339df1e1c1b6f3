/*
 * Moves framed messages between a NetworkStream and a connection's queues. On the receive side,
 * ReceiveLoop calls ReadMessageBlocking again and again and turns each content into a queued
 * event. On the send side, SendLoop sleeps on an event, drains the send queue into a batch and
 * hands it to SendMessagesBlocking. Both loops close the stream as they end, so the end of one
 * also ends the other's blocked read or write.
 */
#include "net/tcp/common.h"

#include <array>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "core/base/logger.h"
#include "net/tcp/little_endian.h"

namespace tabla::tcp {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQueueWarningInterval = std::chrono::seconds(10);

// Per-thread scratch buffers, made on first use by each thread that reads or sends.
thread_local std::array<char, 4> header;
thread_local std::vector<char> payload;

}  // namespace

bool Common::ReadMessageBlocking(NetworkStream& stream, std::int32_t maxMessageSize, std::string& content) {
  if (!NetworkStreamExtensions::ReadExactly(stream, header.data(), 4)) return false;
  const std::int32_t size = ReadInt32(header.data());
  // Both size checks come before the allocation, so a bad header never reserves memory. Too large
  // returns false, negative throws, and zero passes and gives an empty message.
  if (size > maxMessageSize) {
    Logger::Error("ReadMessageBlocking: possible allocation attack with a header of: " +
                  std::to_string(size) + " bytes.");
    return false;
  }
  if (size < 0)
    throw std::runtime_error("negative message size in the header: " + std::to_string(size) + " bytes");
  content.assign(static_cast<size_t>(size), '\0');
  // When the stream ends inside the body, this returns false and leaves content at its full size,
  // partly zero-filled, so callers must drop it.
  return NetworkStreamExtensions::ReadExactly(stream, content.data(), size);
}

void Common::ReceiveLoop(std::int32_t connectionId, NetworkStream& stream, MessageQueue& queue,
                         std::int32_t maxMessageSize) {
  try {
    auto last_warning = Clock::now();
    queue.enqueue(Message{connectionId, EventType::Connected, {}});
    for (;;) {
      std::string content;
      if (!ReadMessageBlocking(stream, maxMessageSize, content)) break;
      queue.enqueue(Message{connectionId, EventType::Data, std::move(content)});
      const size_t count = queue.size_approx();
      if (count > static_cast<size_t>(messageQueueSizeWarning) &&
          Clock::now() - last_warning > kQueueWarningInterval) {
        Logger::Warning(
            "ReceiveLoop: messageQueue is getting big(" + std::to_string(count) +
            "), try calling GetNextMessage more often. You can call it more than once per frame!");
        last_warning = Clock::now();
      }
    }
  } catch (const std::exception& e) {
    Logger::Log("ReceiveLoop: finished receive function for connectionId=" + std::to_string(connectionId) +
                " reason: " + e.what());
  }
  // Reached after a plain break and after an exception alike, which is what keeps Disconnected the
  // last event of the connection.
  stream.Close();
  queue.enqueue(Message{connectionId, EventType::Disconnected, {}});
}

bool Common::SendMessagesBlocking(NetworkStream& stream, const std::vector<std::string>& messages) {
  size_t total = 0;
  for (const auto& m : messages) total += m.size();
  // A fresh vector replaces the old one because its bytes are overwritten anyway; a resize would
  // copy them first.
  if (payload.size() < total) payload = std::vector<char>(total);
  size_t at = 0;
  for (const auto& m : messages) {
    if (m.empty()) continue;
    std::memcpy(payload.data() + at, m.data(), m.size());
    at += m.size();
  }
  std::string error;
  if (!stream.Write(payload.data(), total, &error)) {
    Logger::Log("Send: stream.Write exception: " + error);
    return false;
  }
  return true;
}

void Common::SendLoop(std::int32_t connectionId, NetworkStream& stream, SafeQueue<std::string>& sendQueue,
                      ManualResetEvent& pending, const std::atomic<bool>& running) {
  try {
    std::vector<std::string> batch;
    while (running.load()) {
      // The reset must come before the dequeue. A packet queued and signalled after the dequeue
      // then leaves the event set, and Wait returns at once; resetting afterwards could wipe that
      // signal and leave the packet waiting.
      pending.Reset();
      if (!running.load()) break;  // a stop that came before the reset
      if (sendQueue.TryDequeueAll(batch) && !SendMessagesBlocking(stream, batch)) break;
      pending.Wait();
    }
  } catch (const std::exception& e) {
    Logger::Log("SendLoop Exception: connectionId=" + std::to_string(connectionId) + " reason: " + e.what());
  }
  stream.Close();
}

}  // namespace tabla::tcp
