/*
 * Runs downloads on one worker thread around a curl multi handle and passes complete files to four
 * verify threads. Callers push numbered commands; Run applies them, fills free slots, drives curl
 * and turns ended transfers into events for Drain. A file goes through Begin, WriteBody, Done and
 * VerifyLoop, while a memory transfer ends in Done. The job map, start queue and active count
 * belong to the worker thread and have no lock; commands, events and the verify queue each have a
 * mutex. Once a job is finished or handed to verification it leaves the map, and later commands
 * for its id do nothing.
 */
#include "content/package/transfer_worker.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "content/package/digest.h"

namespace tabla::content {

// Held by the command that starts it, then by the job map and finally by the verify queue. The
// worker thread fills it until Verify; from then on a verify thread works on it, so by that time
// it must be out of curl and its file closed.
struct TransferWorker::Job {
  int id = 0;
  std::string url;
  bool memory = false;
  std::size_t max_bytes = 0;
  std::filesystem::path target;
  std::filesystem::path part;
  std::int64_t size = 0;
  std::string sha256;

  CURL* easy = nullptr;
  FILE* file = nullptr;
  long status = 0;
  bool write_failed = false;
  std::int64_t on_disk = 0;
  std::string body;
  int restarts = 0;
  bool paused = false;
  bool active = false;
  std::chrono::steady_clock::time_point last_progress{};
  std::int64_t reported = -1;
  char errbuf[CURL_ERROR_SIZE] = {};
  TransferWorker* worker = nullptr;
};

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t PartSize(const std::filesystem::path& part) {
  std::error_code ec;
  auto size = std::filesystem::file_size(part, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Closes the partial file. Bundles are not synced to the disk one by one: a file is valid by its
// digest name and size, and the journal orders its data before the rename that makes it visible.
void CloseFile(FILE*& file) {
  if (!file) return;
  std::fclose(file);
  file = nullptr;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<TransferWorker::Job*>(user);
  const size_t length = size * count;
  // The first chunk fixes the response code, and the code picks the file mode: 206 appends after
  // the bytes on disk, while 200 means the whole file is coming and truncates. Opening this late
  // leaves the partial file untouched when the server answers with an error.
  if (job->status == 0) {
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &job->status);
    if (!job->memory) {
      if (job->status == 206) {
        job->file = std::fopen(job->part.c_str(), "ab");
      } else if (job->status == 200) {
        job->file = std::fopen(job->part.c_str(), "wb");
        job->on_disk = 0;
      }
      if ((job->status == 200 || job->status == 206) && !job->file) {
        job->write_failed = true;
        // Returning fewer bytes than given makes curl abort with a write error; write_failed lets
        // Done replace curl's text with the actual cause.
        return 0;
      }
    }
  }
  if (job->status != 200 && job->status != 206) return length;  // an error body, dropped
  job->worker->Count(static_cast<std::int64_t>(length));
  if (job->memory) {
    if (job->body.size() + length > job->max_bytes) {
      job->write_failed = true;
      return 0;
    }
    job->body.append(data, length);
  } else {
    if (std::fwrite(data, 1, length, job->file) != length) {
      job->write_failed = true;
      return 0;
    }
    job->on_disk += static_cast<std::int64_t>(length);
  }
  return length;
}

}  // namespace

bool TransferUrlAllowed(const std::string& url, bool allow_loopback_http) {
  CURLU* parsed = curl_url();
  bool allowed = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    const std::string s = scheme ? scheme : "";
    // curl returns an IPv6 host with its brackets, hence "[::1]" in the comparison below.
    const std::string h = host ? host : "";
    allowed = (s == "https" && !h.empty()) ||
              (s == "http" && allow_loopback_http && (h == "127.0.0.1" || h == "[::1]" || h == "localhost"));
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return allowed;
}

TransferWorker::TransferWorker(TransferOptions options) : options_(std::move(options)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(options_.parallel));
  // The threads start last because they use multi_ and the queues at once.
  for (int i = 0; i < 4; ++i) verifiers_.emplace_back([this] { VerifyLoop(); });
  thread_ = std::thread([this] { Run(); });
}

