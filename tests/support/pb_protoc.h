// protoc as the reference peer of the pb tests: builds descriptor sets from .proto files and turns
// protobuf text format into wire bytes and back, the way the real protobuf library does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tabla::testing {

class Protoc {
 public:
  // `dir` holds the .proto files; `files` are the ones to compile (their imports come along).
  Protoc(std::filesystem::path dir, std::vector<std::string> files);

  // The serialized FileDescriptorSet (with imports), built on first use. Throws when protoc fails.
  const std::string& DescriptorSet();
  std::filesystem::path DescriptorSetPath();
  // Text format of `type` to wire bytes. Throws when protoc rejects the text.
  std::string Encode(const std::string& type, const std::string& text);
  // Wire bytes to text format. Throws when protoc rejects the bytes.
  std::string Decode(const std::string& type, const std::string& bytes);

 private:
  std::string Command(const std::string& action) const;

  std::filesystem::path dir_;
  std::vector<std::string> files_;
  TempDir temp_;
  std::string descriptor_set_;
};

// The folder of the pb fixtures in the source tree.
std::filesystem::path PbFixtureDir();

}  // namespace tabla::testing
