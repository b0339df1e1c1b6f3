// One HTTP (or file://) transfer on a libcurl easy handle, used by the service's worker thread
// (through a multi handle) and by the blocking form (curl_easy_perform). It sets the handle up from a
// WebRequestData, collects the headers of the last response and the body (in memory or into a
// WebDownloadFile), updates a shared WebProgress, and turns curl's outcome into a WebResponseData
// with the fixed error texts. A transfer belongs to one thread at a time. It may be given an easy
// handle that an earlier transfer gave back with TakeHandle(): curl keeps the buffers a handle has
// grown, so a worker that reuses handles skips their set-up.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/web/web_download_file.h"
#include "engine/web/web_message.h"

namespace engine {

// A finished transfer on its way to the main thread. For a download into a file the written
// temporary file travels with it; Settle() renames it onto its target only for a successful
// response (a failed rename turns the result into a DataProcessingError), else it is removed.
struct WebCompletion {
  WebResponseData response;
  std::unique_ptr<WebDownloadFile> file;

  WebResponseData Settle() &&;
};

// How curl's outcome `code` reads as a result: its category and error text.
struct WebFailure {
  WebResult result;
  std::string_view error;
};
WebFailure WebFailureFor(CURLcode code);

// Makes libcurl's global state ready (once per process; thread-safe).
void EnsureCurlReady();

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyDeleter>;

class WebTransfer {
 public:
  // `reused`: a handle from TakeHandle(), or null for a new one.
  WebTransfer(WebRequestData request, const WebClientOptions& options, std::shared_ptr<WebProgress> progress,
              CurlEasyHandle reused = nullptr);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Null when setting up failed; Finish() then tells why.
  CURL* handle() const { return easy_.get(); }
  bool ready() const { return easy_ && setup_failure_.result == WebResult::InProgress; }

  // Runs the whole transfer on the calling thread.
  WebCompletion Perform();
  // The outcome once curl is done with the handle.
  WebCompletion Finish(CURLcode code);
  // The outcome of a transfer stopped before it finished.
  WebCompletion Aborted();
  // Once curl is done with the handle (it is on no multi handle): the handle with every option
  // reset, for another transfer. The transfer keeps no handle after.
  CurlEasyHandle TakeHandle();

 private:
  struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
  };
  struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  class OptionSetter;

  void Configure(const WebClientOptions& options);
  CURLcode ConfigureTransport(const WebClientOptions& options);
  CURLcode ConfigureCallbacks();
  bool ConfigureBody();
  bool ConfigureHeaders();
  bool HasRequestHeader(std::string_view name) const;

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dl_total, curl_off_t dl_now, curl_off_t ul_total,
                        curl_off_t ul_now);
  void HeaderLine(std::string_view line);

  WebRequestData request_;
  std::shared_ptr<WebProgress> progress_;
  CurlEasyHandle easy_;
  std::unique_ptr<curl_mime, MimeDeleter> mime_;
  std::unique_ptr<curl_slist, ListDeleter> header_list_;
  std::string no_proxy_;
  std::unique_ptr<WebDownloadFile> file_;
  WebFailure setup_failure_{WebResult::InProgress, {}};
  HttpHeaders headers_;
  std::string body_;
  std::uint64_t received_ = 0;
  std::uint64_t max_body_ = 0;  // 0: no limit
  bool too_large_ = false;
};

}  // namespace engine