// The worker is joined first because it alone fills the verify queue; the verifiers then empty
// that queue before they return. With the threads gone, the remaining jobs can be detached here,
// and their handles must leave the multi handle before it is cleaned up.
TransferWorker::~TransferWorker() {
  stop_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  verify_cv_.notify_all();
  for (auto& t : verifiers_) t.join();
  for (auto& [id, job] : jobs_) Detach(*job);
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int TransferWorker::StartFile(const std::string& url, const std::filesystem::path& target, std::int64_t size,
                              const std::string& sha256) {
  auto job = std::make_shared<Job>();
  job->id = next_id_++;
  job->url = url;
  job->target = target;
  job->part = target;
  job->part += ".part";
  job->size = size;
  job->sha256 = sha256;
  job->worker = this;
  Push({Command::Kind::Start, job->id, job});
  return job->id;
}

int TransferWorker::StartMemory(const std::string& url, std::size_t max_bytes) {
  auto job = std::make_shared<Job>();
  job->id = next_id_++;
  job->url = url;
  job->memory = true;
  job->max_bytes = max_bytes;
  job->worker = this;
  Push({Command::Kind::Start, job->id, job});
  return job->id;
}

void TransferWorker::Push(Command command) {
  {
    std::lock_guard lock(commands_mutex_);
    // Numbering under the lock keeps sequence order equal to queue order, which lets applied_
    // stand for every command up to it.
    command.sequence = ++sent_;
    commands_.push_back(std::move(command));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void TransferWorker::Pause(int id) {
  Push({Command::Kind::Pause, id, nullptr});
}

void TransferWorker::Resume(int id) {
  Push({Command::Kind::Resume, id, nullptr});
}

void TransferWorker::Cancel(int id) {
  Push({Command::Kind::Cancel, id, nullptr});
}

bool TransferWorker::WaitIdle(std::chrono::milliseconds limit) {
  // With 7 commands sent, the wait ends once idle_through_ reaches 7: the worker has applied all
  // seven and found nothing unpaused or in verification. Commands pushed during the wait do not
  // raise the target, though work they start can delay it.
  const std::uint64_t target = sent_.load();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (idle_through_.load() < target) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<TransferEvent> TransferWorker::Drain() {
  std::lock_guard lock(events_mutex_);
  return std::exchange(events_, {});
}

void TransferWorker::Emit(TransferEvent event) {
  std::lock_guard lock(events_mutex_);
  events_.push_back(std::move(event));
}

void TransferWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  while (!stop_) {
    std::vector<Command> commands;
    {
      std::lock_guard lock(commands_mutex_);
      commands.swap(commands_);
    }
    for (auto& c : commands) {
      Apply(c);
      applied_ = c.sequence;
    }
    FillSlots();
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    bool ended = false;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Done removes the easy handle, which invalidates msg, so msg is not read again after this
      // call.
      if (raw) Done(*raw, msg->data.result);
      ended = true;
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, job] : jobs_) {
      const std::int64_t bytes = job->memory ? static_cast<std::int64_t>(job->body.size()) : job->on_disk;
      if (job->active && bytes != job->reported && now - job->last_progress > std::chrono::milliseconds(50)) {
        job->reported = bytes;
        job->last_progress = now;
        Emit({TransferEvent::Kind::Progress, id, bytes});
      }
    }
    Measure();
    const bool busy =
        std::any_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j.second->paused; });
    // A job handed over for hashing is counted in verifying_ before it leaves jobs_, and the count
    // drops only after its event is queued, so the worker never looks idle while a report is
    // outstanding.
    if (!busy && verifying_.load() == 0) idle_through_ = applied_;
    // A transfer that ended frees a slot: start the next one now rather than after the wait.
    if (ended && !queued_.empty()) continue;
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
}

