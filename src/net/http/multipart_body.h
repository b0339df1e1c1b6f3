// The multipart/form-data body of a POST of an argument text: one section without a name
// ("Content-Disposition: form-data", "Content-Type: text/plain; charset=utf-8") between a random
// 40-character boundary that does not occur in the data.
#pragma once

#include <string>
#include <string_view>

namespace tabla::net {

struct MultipartBody {
  std::string content_type;  // multipart/form-data; boundary=...
  std::string body;
};

MultipartBody MakeUnnamedSection(std::string_view data);

}  // namespace tabla::net
