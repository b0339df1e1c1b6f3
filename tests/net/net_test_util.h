// Helpers of the network tests: hex, the OpenSSL command line as the independent AES peer, the
// captured engine log, child processes that print their port on the first line, and the open
// sockets of this process.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tabla::testing {

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

inline std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// `openssl enc -aes-<bits>-ecb` (PKCS#7 padding is its default) over `input`.
inline std::string OpensslAesEcb(std::string_view key, std::string_view input, bool decrypt) {
  TempDir dir;
  WriteFile(dir / "in", std::string(input));
  const std::string cmd = "openssl enc -aes-" + std::to_string(key.size() * 8) + "-ecb" +
                          (decrypt ? " -d" : "") + " -K " + Hex(key) + " -in '" + (dir / "in").string() +
                          "' -out '" + (dir / "out").string() + "' 2>/dev/null";
  if (RunCommand(cmd) != 0) throw std::runtime_error("openssl enc failed");
  return ReadFile(dir / "out");
}

// The shared log capture, on the calling thread as the main thread, with the entries queued by
// connection threads delivered before each look.
class NetLogCapture : public LogCapture {
 public:
  NetLogCapture() { engine::Log::SetMainThread(); }

  const std::vector<engine::LogEntry>& Delivered() {
    engine::Log::DeliverQueued();
    return entries;
  }
  std::vector<std::string> Containing(std::string_view part) {
    std::vector<std::string> out;
    for (const auto& e : Delivered()) {
      if (e.message.find(part) != std::string::npos) out.push_back(e.message);
    }
    return out;
  }
  std::vector<std::string> Messages(engine::LogType type) {
    std::vector<std::string> out;
    for (const auto& e : Delivered()) {
      if (e.type == type) out.push_back(e.message);
    }
    return out;
  }
};

// Polls `done` every millisecond, running `step` before each check, until it holds or `limit`
// passes; the result of the last check.
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (step) step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Descriptors of this process that are sockets.
inline int OpenSocketCount() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && target.string().rfind("socket:", 0) == 0) ++n;
  }
  return n;
}

inline std::string SourcePath(const std::string& relative) {
  return std::string(TABLA_SOURCE_DIR) + "/" + relative;
}
inline std::string BinaryPath(const std::string& relative) {
  return std::string(TABLA_BINARY_DIR) + "/" + relative;
}

}  // namespace tabla::testing