void TransferWorker::Measure() {
  const std::int64_t total = received_.load();
  const double now = Now();
  samples_.emplace_back(now, total);
  while (samples_.size() > 2 && now - samples_.front().first > 1.0) samples_.pop_front();
  const double span = now - samples_.front().first;
  const std::int64_t delta = total - samples_.front().second;
  // For example, 3,000,000 bytes across 0.75 s give 4,000,000 per second. A span of 0.05 s or less
  // is too short for a usable rate and gives 0, as does a window without new bytes.
  bandwidth_ = span > 0.05 && delta > 0 ? static_cast<double>(delta) / span : 0.0;
}

void TransferWorker::Apply(Command& command) {
  switch (command.kind) {
    case Command::Kind::Start:
      jobs_[command.id] = command.job;
      if (!TransferUrlAllowed(command.job->url, options_.allow_loopback_http)) {
        Finish(*command.job, false,
               "refused URL (only https, or http to the loopback when allowed): " + command.job->url);
        return;
      }
      queued_.push_back(command.id);
      return;
    case Command::Kind::Pause: {
      auto it = jobs_.find(command.id);
      if (it == jobs_.end() || it->second->paused) return;
      Job& job = *it->second;
      job.paused = true;
      // Detaching gives up the curl handle and frees the slot. Resume goes through Begin again,
      // which continues a file from its partial bytes but fetches a memory body anew.
      if (job.active) Detach(job);
      std::erase(queued_, command.id);
      return;
    }
    case Command::Kind::Resume: {
      auto it = jobs_.find(command.id);
      if (it == jobs_.end() || !it->second->paused) return;
      it->second->paused = false;
      queued_.push_back(command.id);
      return;
    }
    case Command::Kind::Cancel: {
      auto it = jobs_.find(command.id);
      if (it == jobs_.end()) return;
      std::erase(queued_, command.id);
      Finish(*it->second, false, "cancelled");
      return;
    }
  }
}

void TransferWorker::FillSlots() {
  while (active_ < options_.parallel && !queued_.empty()) {
    const int id = queued_.front();
    queued_.pop_front();
    auto it = jobs_.find(id);
    if (it != jobs_.end()) Begin(*it->second);
  }
}

void TransferWorker::Begin(Job& job) {
  job.status = 0;
  job.write_failed = false;
  job.body.clear();
  job.errbuf[0] = '\0';
  if (!job.memory) {
    job.on_disk = PartSize(job.part);
    // A partial file longer than expected cannot be the start of the right one, so it is
    // discarded. One of exactly the expected size skips the network and goes straight to
    // verification, as when an earlier run ended before the rename.
    if (job.on_disk > job.size) {
      RemoveQuietly(job.part);
      job.on_disk = 0;
    }
    if (job.on_disk == job.size) {  // nothing left to fetch
      std::error_code ec;
      std::filesystem::create_directories(job.part.parent_path(), ec);
      if (job.size == 0) std::fclose(std::fopen(job.part.c_str(), "ab"));
      // Verify gets its own shared_ptr copy before the map entry goes; otherwise the job would be
      // destroyed here.
      Verify(jobs_[job.id]);
      jobs_.erase(job.id);
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(job.part.parent_path(), ec);
  }
  CURL* easy = curl_easy_init();
  job.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errbuf);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options_.allow_loopback_http ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, options_.allow_loopback_http ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.ca_file.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options_.connect_timeout_seconds));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stall_seconds));
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  // With 4096 bytes on disk the request asks for "4096-", everything from offset 4096 to the end.
  // The later digest covers the old bytes as well as the new ones.
  if (!job.memory && job.on_disk > 0) {
    const std::string range = std::to_string(job.on_disk) + "-";
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  job.active = true;
  ++active_;
}

