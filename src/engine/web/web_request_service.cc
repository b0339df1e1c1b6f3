#include "engine/web/web_request_service.h"

#include <utility>
#include <vector>

#include "engine/web/web_request.h"
#include "engine/web/web_request_worker.h"

namespace engine {
namespace {

WebRequestService* g_current = nullptr;

}  // namespace

WebRequestService::WebRequestService(Options options) : options_(std::move(options)) {
  CheckClientOptions(options_);
  worker_ = std::make_unique<WebRequestWorker>(options_);
}

WebRequestService::~WebRequestService() {
  worker_.reset();  // stops every transfer before the requests learn they are gone
  for (auto& [id, request] : in_flight_) request->ServiceGone();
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

std::uint64_t WebRequestService::Start(std::shared_ptr<WebRequest> request, WebRequestData data,
                                       std::shared_ptr<WebProgress> progress) {
  std::uint64_t id = next_id_++;
  in_flight_.emplace(id, std::move(request));
  worker_->Start(id, std::move(data), std::move(progress));
  return id;
}

void WebRequestService::Cancel(std::uint64_t id) {
  worker_->Cancel(id);
}

void WebRequestService::Deliver() {
  WebRequestWorker::Completed completed = worker_->TakeCompleted();
  for (auto& [id, completion] : completed) {
    auto found = in_flight_.find(id);
    if (found == in_flight_.end()) continue;
    std::shared_ptr<WebRequest> request = std::move(found->second);
    in_flight_.erase(found);
    request->Complete(std::move(completion));
  }
}

bool WebRequestService::WaitForDelivery(std::chrono::milliseconds timeout) {
  return worker_->WaitForCompleted(timeout);
}

}  // namespace engine
