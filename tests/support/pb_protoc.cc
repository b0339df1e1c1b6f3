/*
 * Builds protoc command lines over one fixed list of .proto files and runs them through the shell,
 * passing data through files in a temporary folder that lives as long as the object. The
 * descriptor set is built once and kept, while encoding and decoding start a new protoc process on
 * each call. A non-zero exit status becomes an exception.
 */
#include "support/pb_protoc.h"

#include <stdexcept>

namespace tabla::testing {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::filesystem::path PbFixtureDir() {
  return std::filesystem::path(TABLA_SOURCE_DIR) / "tests" / "engine" / "pb" / "fixtures";
}

Protoc::Protoc(std::filesystem::path dir, std::vector<std::string> files)
    : dir_(std::move(dir)), files_(std::move(files)) {}

std::string Protoc::Command(const std::string& action) const {
  std::string command = "protoc " + action + " -I " + Quote(dir_.string());
  for (const std::string& f : files_) command += " " + Quote(f);
  return command;
}

std::filesystem::path Protoc::DescriptorSetPath() {
  // Called for its side effect: set.pb must have been written before its path is handed out.
  DescriptorSet();
  return temp_ / "set.pb";
}

const std::string& Protoc::DescriptorSet() {
  // An empty string stands for "not built yet", so a failed build is tried again on the next call.
  if (!descriptor_set_.empty()) return descriptor_set_;
  const auto out = temp_ / "set.pb";
  if (RunCommand(Command("--include_imports --descriptor_set_out=" + Quote(out.string()))) != 0)
    throw std::runtime_error("protoc cannot build the descriptor set");
  descriptor_set_ = ReadFile(out);
  return descriptor_set_;
}

std::string Protoc::Encode(const std::string& type, const std::string& text) {
  const auto in = temp_ / "encode.txt";
  WriteFile(in, text);
  std::string bytes;
  if (RunCommand(Command("--encode=" + Quote(type)) + " < " + Quote(in.string()), &bytes) != 0)
    throw std::runtime_error("protoc --encode rejected: " + text);
  return bytes;
}

std::string Protoc::Decode(const std::string& type, const std::string& bytes) {
  const auto in = temp_ / "decode.bin";
  WriteFile(in, bytes);
  std::string text;
  if (RunCommand(Command("--decode=" + Quote(type)) + " < " + Quote(in.string()) + " 2>/dev/null", &text) !=
      0)
    throw std::runtime_error("protoc --decode rejected the bytes");
  return text;
}

}  // namespace tabla::testing
