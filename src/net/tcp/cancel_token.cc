#include "net/tcp/cancel_token.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace tabla::tcp {

CancelToken::CancelToken() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

CancelToken::~CancelToken() {
  close(fd_);
}

void CancelToken::Cancel() {
  if (cancelled_.exchange(true)) return;
  const std::uint64_t one = 1;
  // A full counter is still readable, so a failed write loses nothing.
  [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
}

}  // namespace tabla::tcp
