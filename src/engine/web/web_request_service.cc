#include "engine/web/web_request_service.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/web/web_request.h"
#include "engine/web/web_request_worker.h"

namespace engine {
namespace {

WebRequestService* g_current = nullptr;

// What a lockstep wait adds to a request's own time-out before giving up on it: curl's own timer
// normally ends the transfer first.
constexpr std::chrono::milliseconds kTimeoutGrace{1000};

}  // namespace

WebRequestService::WebRequestService(Options options) : options_(std::move(options)) {
  CheckClientOptions(options_);
  worker_ = std::make_unique<WebRequestWorker>(options_);
}

WebRequestService::~WebRequestService() {
  worker_.reset();  // stops every transfer before the requests learn they are gone
  ready_.clear();
  for (auto& [id, flight] : in_flight_) flight.request->ServiceGone();
  in_flight_.clear();
  if (g_current == this) g_current = nullptr;
}

WebRequestService* WebRequestService::Current() {
  return g_current;
}

WebRequestService::Scope::Scope(WebRequestService& service) : previous_(g_current) {
  g_current = &service;
}

WebRequestService::Scope::~Scope() {
  g_current = previous_;
}

void WebRequestService::SetLockstep(bool on, std::chrono::milliseconds limit) {
  lockstep_ = on;
  lockstep_limit_ = limit;
}

std::uint64_t WebRequestService::Start(std::shared_ptr<WebRequest> request, WebRequestData data,
                                       std::shared_ptr<WebProgress> progress) {
  std::uint64_t id = next_id_++;
  auto wait = data.timeout.count() > 0 ? data.timeout + kTimeoutGrace : lockstep_limit_;
  in_flight_.emplace(id, Flight{std::move(request), frame_, std::chrono::steady_clock::now() + wait});
  worker_->Start(id, std::move(data), std::move(progress));
  return id;
}

void WebRequestService::Cancel(std::uint64_t id) {
  worker_->Cancel(id);
}

void WebRequestService::Collect() {
  for (auto& [id, completion] : worker_->TakeCompleted())
    ready_.emplace_back(id, std::make_unique<WebCompletion>(std::move(completion)));
}

// Lockstep: waits until every request of an earlier frame has its result; one past its deadline is
// stopped and gets a time-out result in its place (the worker's own "aborted" result for it is then
// dropped, its request being gone).
void WebRequestService::WaitForDue() {
  for (;;) {
    Collect();
    std::unordered_set<std::uint64_t> ready;
    for (const Ready& r : ready_) ready.insert(r.first);
    std::vector<std::uint64_t> missing;
    for (const auto& [id, flight] : in_flight_) {
      if (flight.frame < frame_ && !ready.contains(id)) missing.push_back(id);
    }
    if (missing.empty()) return;
    auto now = std::chrono::steady_clock::now();
    auto earliest = std::chrono::steady_clock::time_point::max();
    for (std::uint64_t id : missing) {
      const Flight& flight = in_flight_.at(id);
      if (flight.deadline > now) {
        earliest = std::min(earliest, flight.deadline);
        continue;
      }
      worker_->Cancel(id);
      auto timeout = std::make_unique<WebCompletion>();
      timeout->response.result = WebResult::ConnectionError;
      timeout->response.error = kWebErrorTimeout;
      timeout->response.final_url = flight.request->requestedUrl();
      ready_.emplace_back(id, std::move(timeout));
    }
    if (earliest != std::chrono::steady_clock::time_point::max())
      worker_->WaitForCompleted(std::chrono::ceil<std::chrono::milliseconds>(earliest - now));
  }
}

void WebRequestService::DeliverOne(Ready ready) {
  auto found = in_flight_.find(ready.first);
  if (found == in_flight_.end()) return;
  std::shared_ptr<WebRequest> request = std::move(found->second.request);
  in_flight_.erase(found);
  try {
    request->Complete(std::move(*ready.second));
  } catch (const std::exception& e) {
    Log::Exception(std::string("web request delivery: ") + e.what());
  } catch (...) {
    Log::Exception("web request delivery: an exception that is not a std::exception");
  }
}

void WebRequestService::Deliver() {
  if (delivering_) return;
  delivering_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  if (!lockstep_) {
    Collect();
    // Only what is here now: a result that finishes during a callback waits for the next call.
    for (size_t n = ready_.size(); n > 0 && !ready_.empty(); --n) {
      Ready next = std::move(ready_.front());
      ready_.pop_front();
      DeliverOne(std::move(next));
    }
    return;
  }
  WaitForDue();
  std::vector<std::uint64_t> due;
  for (const auto& [id, flight] : in_flight_)
    if (flight.frame < frame_) due.push_back(id);
  std::sort(due.begin(), due.end());
  for (std::uint64_t id : due) {
    auto it = std::find_if(ready_.begin(), ready_.end(), [id](const Ready& r) { return r.first == id; });
    if (it == ready_.end()) continue;
    Ready next = std::move(*it);
    ready_.erase(it);
    DeliverOne(std::move(next));
  }
  // Results of requests that are gone (stopped after a time-out) are dropped.
  std::erase_if(ready_, [this](const Ready& r) { return !in_flight_.contains(r.first); });
}

bool WebRequestService::WaitForDelivery(std::chrono::milliseconds timeout) {
  if (!ready_.empty()) return true;
  return worker_->WaitForCompleted(timeout);
}

}  // namespace engine
