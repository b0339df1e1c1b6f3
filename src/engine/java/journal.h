// The journal of the simulated platform: one JSON object per line for every Java call, Java-side
// message, device action and SDK stand-in call, written as it happens:
//   {"seq":1,"frame":3,"thread":"main","kind":"static","class":"com.x.Y","method":"m",
//    "args":[{"type":"String","value":"a"}],"return":{"type":"void"}}
// "kind" is "static", "call", "new", "field", "ui" (a runnable posted to the UI thread), "send" (a
// message of the Java side to a scene object: "class" is the object), "device" or "sdk"; a throw
// gives "threw" ("class: message") instead of "return". "thread" is "main" or "ui"; "frame" is the
// frame in which the main thread made the call or posted the runnable.
//
// Texts that are JSON show the values of the secret keys (purchase, receipt, token, accessToken,
// access_token, idToken, secret, fcmToken) as "***", at any depth, also inside texts that are JSON. The file is the setting "platform.journal",
// relative to the persistent data folder ("" or absent: no file); tests capture entries in memory.
// Thread-safe.
#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

// A JSON text with the values of the secret keys replaced by "***"; other texts as they are.
std::string Redact(std::string_view text);
bool IsSecretKey(std::string_view key);
// {"type":"String","value": the redacted text}.
nlohmann::ordered_json TypedText(std::string_view text);

struct JournalEntry {
  std::string kind;
  std::string class_name;
  std::string method;
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  std::optional<nlohmann::ordered_json> result;  // absent when it threw
  std::optional<std::string> threw;
};

class Journal {
 public:
  static Journal& Global();

  // Opens the file the setting names (closing any other); an unusable path logs an error and the
  // journal goes on in memory only.
  void ConfigureFromSettings();
  void SetFile(const std::filesystem::path& path);
  const std::filesystem::path& file() const { return path_; }

  void Add(JournalEntry entry);
  // Writes the entries the UI thread made, in the order it made them.
  void FlushHeld();

  // In-memory capture for tests.
  void SetCapture(bool on);
  std::vector<nlohmann::ordered_json> Captured() const;
  void ClearCaptured();

  // Back to no file, no capture, sequence 0.
  void Reset();

 private:
  mutable std::mutex mu_;
  std::filesystem::path path_;
  bool capture_ = false;
  long seq_ = 0;
  std::vector<nlohmann::ordered_json> captured_;
  std::vector<std::pair<int, JournalEntry>> held_;  // the UI thread's, with their frames

  void Write(int frame, const char* thread, JournalEntry entry);
};

// Which thread and frame the entries made on this thread belong to.
namespace detail {
struct ThreadTag {
  const char* thread = "main";
  int frame = -1;  // -1: the current world's frame
};
ThreadTag& CurrentTag();
}  // namespace detail

}  // namespace engine::java
