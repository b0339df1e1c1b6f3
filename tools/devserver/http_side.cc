#include "http_side.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

namespace tabla::devserver {
namespace {

// Bodies shorter than this go out uncompressed, as web servers and CDNs do with a minimum length:
// a reply that fits in one packet gains nothing from compression, and compressing it costs more
// than serving it.
constexpr size_t kCompressMinBytes = 1024;

// Sets the reply's body. A body below the threshold is served with its length through a content
// provider, which the server sends as it stands whatever the client accepts.
void SetBody(httplib::Response& res, std::string body, const std::string& content_type) {
  if (body.size() >= kCompressMinBytes) {
    res.set_content(std::move(body), content_type);
    return;
  }
  const size_t length = body.size();
  res.set_content_provider(length, content_type,
                           [body = std::move(body)](size_t offset, size_t n, httplib::DataSink& sink) {
                             return sink.write(body.data() + offset, std::min(n, body.size() - offset));
                           });
}

}  // namespace

struct HttpSide::Impl {
  httplib::Server server;
  std::thread thread;
};

HttpSide::HttpSide() : impl_(std::make_unique<Impl>()) {
  httplib::Server& s = impl_->server;
  // Enough workers for a client that keeps a few connections alive while opening others.
  s.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // Its keep-alive wait answers a reused connection only every few milliseconds; a new connection
  // per request is quicker on loopback.
  s.set_keep_alive_max_count(1);
  s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    SetBody(res, "hello from devserver", "text/plain");
  });
  s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    const size_t q = req.target.find('?');
    SetBody(res, q == std::string::npos ? std::string() : req.target.substr(q + 1), "text/plain");
  });
  s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    if (req.is_multipart_form_data()) {  // httplib takes the sections out of the body
      std::string parts;
      for (const auto& [name, part] : req.files)
        parts += name + " " + part.filename + " " + std::to_string(part.content.size()) + "\n" + part.content;
      SetBody(res, std::move(parts), "text/plain");
      return;
    }
    SetBody(
        res, req.body,
        req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "application/octet-stream");
  });
  s.Get("/download", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"payload.bin\"");
    SetBody(res, "payload", "application/octet-stream");
  });
  s.Get("/redirect",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello", 302); });
  s.Get(R"(/status/(\d{3}))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    SetBody(res, "status " + std::string(req.matches[1]), "text/plain");
  });
}

bool HttpSide::ServeTree(const std::string& folder) {
  return impl_->server.set_mount_point("/", folder);
}

HttpSide::~HttpSide() {
  Stop();
}

void HttpSide::Start(int port) {
  httplib::Server& s = impl_->server;
  port_ = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0)
    throw std::runtime_error("devserver: cannot listen for HTTP on 127.0.0.1:" + std::to_string(port));
  // Bound already: connections made before the loop starts wait in the listen queue.
  impl_->thread = std::thread([&s] { s.listen_after_bind(); });
}

void HttpSide::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

}  // namespace tabla::devserver
