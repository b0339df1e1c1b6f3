// WebRequestService: runs the engine's web requests. One worker thread drives every transfer on a
// libcurl multi handle (a thread waiting in WaitForDelivery() or a lockstep Deliver() drives them
// itself meanwhile, so a result needs no hand-over between threads); finished results wait in a
// queue until the main thread calls Deliver() (the frame loop does, once a frame), which applies
// them to their WebRequest objects and calls their completion callbacks. Until then a request reads
// as not done.
//
// A sent request is kept alive by the service until its result is delivered, so a caller may drop
// its reference and still get the callback. Results are taken one at a time: a callback that throws
// is logged and the results after it are still delivered, once each.
//
// Lockstep (the virtual clock's mode): frames are counted by BeginFrame(), and Deliver() in frame N+1
// waits for every request sent in frame N or before and delivers exactly those, in the order they
// were sent, so a run gives the same results in the same frames whatever the machine's speed. A
// request that has not finished by its own time-out (plus a short grace), or by the lockstep limit
// when it has none, is stopped and fails with "Request timeout". Destroying the service stops the worker at once: requests
// still in flight read as done with "Request aborted" and their callbacks are not called.
//
// The engine's world owns one and makes it current with a Scope; WebRequest::Send() uses the current
// one. All functions but WaitForDelivery() belong to the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/web/web_message.h"

namespace engine {

class WebRequest;
class WebRequestWorker;
struct WebCompletion;

class WebRequestService {
 public:
  using Options = WebClientOptions;

  explicit WebRequestService(Options options = {});
  ~WebRequestService();
  WebRequestService(const WebRequestService&) = delete;
  WebRequestService& operator=(const WebRequestService&) = delete;

  // The service WebRequest::Send() uses; null when none is current.
  static WebRequestService* Current();

  // Makes a service current for its lifetime and restores the previous one after.
  class Scope {
   public:
    explicit Scope(WebRequestService& service);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WebRequestService* previous_;
  };

  const Options& options() const { return options_; }

  // Lockstep mode (see above); `limit` bounds the wait for a request without a time-out.
  void SetLockstep(bool on, std::chrono::milliseconds limit = kDefaultLockstepLimit);
  bool lockstep() const { return lockstep_; }
  static constexpr std::chrono::milliseconds kDefaultLockstepLimit{60'000};
  // A new frame begins: requests sent from now on belong to it.
  void BeginFrame() { ++frame_; }

  // Applies the results that are due and calls the callbacks: without lockstep every result that
  // finished since the last call, in the order the transfers finished. A callback that throws is
  // logged and the delivery goes on. A call from inside a callback does nothing.
  void Deliver();
  // Waits until a result is ready to be delivered or `timeout` passed; true when one is ready.
  bool WaitForDelivery(std::chrono::milliseconds timeout);
  // Requests sent and not yet delivered.
  std::size_t in_flight() const { return in_flight_.size(); }

 private:
  friend class WebRequest;

  struct Flight {
    std::shared_ptr<WebRequest> request;
    std::uint64_t frame;
    std::chrono::steady_clock::time_point deadline;  // lockstep: when waiting for it ends
  };
  using Ready = std::pair<std::uint64_t, std::unique_ptr<WebCompletion>>;

  std::uint64_t Start(std::shared_ptr<WebRequest> request, WebRequestData data,
                      std::shared_ptr<WebProgress> progress);
  void Cancel(std::uint64_t id);
  void Collect();
  void WaitForDue();
  void DeliverOne(Ready ready);

  const Options options_;
  std::uint64_t next_id_ = 1;
  std::uint64_t frame_ = 0;
  bool lockstep_ = false;
  bool delivering_ = false;
  std::chrono::milliseconds lockstep_limit_ = kDefaultLockstepLimit;
  std::unordered_map<std::uint64_t, Flight> in_flight_;
  std::deque<Ready> ready_;  // taken from the worker, not yet delivered
  std::unique_ptr<WebRequestWorker> worker_;
};

}  // namespace engine
