// The thread that runs a service's transfers. It owns a libcurl multi handle and every easy handle
// on it, starts a transfer as soon as it is handed over (the poll is woken when the worker sleeps in
// it, once for everything handed over meanwhile), and queues each finished transfer's completion
// for the main thread to take (those of one pass together). Every started transfer yields exactly
// one completion (a cancelled one reads "Request aborted"), unless the worker goes first. The easy
// handles of finished transfers are kept, a few, for the next ones.
//
// A thread that waits in WaitForCompleted() drives the transfers itself meanwhile (the worker parks,
// and stays parked for a grace of 2 ms after, so that a loop that waits again soon needs no
// hand-over): results then need no wake-up between threads. Transfers handed over during the grace
// start at the next wait, or when the grace ends.
//
// Start, Cancel, TakeCompleted and WaitForCompleted may be called from any thread. Destruction stops
// the thread promptly and drops unfinished transfers and untaken completions; their temporary
// download files are removed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/web/web_message.h"
#include "engine/web/web_transfer.h"

namespace engine {

class WebRequestWorker {
 public:
  using Completed = std::vector<std::pair<std::uint64_t, WebCompletion>>;

  explicit WebRequestWorker(WebClientOptions options);
  ~WebRequestWorker();
  WebRequestWorker(const WebRequestWorker&) = delete;
  WebRequestWorker& operator=(const WebRequestWorker&) = delete;

  void Start(std::uint64_t id, WebRequestData request, std::shared_ptr<WebProgress> progress);
  // Stops the transfer `id` if it still runs; one that already finished keeps its completion.
  void Cancel(std::uint64_t id);

  Completed TakeCompleted();
  // Waits until a completion is there to take or `timeout` passed; true when one is there.
  bool WaitForCompleted(std::chrono::milliseconds timeout);

 private:
  struct Command {
    bool cancel = false;
    std::uint64_t id = 0;
    WebRequestData request;
    std::shared_ptr<WebProgress> progress;
  };
  struct Running {
    std::uint64_t id;
    std::unique_ptr<WebTransfer> transfer;
  };
  struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };

  void Push(Command command);
  void Run();
  bool LeftToAssistant(std::chrono::steady_clock::time_point now) const;  // mu_ held
  // The rest runs on the thread that holds drive_mu_.
  void DriveUntilCompleted(std::chrono::steady_clock::time_point deadline);
  void Pass();
  void Begin(Command& command);
  void End(std::uint64_t id);
  void CollectFinished();
  void Post(std::uint64_t id, WebCompletion completion);
  void Recycle(WebTransfer& transfer);
  void Publish();

  const WebClientOptions options_;
  std::unique_ptr<CURLM, MultiDeleter> multi_;

  std::mutex mu_;
  std::condition_variable completed_cv_;
  std::condition_variable drive_cv_;  // the worker parks here while a waiting thread drives
  std::vector<Command> commands_;
  bool polling_ = false;    // the driver sleeps in the poll (or is about to): a command must wake it
  bool assisting_ = false;  // a waiting thread drives the transfers
  std::chrono::steady_clock::time_point assist_ended_;
  bool stopping_ = false;
  Completed completed_;

  // Whoever calls the multi handle holds drive_mu_; the state below goes with it.
  std::mutex drive_mu_;
  std::unordered_map<CURL*, Running> running_;
  std::unordered_map<std::uint64_t, CURL*> handle_of_;
  Completed outbox_;                   // completions of this pass, published together
  std::vector<CurlEasyHandle> spare_;  // handles of finished transfers, reset

  std::thread thread_;
};

}  // namespace engine
