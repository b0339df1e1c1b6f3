/*
 * Turns each recorded call into one JSON object with a sequence number, a frame and a thread, and
 * sends it to a file, to memory or to both. Add takes the thread and frame from a thread-local
 * tag; entries of the main thread are written at once, while those of the UI thread wait for
 * FlushHeld. One mutex guards the path, the counter and both entry lists. TypedText passes texts
 * through Redact, which masks secret values inside JSON.
 */
#include "engine/java/journal.h"

#include <fmt/format.h>

#include <functional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"

namespace engine::java {
bool IsSecretKey(std::string_view key) {
  for (std::string_view secret :
       {"purchase", "receipt", "token", "accessToken", "access_token", "idToken", "secret", "fcmToken"})
    if (key == secret) return true;
  return false;
}

// The text comes back unchanged when it is not a JSON object or array, or holds nothing to mask;
// otherwise it is dumped anew without its original spacing. For example {"token": "abc", "n": 1}
// becomes {"token":"***","n":1}.
std::string Redact(std::string_view text) {
  if (text.find_first_of("{[") == std::string_view::npos) return std::string(text);
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return std::string(text);
  // ordered_json keeps the key order of the text
  bool changed = false;
  std::function<void(nlohmann::ordered_json&)> walk = [&](nlohmann::ordered_json& v) {
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        // The whole value is replaced, be it a number or an object; a null stays, which shows that
        // there was no value.
        if (IsSecretKey(it.key()) && !it.value().is_null()) {
          it.value() = "***";
          changed = true;
        } else {
          walk(it.value());
        }
      }
    } else if (v.is_array()) {
      for (auto& item : v) walk(item);
    } else if (v.is_string()) {
      // A JSON text inside a text (a raw SDK result passed on under "info") hides its secrets too.
      const std::string& inner = v.get_ref<const std::string&>();
      if (inner.find_first_of("{[") == std::string::npos) return;
      std::string redacted = Redact(inner);
      if (redacted != inner) {
        v = redacted;
        changed = true;
      }
    }
  };
  walk(parsed);
  if (!changed) return std::string(text);
  return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json TypedText(std::string_view text) {
  nlohmann::ordered_json out;
  out["type"] = "String";
  out["value"] = Redact(text);
  return out;
}

namespace detail {
ThreadTag& CurrentTag() {
  thread_local ThreadTag tag;
  return tag;
}
}  // namespace detail

Journal& Journal::Global() {
  static Journal journal;
  return journal;
}

void Journal::ConfigureFromSettings() {
  std::string name;
  try {
    name = Settings::Global().GetString("platform.journal");
  } catch (const SettingsError& e) {
    // The name stays empty here, so SetFile below turns the file off.
    Log::Error(e.what());
  }
  SetFile(name.empty() ? std::filesystem::path()
                       : std::filesystem::path(Application::persistentDataPath()) / name);
}

void Journal::SetFile(const std::filesystem::path& path) {
  std::lock_guard lock(mu_);
  path_ = path;
  if (path_.empty()) return;
  try {
    // Writing no bytes tries the path right away; on failure path_ is cleared, so Write does not
    // try it again for each entry.
    files::WriteBytes(path_, "");
  } catch (const FileError& e) {
    Log::Error(fmt::format("platform journal: {}; the journal stays in memory", e.what()));
    path_.clear();
  }
}

void Journal::Add(JournalEntry entry) {
  const detail::ThreadTag& tag = detail::CurrentTag();
  int frame = tag.frame;
  if (frame < 0) {
    World* world = World::Current();
    frame = world ? world->frame_time().frame_count : 0;
  }
  std::lock_guard lock(mu_);
  if (path_.empty() && !capture_) return;
  if (std::string_view(tag.thread) == "ui") {
    // The frame is fixed now, but the sequence number is given in FlushHeld: if the main thread
    // writes 1 and 2 around a held entry, that entry gets 3 or later. Where UI entries land thus
    // depends on the flush and not on thread timing.
    held_.emplace_back(frame, std::move(entry));
    return;
  }
  Write(frame, tag.thread, std::move(entry));
}

void Journal::FlushHeld() {
  std::lock_guard lock(mu_);
  for (auto& [frame, entry] : held_) Write(frame, "ui", std::move(entry));
  held_.clear();
}

// The caller must hold mu_, which is not recursive and so must not be locked again here.
void Journal::Write(int frame, const char* thread, JournalEntry entry) {
  nlohmann::ordered_json line;
  line["seq"] = ++seq_;
  line["frame"] = frame;
  line["thread"] = thread;
  line["kind"] = std::move(entry.kind);
  line["class"] = std::move(entry.class_name);
  line["method"] = std::move(entry.method);
  line["args"] = std::move(entry.args);
  if (entry.threw) {
    line["threw"] = *entry.threw;
  } else {
    line["return"] = entry.result ? std::move(*entry.result) : nlohmann::ordered_json{{"type", "void"}};
  }
  if (!path_.empty()) {
    try {
      files::AppendBytes(path_,
                         line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    } catch (const FileError& e) {
      Log::Error(fmt::format("platform journal: {}", e.what()));
    }
  }
  // Comes last because it moves the line away.
  if (capture_) captured_.push_back(std::move(line));
}

void Journal::SetCapture(bool on) {
  std::lock_guard lock(mu_);
  capture_ = on;
}

std::vector<nlohmann::ordered_json> Journal::Captured() const {
  std::lock_guard lock(mu_);
  return captured_;
}

void Journal::ClearCaptured() {
  std::lock_guard lock(mu_);
  captured_.clear();
}

// Held entries are dropped without being written.
void Journal::Reset() {
  std::lock_guard lock(mu_);
  path_.clear();
  capture_ = false;
  seq_ = 0;
  captured_.clear();
  held_.clear();
}

}  // namespace engine::java
