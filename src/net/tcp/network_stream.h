// NetworkStream: the byte stream a connection's loops read and write (a socket, or memory in tests
// and fuzzing), and the read helpers of the receive loop.
#pragma once

#include <cstddef>
#include <string>

namespace tabla::tcp {

class NetworkStream {
 public:
  virtual ~NetworkStream() = default;
  // Reads up to `size` bytes: the count read, 0 at the end of the stream, -1 on an I/O error.
  virtual long Read(char* buffer, size_t size) = 0;
  // Writes all of `data`; false with *error set when that fails.
  virtual bool Write(const char* data, size_t size, std::string* error) = 0;
  // Ends the stream for both directions; reads and writes blocked on it return.
  virtual void Close() = 0;
};

struct NetworkStreamExtensions {
  // What one read returns, 0 also for an I/O error.
  static size_t ReadSafely(NetworkStream& stream, char* buffer, size_t offset, size_t size);
  // Fills buffer[0, amount); false as soon as a read yields nothing. An amount below 1 is true at once.
  static bool ReadExactly(NetworkStream& stream, char* buffer, long amount);
};

}  // namespace tabla::tcp