// Takes the job's handle out of the multi handle and closes its file.
void TransferWorker::Detach(Job& job) {
  // Can run twice for one job, as when Done detaches and Finish does so again: the null handle and
  // the active flag keep active_ from dropping twice.
  if (job.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
  }
  CloseFile(job.file);
  if (job.active) --active_;
  job.active = false;
}

void TransferWorker::Finish(Job& job, bool ok, std::string error) {
  // Closing the file first flushes its buffer, so PartSize below sees the bytes written so far.
  Detach(job);
  TransferEvent event{TransferEvent::Kind::Finished, job.id, job.memory ? 0 : PartSize(job.part)};
  event.ok = ok;
  event.error = std::move(error);
  event.status = job.status;
  if (job.memory) {
    event.body = std::move(job.body);
    event.bytes = static_cast<std::int64_t>(event.body.size());
  }
  Emit(std::move(event));
  jobs_.erase(job.id);
}

void TransferWorker::Done(Job& job, int curl_code) {
  // WriteBody does not run for an answer without a body, so the status is then read from the
  // handle while it still exists.
  const long status = job.status ? job.status : [&] {
    long code = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
  }();
  job.status = status;
  if (curl_code != CURLE_OK) {
    std::string error = job.errbuf[0] ? job.errbuf : curl_easy_strerror(static_cast<CURLcode>(curl_code));
    if (job.write_failed)
      error = job.memory ? "the answer is too large" : "cannot write " + job.part.string();
    Finish(job, false, error);
    return;
  }
  // restarts++ is reached only for a 416 on a file. With the partial file gone, Begin sends no
  // Range; a second 416 falls through to the HTTP error below. Queueing at the front lets the job
  // start again before the waiting ones.
  if (status == 416 && !job.memory && job.restarts++ < 1) {
    Detach(job);
    RemoveQuietly(job.part);
    queued_.push_front(job.id);
    return;
  }
  if (status != 200 && status != 206) {
    Finish(job, false, "HTTP " + std::to_string(status) + " for " + job.url);
    return;
  }
  if (job.memory) {
    Finish(job, true, "");
    return;
  }
  // The file has to be closed before a verify thread reads it, or buffered bytes could be missing
  // from the digest.
  Detach(job);
  if (job.on_disk != job.size) {
    // A short file is kept: 400 of 1000 bytes fails here, and the next start asks for "400-". A
    // long one is deleted.
    if (job.on_disk > job.size) RemoveQuietly(job.part);
    Finish(job, false,
           "size mismatch: " + std::to_string(job.on_disk) + " of " + std::to_string(job.size) + " bytes");
    return;
  }
  Verify(jobs_[job.id]);
  jobs_.erase(job.id);
}

void TransferWorker::Verify(std::shared_ptr<Job> job) {
  ++verifying_;
  {
    std::lock_guard lock(verify_mutex_);
    verify_queue_.push_back(std::move(job));
  }
  verify_cv_.notify_one();
}

void TransferWorker::VerifyLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(verify_mutex_);
      verify_cv_.wait(lock, [&] { return stop_ || !verify_queue_.empty(); });
      if (verify_queue_.empty()) return;
      job = std::move(verify_queue_.front());
      verify_queue_.pop_front();
    }
    TransferEvent event{TransferEvent::Kind::Finished, job->id, job->size};
    event.status = job->status;
    auto digest = Sha256OfFile(job->part);
    std::error_code ec;
    if (!digest) {
      event.error = "cannot read " + job->part.string();
    } else if (*digest != job->sha256) {
      RemoveQuietly(job->part);
      event.error = "hash mismatch for " + job->url;
      event.bytes = 0;
    } else if (std::filesystem::rename(job->part, job->target, ec); ec) {
      // The condition above ran the rename and then tested ec. On failure the partial file stays,
      // so a later start can go straight to verification.
      event.error = "cannot rename " + job->part.string() + ": " + ec.message();
    } else {
      event.ok = true;
    }
    Emit(std::move(event));
    --verifying_;
  }
}

}  // namespace tabla::content
