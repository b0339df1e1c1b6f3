// The haptic clip model (a ".haptic" file's JSON): version, metadata and the continuous signal's two
// envelopes, amplitude points (with an optional emphasis) and frequency points, times in seconds from
// the clip's start. JSON names are the member names; Parse ignores null values (the member keeps its
// default) and throws std::invalid_argument for a text that is no clip (bad JSON, a wrong type).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace LumenoVibrations::Runtime {

struct version {
  std::int32_t major = 0, minor = 0, patch = 0;
};

struct metadata {
  std::string author, editor, source, project;
  nlohmann::json tags = nlohmann::json::array();
  std::string description;
};

struct emphasis {
  float amplitude = 0, frequency = 0;
  emphasis Clone() const { return *this; }
};

struct envelopesItem {
  float time = 0;
};

struct amplitudeItem : envelopesItem {
  float amplitude = 0;
  std::optional<Runtime::emphasis> emphasis;
  amplitudeItem Clone() const { return *this; }
};

struct frequencyItem : envelopesItem {
  float frequency = 0;
  frequencyItem Clone() const { return *this; }
};

struct envelopes {
  std::vector<amplitudeItem> amplitude;
  std::vector<frequencyItem> frequency;
};

struct continuous {
  Runtime::envelopes envelopes;
};

struct signals {
  Runtime::continuous continuous;
};

class HapticConfig {
 public:
  Runtime::version version;
  Runtime::metadata metadata;
  Runtime::signals signals;

  static HapticConfig Parse(const std::string& json);
  void SetDefaultHapticConfig();
};

}  // namespace LumenoVibrations::Runtime
