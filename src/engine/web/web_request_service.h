// WebRequestService: runs the engine's web requests. One worker thread drives every transfer on a
// libcurl multi handle; finished results wait in a queue until the main thread calls Deliver() (the
// frame loop does, once a frame), which applies them to their WebRequest objects and calls their
// completion callbacks. Until then a request reads as not done.
//
// A sent request is kept alive by the service until its result is delivered, so a caller may drop
// its reference and still get the callback. Destroying the service stops the worker at once: requests
// still in flight read as done with "Request aborted" and their callbacks are not called.
//
// The engine's world owns one and makes it current with a Scope; WebRequest::Send() uses the current
// one. All functions but WaitForDelivery() belong to the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/web/web_message.h"

namespace engine {

class WebRequest;
class WebRequestWorker;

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

  // Applies every result that finished since the last call and calls the callbacks, in the order the
  // transfers finished. A callback that throws is logged and the delivery goes on.
  void Deliver();
  // Waits until a result is ready to be delivered or `timeout` passed; true when one is ready.
  bool WaitForDelivery(std::chrono::milliseconds timeout);
  // Requests sent and not yet delivered.
  std::size_t in_flight() const { return in_flight_.size(); }

 private:
  friend class WebRequest;

  std::uint64_t Start(std::shared_ptr<WebRequest> request, WebRequestData data,
                      std::shared_ptr<WebProgress> progress);
  void Cancel(std::uint64_t id);

  const Options options_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, std::shared_ptr<WebRequest>> in_flight_;
  std::unique_ptr<WebRequestWorker> worker_;
};

}  // namespace engine
