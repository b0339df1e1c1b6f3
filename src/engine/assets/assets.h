// Plain asset kinds: TextAsset (the bytes of a text or binary file) and DataAsset (the base of data
// records described in JSON files with a "$type" naming a registered asset type).
#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  ENGINE_OBJECT_TYPE("TextAsset")
  TextAsset(std::string name, std::string bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}
  const std::string& text() const { return bytes_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class DataAsset : public Object {
 public:
  ENGINE_OBJECT_TYPE("DataAsset")
};

}  // namespace engine
