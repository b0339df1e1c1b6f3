/*
 * Checks the framing and batching of the TCP loops against an in-memory stream, with no sockets
 * involved. Field and Frame build wire bytes; ReceiveAll runs the receive loop to the end of a
 * scripted stream and turns the queued messages into short strings that the tests compare as one
 * list. The send tests go the other way: strings are enqueued, and the stream's recorded writes
 * show how the loop grouped them. The last test covers the queue type the send loop reads from.
 */
#include <gtest/gtest.h>

#include <thread>

#include "memory_stream.h"
#include "net/tcp/common.h"
#include "net_test_util.h"

namespace tabla::tcp {
namespace {

using testing::MemoryStream;
using testing::NetLogCapture;

// Little-endian length field: 300 (0x12c) becomes 2c 01 00 00 and 65537 becomes 01 00 01 00. The
// cast to unsigned keeps the shifts well defined for negative sizes; -1 gives ff ff ff ff.
std::string Field(std::int32_t n) {
  std::string f(4, '\0');
  for (int i = 0; i < 4; ++i) f[i] = static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xff);
  return f;
}

std::string Frame(const std::string& content) {
  return Field(static_cast<std::int32_t>(content.size())) + content;
}

// "C" Connected, "D<content>" Data, "X" Disconnected.
std::vector<std::string> ReceiveAll(std::vector<std::string> chunks, bool fail_at_end = false) {
  // The loop runs on the calling thread and returns when the stream ends, so the queue is complete
  // before it is drained below.
  MemoryStream stream(std::move(chunks), fail_at_end);
  Common::MessageQueue queue;
  Common::ReceiveLoop(0, stream, queue, 65536);
  EXPECT_TRUE(stream.closed());
  std::vector<std::string> events;
  Message m;
  while (queue.try_dequeue(m)) {
    EXPECT_EQ(m.connectionId, 0);
    switch (m.eventType) {
      case EventType::Connected:
        events.push_back("C");
        break;
      case EventType::Data:
        events.push_back("D" + m.data);
        break;
      case EventType::Disconnected:
        events.push_back("X");
        break;
    }
  }
  return events;
}

TEST(ReceiveLoopTest, ABurstSplitAtEveryByteGivesTheSameMessages) {
  const std::vector<std::string> contents = {"first packet content", "", "x", std::string(300, 'z')};
  std::string burst;
  std::vector<std::string> expected = {"C"};
  for (const auto& c : contents) {
    burst += Frame(c);
    expected.push_back("D" + c);
  }
  expected.push_back("X");
  EXPECT_EQ(ReceiveAll({burst}), expected);
  // The burst is 337 bytes: four 4-byte headers plus 20, 0, 1 and 300 bytes of content. The cuts
  // therefore fall inside headers, inside contents and on their borders. Cuts 0 and 337 also hand
  // over an empty chunk, which must leave the result unchanged.
  for (size_t cut = 0; cut <= burst.size(); ++cut) {
    ASSERT_EQ(ReceiveAll({burst.substr(0, cut), burst.substr(cut)}), expected) << "cut at " << cut;
  }
  std::vector<std::string> bytes;
  for (char c : burst) bytes.emplace_back(1, c);
  EXPECT_EQ(ReceiveAll(bytes), expected);
}

TEST(ReceiveLoopTest, SizesAndEndsOfTheStream) {
  const std::string max_content(65536, 'm');
  struct Case {
    std::string name;
    std::vector<std::string> chunks;
    bool fail_at_end;
    std::vector<std::string> events;
    std::string log;  // the one log line expected, empty for none
  };
  // The limit of 65536 counts the content without its 4-byte header. In the expected events,
  // "Done" is the D marker followed by the content "one".
  const Case cases[] = {
      {"65536 is accepted", {Frame(max_content)}, false, {"C", "D" + max_content, "X"}, ""},
      {"65537 is refused",
       {Field(65537) + std::string(65537, 'm')},
       false,
       {"C", "X"},
       "ReadMessageBlocking: possible allocation attack with a header of: 65537 bytes."},
      {"0 gives empty content", {Field(0), Frame("after")}, false, {"C", "D", "Dafter", "X"}, ""},
      {"negative sizes end the loop",
       {Field(-1) + "more"},
       false,
       {"C", "X"},
       "ReceiveLoop: finished receive function for connectionId=0 reason: negative message size in the "
       "header: -1 "
       "bytes"},
      {"the most negative size", {Field(INT32_MIN)}, false, {"C", "X"}, "*"},
      {"a truncated header ends silently", {Frame("one"), "\x05\x00"}, false, {"C", "Done", "X"}, ""},
      {"a truncated content ends silently", {Field(10) + "short"}, false, {"C", "X"}, ""},
      {"an I/O error ends silently", {Frame("one")}, true, {"C", "Done", "X"}, ""},
      {"an empty stream", {}, false, {"C", "X"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetLogCapture log;
    EXPECT_EQ(ReceiveAll(c.chunks, c.fail_at_end), c.events);
    const auto& entries = log.Delivered();
    if (c.log.empty()) {
      EXPECT_TRUE(entries.empty());
    } else {
      ASSERT_EQ(entries.size(), 1u);
      // "*" asks for exactly one log line and leaves its text unchecked.
      if (c.log != "*") {
        EXPECT_EQ(entries[0].message, c.log);
      }
    }
  }
}

TEST(SendLoopTest, EverythingWaitingGoesOutInOneWrite) {
  MemoryStream stream;
  SafeQueue<std::string> queue;
  ManualResetEvent pending;
  std::atomic<bool> running{true};
  queue.Enqueue("one");
  queue.Enqueue("");
  queue.Enqueue("three");
  // The backlog is queued before the thread starts and the event is not set, so the first write
  // shows that the loop looks at the queue before it waits.
  std::thread sender([&] { Common::SendLoop(0, stream, queue, pending, running); });
  ASSERT_TRUE(testing::PollUntil([&] { return stream.writes().size() == 1; }));
  // Enqueue comes before Set: a loop woken first could find the queue empty and go back to
  // waiting.
  queue.Enqueue("four");
  pending.Set();
  ASSERT_TRUE(testing::PollUntil([&] { return stream.writes().size() == 2; }));
  // The flag is cleared before the wake-up, so that the woken loop sees it; in the other order the
  // loop could wait again and join would hang.
  running = false;
  pending.Set();
  sender.join();
  EXPECT_EQ(stream.writes(), (std::vector<std::string>{"onethree", "four"}));
  EXPECT_TRUE(stream.closed());
}

TEST(SendLoopTest, AFailedWriteEndsTheLoopWithItsLine) {
  NetLogCapture log;
  MemoryStream stream;
  stream.FailWrites();
  SafeQueue<std::string> queue;
  ManualResetEvent pending;
  std::atomic<bool> running{true};
  queue.Enqueue("lost");
  // Runs on the test's own thread with `running` still true, so the failed write alone has to end
  // the loop.
  Common::SendLoop(0, stream, queue, pending, running);
  EXPECT_TRUE(stream.closed());
  EXPECT_EQ(log.Containing("Send:"),
            std::vector<std::string>{"Send: stream.Write exception: scripted write failure"});
}

TEST(SafeQueueTest, TryDequeueAllTakesTheBacklogInOrder) {
  SafeQueue<int> q;
  std::vector<int> all;
  EXPECT_FALSE(q.TryDequeueAll(all));
  for (int i = 0; i < 5; ++i) q.Enqueue(i);
  int first = -1;
  // Taking 0 singly first shows that the bulk call returns what is left, 1 to 4, and not the whole
  // history.
  EXPECT_TRUE(q.TryDequeue(first));
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(q.TryDequeueAll(all));
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(q.Count(), 0u);
}

}  // namespace
}  // namespace tabla::tcp
