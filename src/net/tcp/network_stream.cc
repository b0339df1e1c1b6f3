/*
 * Builds exact reads out of partial ones: ReadExactly repeats ReadSafely, which reports an I/O
 * error as 0 just like the end of the stream, until the amount is filled or a read yields nothing.
 */
#include "net/tcp/network_stream.h"

namespace tabla::tcp {

size_t NetworkStreamExtensions::ReadSafely(NetworkStream& stream, char* buffer, size_t offset, size_t size) {
  const long n = stream.Read(buffer + offset, size);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

bool NetworkStreamExtensions::ReadExactly(NetworkStream& stream, char* buffer, long amount) {
  size_t done = 0;
  const auto want = amount > 0 ? static_cast<size_t>(amount) : 0;
  while (done < want) {
    const size_t n = ReadSafely(stream, buffer, done, want - done);
    if (n == 0) return false;
    done += n;
  }
  return true;
}

}  // namespace tabla::tcp
