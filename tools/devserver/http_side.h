// HttpSide: the dev server's HTTP answers on 127.0.0.1, for the demo and the benchmarks:
//   GET  /hello            "hello from devserver" (text/plain)
//   GET  /echo?...         the query text as the body
//   POST /echo             the request body, with its content type; a multipart form as each
//                          section's "name filename length" line and its bytes
//   GET  /download         "payload" as an attachment (Content-Disposition)
//   HEAD|GET /redirect     302 to /hello
//   GET  /status/<code>    that status with the body "status <code>"
//   GET|HEAD /<path>       with ServeTree: the tree's files (Range requests answered with 206)
// Bodies under 1 KB go out uncompressed whatever the client accepts; larger text bodies are
// compressed as the client asks. Stop() (also by the destructor) stops the server and joins its thread.
#pragma once

#include <memory>
#include <string>

namespace tabla::devserver {

class HttpSide {
 public:
  HttpSide();
  ~HttpSide();
  HttpSide(const HttpSide&) = delete;
  HttpSide& operator=(const HttpSide&) = delete;

  // Listens on 127.0.0.1:port (0: any free port); throws std::runtime_error when it cannot.
  void Start(int port);
  // Serves the files of `folder` under "/" (before Start); false when it is no folder.
  bool ServeTree(const std::string& folder);
  void Stop();
  int port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace tabla::devserver
