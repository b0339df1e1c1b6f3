/*
 * Turns clip JSON into a HapticConfig by walking the nested objects with three helpers: Read
 * copies a value, Object steps into a child and ReadList collects points. Members start at their
 * defaults, which the helpers leave alone when a key is absent or null. Parse fills a local clip,
 * so a failing text gives the caller no half-filled result.
 */
#include "platform/services/haptic_config.h"

#include <stdexcept>

namespace LumenoVibrations::Runtime {
namespace {

using nlohmann::json;

// The member `key` of `object` into `out`, unless absent or null.
template <class T>
void Read(const json& object, const char* key, T& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  out = it->get<T>();
}

// Absent and null both come back as nullptr, which callers take as nothing to read; any other
// non-object throws. The pointer refers into the parsed tree, so it lives only as long as root.
const json* Object(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" is not an object");
  return &*it;
}

template <class Item, class F>
void ReadList(const json& object, const char* key, std::vector<Item>& out, F read_item) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_array()) throw std::invalid_argument(std::string("\"") + key + "\" is not a list");
  for (const json& point : *it) {
    // Null points are dropped, so [null, {"time": 0.5}] adds one item at 0.5 s. Points keep the
    // file's order; their times are not sorted or checked.
    if (point.is_null()) continue;
    if (!point.is_object()) throw std::invalid_argument(std::string("a point of \"") + key + "\" is not an object");
    Item item;
    Read(point, "time", item.time);
    read_item(point, item);
    out.push_back(std::move(item));
  }
}

}  // namespace

HapticConfig HapticConfig::Parse(const std::string& text) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) throw std::invalid_argument("the haptic clip is not JSON");
  if (!root.is_object()) throw std::invalid_argument("the haptic clip is not a JSON object");
  HapticConfig clip;
  try {
    if (const json* v = Object(root, "version")) {
      Read(*v, "major", clip.version.major);
      Read(*v, "minor", clip.version.minor);
      Read(*v, "patch", clip.version.patch);
    }
    if (const json* m = Object(root, "metadata")) {
      Read(*m, "author", clip.metadata.author);
      Read(*m, "editor", clip.metadata.editor);
      Read(*m, "source", clip.metadata.source);
      Read(*m, "project", clip.metadata.project);
      Read(*m, "tags", clip.metadata.tags);
      Read(*m, "description", clip.metadata.description);
    }
    const json* s = Object(root, "signals");
    const json* c = s ? Object(*s, "continuous") : nullptr;
    const json* e = c ? Object(*c, "envelopes") : nullptr;
    if (e) {
      Runtime::envelopes& out = clip.signals.continuous.envelopes;
      ReadList(*e, "amplitude", out.amplitude, [](const json& point, amplitudeItem& item) {
        Read(point, "amplitude", item.amplitude);
        if (const json* em = Object(point, "emphasis")) {
          // An empty emphasis object still counts: {} sets the optional with amplitude and
          // frequency 0, while an absent or null one leaves it unset.
          Runtime::emphasis accent;
          Read(*em, "amplitude", accent.amplitude);
          Read(*em, "frequency", accent.frequency);
          item.emphasis = accent;
        }
      });
      ReadList(*e, "frequency", out.frequency,
               [](const json& point, frequencyItem& item) { Read(point, "frequency", item.frequency); });
    }
  } catch (const json::exception& error) {
    // A wrong value type raises nlohmann's own exception inside get, translated here so callers
    // meet one type. The invalid_argument errors from Object and ReadList are not json exceptions
    // and pass straight through.
    throw std::invalid_argument(std::string("the haptic clip does not read: ") + error.what());
  }
  return clip;
}

void HapticConfig::SetDefaultHapticConfig() {
  version = Runtime::version{1, 0, 0};
  metadata = Runtime::metadata{"KVW", "LumenoHapticEditor", "LumenoVibrations", "LumenoVibrations", json::array(), ""};
  Runtime::envelopes& e = signals.continuous.envelopes;
  // Cleared first so that a clip already holding points ends with exactly two in each envelope, at
  // 0.5 s and 1 s.
  e.amplitude.clear();
  e.frequency.clear();
  for (float t : {0.5f, 1.0f}) {
    amplitudeItem a;
    a.time = t;
    a.amplitude = 0.2f;
    e.amplitude.push_back(a);
    frequencyItem f;
    f.time = t;
    f.frequency = 0.8f;
    e.frequency.push_back(f);
  }
}

}  // namespace LumenoVibrations::Runtime
