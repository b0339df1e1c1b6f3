/*
 * Builds the whole request body in memory as one string, with a fresh boundary for each call.
 */
#include "net/http/multipart_body.h"

#include <random>

namespace tabla::net {
namespace {

std::string RandomBoundary() {
  static constexpr std::string_view kAlphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // One generator per thread, seeded on first use, so concurrent callers share no state.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string out(40, '0');
  for (char& c : out) c = kAlphabet[pick(random)];
  return out;
}

}  // namespace

MultipartBody MakeUnnamedSection(std::string_view data) {
  std::string boundary;
  // A boundary found inside the data could end the section early, so draw until it is absent.
  do {
    boundary = RandomBoundary();
  } while (data.find(boundary) != std::string_view::npos);
  MultipartBody out;
  out.content_type = "multipart/form-data; boundary=" + boundary;
  out.body = "--" + boundary +
             "\r\nContent-Disposition: form-data\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
  out.body += data;
  out.body += "\r\n--" + boundary + "--\r\n";
  return out;
}

}  // namespace tabla::net
