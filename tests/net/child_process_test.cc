// The test helper that reads a peer's output: a line written in two pieces, with a read giving up
// between them, still arrives whole.
#include "support/child_process.h"

#include <gtest/gtest.h>

namespace tabla::testing {
namespace {

TEST(ChildProcessTest, ALineCutByTheDeadlineStaysBuffered) {
  ChildProcess child({"python3", "-c",
                      "import sys, time\n"
                      "print('ready', flush=True)\n"
                      "sys.stdout.write('GET /ph?ke'); sys.stdout.flush(); time.sleep(0.5)\n"
                      "sys.stdout.write('y=1\\nsecond\\nlast'); sys.stdout.flush()\n"});
  EXPECT_EQ(child.first_line(), "ready");
  EXPECT_EQ(child.ReadLine(std::chrono::milliseconds(100)), "");
  EXPECT_EQ(child.ReadLine(std::chrono::seconds(10)), "GET /ph?key=1");
  EXPECT_EQ(child.ReadLine(std::chrono::seconds(10)), "second");
  EXPECT_EQ(child.ReadLine(std::chrono::seconds(10)), "last");
  EXPECT_EQ(child.ReadLine(std::chrono::seconds(1)), "");
}

}  // namespace
}  // namespace tabla::testing
