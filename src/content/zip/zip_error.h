// ZipError: why packing or unpacking an archive stopped.
#pragma once

#include <stdexcept>

namespace tabla::zip {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tabla::zip
