// TransferWorker: the package's downloads on a thread of their own (a libcurl multi handle).
//
// A file transfer fetches one bundle into "<target>.part" and continues a partial file with a Range
// request: a 206 appends, a 200 rewrites from the start, a 416 deletes the partial file and starts
// over (once). Connections are kept alive; at most `parallel` transfers run at a time and the worker
// starts the next queued one itself as one ends. A transfer that receives no byte for
// `stall_seconds` is aborted; there is no total time-out. A complete file is hashed (SHA-256) on a
// verify thread and renamed onto its target only when the digest matches; a mismatch deletes it.
// A failed transfer keeps its partial file for the next attempt.
//
// A memory transfer fetches a small answer (the version records) into memory, up to `max_bytes`.
//
// URLs: https (the peer verified, with `ca_file` when given); plain http only to 127.0.0.1, ::1 and
// localhost and only with `allow_loopback_http`; anything else fails at once. Redirects follow the
// same schemes.
//
// Pause stops a transfer (its partial file stays); Resume queues it again. Everything the transfers
// report waits in a queue for Drain(), which the package calls once per frame on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tabla::content {

struct TransferOptions {
  int parallel = 4;
  int stall_seconds = 30;
  int connect_timeout_seconds = 30;
  std::string ca_file;
  bool allow_loopback_http = false;
};

struct TransferEvent {
  enum class Kind { Progress, Finished };
  Kind kind = Kind::Progress;
  int id = 0;
  std::int64_t bytes = 0;  // the partial file's size (or the body received) now
  bool ok = false;
  std::string error;
  std::string body;  // memory transfers
  long status = 0;   // the HTTP status, 0 when none came
};

// Whether the worker would fetch this URL under these options.
bool TransferUrlAllowed(const std::string& url, bool allow_loopback_http);

class TransferWorker {
 public:
  explicit TransferWorker(TransferOptions options);
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  int StartFile(const std::string& url, const std::filesystem::path& target, std::int64_t size,
                const std::string& sha256);
  int StartMemory(const std::string& url, std::size_t max_bytes);
  void Pause(int id);
  void Resume(int id);
  // Ends the transfer with the error "cancelled"; the partial file stays.
  void Cancel(int id);

  std::vector<TransferEvent> Drain();
  // Waits until every transfer asked for before the call has ended (paused ones excepted) and its
  // report waits for Drain; false when `limit` passed first. The virtual clock's lockstep.
  bool WaitIdle(std::chrono::milliseconds limit);
  // Bytes per second received over the last second, all transfers together.
  double Bandwidth() const { return bandwidth_.load(); }

  struct Job;
  void Count(std::int64_t bytes) { received_ += bytes; }

 private:
  struct Command {
    enum class Kind { Start, Pause, Resume, Cancel } kind;
    int id;
    std::shared_ptr<Job> job;
    std::uint64_t sequence = 0;
  };
  void Push(Command command);
  void Run();
  void Apply(Command& command);
  void FillSlots();
  void Begin(Job& job);
  void Finish(Job& job, bool ok, std::string error);
  void Done(Job& job, int curl_code);
  void Detach(Job& job);
  void Emit(TransferEvent event);
  void Verify(std::shared_ptr<Job> job);
  void VerifyLoop();
  void Measure();

  TransferOptions options_;
  void* multi_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> next_id_{1};
  std::atomic<double> bandwidth_{0};
  std::atomic<std::int64_t> received_{0};
  std::atomic<std::uint64_t> sent_{0};          // commands pushed
  std::atomic<std::uint64_t> idle_through_{0};  // commands applied with nothing left running
  std::atomic<int> verifying_{0};

  std::mutex commands_mutex_;
  std::vector<Command> commands_;
  std::mutex events_mutex_;
  std::vector<TransferEvent> events_;

  // Worker thread only.
  std::map<int, std::shared_ptr<Job>> jobs_;
  std::deque<int> queued_;
  int active_ = 0;
  std::uint64_t applied_ = 0;
  std::deque<std::pair<double, std::int64_t>> samples_;

  std::mutex verify_mutex_;
  std::condition_variable verify_cv_;
  std::deque<std::shared_ptr<Job>> verify_queue_;
  std::vector<std::thread> verifiers_;
  std::thread thread_;
};

}  // namespace tabla::content
