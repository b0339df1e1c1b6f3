#include "engine/web/web_request_worker.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Longest sleep in the poll; a wake-up or one of curl's own timers ends it sooner.
constexpr int kPollMs = 1000;
// Easy handles kept for reuse; more finished at once are freed.
constexpr size_t kSpareHandles = 16;
// How long the worker leaves the transfers to a thread that drove them while waiting: one that
// waits again soon (a frame loop waiting for results) goes on without a hand-over.
constexpr std::chrono::milliseconds kDriveGrace{2};

}  // namespace

WebRequestWorker::WebRequestWorker(WebClientOptions options) : options_(std::move(options)) {
  EnsureCurlReady();
  multi_.reset(curl_multi_init());
  if (!multi_) throw std::runtime_error("cannot create a libcurl multi handle");
  thread_ = std::thread([this] { Run(); });
}

WebRequestWorker::~WebRequestWorker() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  drive_cv_.notify_all();
  curl_multi_wakeup(multi_.get());
  thread_.join();
}

void WebRequestWorker::Start(std::uint64_t id, WebRequestData request,
                             std::shared_ptr<WebProgress> progress) {
  Push(Command{false, id, std::move(request), std::move(progress)});
}

void WebRequestWorker::Cancel(std::uint64_t id) {
  Push(Command{true, id, {}, nullptr});
}

void WebRequestWorker::Push(Command command) {
  bool wake = false;
  {
    std::lock_guard lock(mu_);
    commands_.push_back(std::move(command));
    wake = std::exchange(polling_, false);
  }
  if (wake) curl_multi_wakeup(multi_.get());
}

WebRequestWorker::Completed WebRequestWorker::TakeCompleted() {
  std::lock_guard lock(mu_);
  return std::exchange(completed_, {});
}

bool WebRequestWorker::WaitForCompleted(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mu_);
  if (!completed_.empty()) return true;
  if (assisting_ || stopping_)  // another waiting thread drives
    return completed_cv_.wait_until(lock, deadline, [this] { return !completed_.empty(); });
  // The waiting thread drives the transfers itself: the worker leaves the poll and parks.
  assisting_ = true;
  const bool wake = std::exchange(polling_, false);
  lock.unlock();
  if (wake) curl_multi_wakeup(multi_.get());
  {
    std::lock_guard drive(drive_mu_);
    DriveUntilCompleted(deadline);
  }
  // The worker is not woken: it looks again when its grace ends.
  lock.lock();
  assisting_ = false;
  assist_ended_ = std::chrono::steady_clock::now();
  return !completed_.empty();
}

void WebRequestWorker::DriveUntilCompleted(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    Pass();
    std::unique_lock lock(mu_);
    const auto now = std::chrono::steady_clock::now();
    if (!completed_.empty() || stopping_ || now >= deadline) return;
    polling_ = true;  // a command from another thread wakes the poll
    lock.unlock();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(std::min<long long>(left, kPollMs)), nullptr);
  }
}

// True while the worker leaves the transfers to a waiting thread.
bool WebRequestWorker::LeftToAssistant(std::chrono::steady_clock::time_point now) const {
  return assisting_ || now < assist_ended_ + kDriveGrace;
}

void WebRequestWorker::Run() {
  for (;;) {
    {
      std::unique_lock lock(mu_);
      for (auto now = std::chrono::steady_clock::now(); !stopping_ && LeftToAssistant(now);
           now = std::chrono::steady_clock::now())
        drive_cv_.wait_until(lock, (assisting_ ? now : assist_ended_) + kDriveGrace);
      if (stopping_) break;
    }
    std::unique_lock drive(drive_mu_);
    {
      // A waiting thread may have taken over between the check and the lock.
      std::lock_guard lock(mu_);
      if (LeftToAssistant(std::chrono::steady_clock::now())) continue;
    }
    Pass();
    {
      // Commands handed over during this pass are taken now; from here on one wakes the poll.
      std::lock_guard lock(mu_);
      if (stopping_) break;
      if (assisting_ || !commands_.empty()) continue;
      polling_ = true;
    }
    curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
  }
  std::lock_guard drive(drive_mu_);
  for (auto& [easy, running] : running_) curl_multi_remove_handle(multi_.get(), easy);
  running_.clear();
  handle_of_.clear();
  outbox_.clear();
}

void WebRequestWorker::Pass() {
  std::vector<Command> commands;
  {
    std::lock_guard lock(mu_);
    polling_ = false;
    commands.swap(commands_);
  }
  for (Command& command : commands) {
    if (command.cancel) {
      End(command.id);
    } else {
      Begin(command);
    }
  }
  int still_running = 0;
  curl_multi_perform(multi_.get(), &still_running);
  CollectFinished();
  Publish();
}

void WebRequestWorker::Begin(Command& command) {
  CurlEasyHandle spare;
  if (!spare_.empty()) {
    spare = std::move(spare_.back());
    spare_.pop_back();
  }
  auto transfer = std::make_unique<WebTransfer>(std::move(command.request), options_,
                                                std::move(command.progress), std::move(spare));
  CURL* easy = transfer->handle();
  if (!transfer->ready() || curl_multi_add_handle(multi_.get(), easy) != CURLM_OK) {
    Post(command.id, transfer->Finish(CURLE_FAILED_INIT));
    return;
  }
  running_.emplace(easy, Running{command.id, std::move(transfer)});
  handle_of_.emplace(command.id, easy);
}

void WebRequestWorker::End(std::uint64_t id) {
  auto found = handle_of_.find(id);
  if (found == handle_of_.end()) return;
  CURL* easy = found->second;
  handle_of_.erase(found);
  auto running = running_.extract(easy);
  curl_multi_remove_handle(multi_.get(), easy);
  Post(id, running.mapped().transfer->Aborted());
  Recycle(*running.mapped().transfer);
}

void WebRequestWorker::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    auto running = running_.extract(easy);
    if (running.empty()) continue;
    handle_of_.erase(running.mapped().id);
    curl_multi_remove_handle(multi_.get(), easy);
    Post(running.mapped().id, running.mapped().transfer->Finish(code));
    Recycle(*running.mapped().transfer);
  }
}

void WebRequestWorker::Post(std::uint64_t id, WebCompletion completion) {
  outbox_.emplace_back(id, std::move(completion));
}

void WebRequestWorker::Recycle(WebTransfer& transfer) {
  CurlEasyHandle easy = transfer.TakeHandle();
  if (easy && spare_.size() < kSpareHandles) spare_.push_back(std::move(easy));
}

void WebRequestWorker::Publish() {
  if (outbox_.empty()) return;
  {
    std::lock_guard lock(mu_);
    if (completed_.empty()) {
      completed_.swap(outbox_);
    } else {
      for (auto& done : outbox_) completed_.push_back(std::move(done));
      outbox_.clear();
    }
  }
  completed_cv_.notify_all();
}

}  // namespace engine
