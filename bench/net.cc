// The network transport beside plain baselines, each pair in the same run:
//   aes_framing  framing a 1 KB body with AES-128-ECB (OutputPacket::BufferData) beside raw EVP
//                encryption of the same bytes with one context keyed once and re-armed per message
//   echo         1 KB encrypted packets echoed over loopback with 256 in flight through the whole
//                path (send queue, framing, send thread, dev server, receive thread, event queue,
//                TickClient every 1 ms, handler) beside a minimal client and server doing the same
//                framed, encrypted echo over plain blocking sockets
//   http_get     1,000 small GETs to a local server through CorvanaHttpClient (4 at a time, each
//                result delivered at the next frame, frames running as soon as one is there, as in a
//                running game) beside the same GETs with libcurl's multi interface, also 4 at a
//                time, with the same request headers (Accept-Encoding of every decoder libcurl has,
//                no User-Agent), so both sides get the same replies (uncompressed: the dev server
//                compresses no reply this small). BM_NetLockstep/http_get runs the host's side
//                under the virtual clock's lockstep, where a frame waits for every request of the
//                one before: the 4 then go in batches that wait for their slowest, not at libcurl's
//                concurrency, so it has no goal
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/base/logger.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game_server.h"
#include "http_side.h"
#include "net/http/corvana_http_client.h"
#include "net/tcp/aes_ecb.h"
#include "net/tcp/little_endian.h"
#include "net/tcp/tcp_client.h"

namespace {

using tabla::tcp::OutputPacket;
using tabla::tcp::TcpClient;

const std::string kKey = "0123456789abcdef";
constexpr int kInFlight = 256;
constexpr int kEchoesPerIteration = 20000;
constexpr int kGets = 1000;
constexpr int kGetsInFlight = 4;  // more would overflow the test server's short listen queue

void Quiet() {
  engine::Log::SetStderrSink(false);
  tabla::Logger::SetLevel(tabla::LogLevel::WarningLevel);
}

// --- aes_framing

void BM_Net_aes_framing(benchmark::State& state) {
  Quiet();
  tabla::tcp::Packet::SetEncrypt(true, kKey);
  OutputPacket packet(513, std::string(1024, 'b'));
  for (auto _ : state) benchmark::DoNotOptimize(packet.BufferData());
  tabla::tcp::Packet::SetEncrypt(false, "");
  state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Net_aes_framing)->Name("BM_Net/aes_framing");

void BM_Baseline_aes_framing(benchmark::State& state) {
  const std::string body(1024, 'b');
  std::string out(body.size() + 16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                     nullptr);
  for (auto _ : state) {
    int n = 0, m = 0;
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, nullptr);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Baseline_aes_framing)->Name("BM_Baseline/aes_framing");

// --- echo

void BM_Net_echo(benchmark::State& state) {
  Quiet();
  tabla::devserver::GameServerOptions options;
  options.key = kKey;
  tabla::devserver::GameServer server(options);
  server.Start();
  TcpClient::Destroy();
  TcpClient* tcp = TcpClient::getInstance();
  long replies = 0;
  const std::string body(1024, 'e');
  tcp->ReceiveTcpHanler =
      tabla::tcp::TcpInputDelegate::BindCallable([&](const std::shared_ptr<tabla::tcp::InputPacket>& p) {
        if (p->CommandID() == 1) {  // the key
          TcpClient::SetEncrypt(true, p->Body());
          for (int i = 0; i < kInFlight; ++i) TcpClient::sendPbf(2, body);
          return;
        }
        if (p->Body().size() != body.size()) throw std::runtime_error("bad echo");
        ++replies;
        TcpClient::sendPbf(2, body);
      });
  tcp->connectWithIP("127.0.0.1", server.port());
  auto tick = [&] {
    auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    tcp->TickClient();
    std::this_thread::sleep_until(next);
  };
  while (replies == 0) tick();
  for (auto _ : state) {
    const long target = replies + kEchoesPerIteration;
    while (replies < target) tick();
  }
  state.SetItemsProcessed(state.iterations() * kEchoesPerIteration);
  tcp->disConnect();
  TcpClient::Destroy();
  tabla::tcp::Packet::SetEncrypt(false, "");
}
BENCHMARK(BM_Net_echo)->Name("BM_Net/echo")->Unit(benchmark::kMillisecond)->UseRealTime();

std::string Frame(std::uint16_t cmd, std::int32_t index, std::string_view body) {
  std::string f(14, '\0');
  tabla::tcp::WriteInt32(f.data(), static_cast<std::int32_t>(body.size() + 10));
  tabla::tcp::WriteUInt16(f.data() + 4, cmd);
  tabla::tcp::WriteInt32(f.data() + 6, index);
  tabla::tcp::WriteInt16(f.data() + 10, 1);
  return f.append(body);
}

bool ReadAll(int fd, char* out, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = recv(fd, out + done, n - done, 0);
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Reads one frame's content; empty on failure.
std::string ReadFrame(int fd) {
  char head[4];
  if (!ReadAll(fd, head, 4)) return {};
  std::string content(static_cast<size_t>(tabla::tcp::ReadInt32(head)), '\0');
  return ReadAll(fd, content.data(), content.size()) ? content : std::string();
}

void BM_Baseline_echo(benchmark::State& state) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listener, 1);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::thread server([listener] {
    const int fd = accept(listener, nullptr, nullptr);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    for (std::string c; !(c = ReadFrame(fd)).empty();) {
      const std::string body = tabla::tcp::AesEcbEncrypt(kKey, tabla::tcp::AesEcbDecrypt(kKey, c.substr(10)));
      if (!WriteAll(fd, Frame(tabla::tcp::ReadUInt16(c.data()), tabla::tcp::ReadInt32(c.data() + 2), body)))
        break;
    }
    close(fd);
  });
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  const std::string body(1024, 'e');
  std::int32_t index = 10000;
  auto send_one = [&] { WriteAll(fd, Frame(2, ++index, tabla::tcp::AesEcbEncrypt(kKey, body))); };
  for (int i = 0; i < kInFlight; ++i) send_one();
  for (auto _ : state) {
    for (int i = 0; i < kEchoesPerIteration; ++i) {
      const std::string reply = ReadFrame(fd);
      if (tabla::tcp::AesEcbDecrypt(kKey, reply.substr(10)).size() != body.size())
        state.SkipWithError("bad echo");
      send_one();
    }
  }
  state.SetItemsProcessed(state.iterations() * kEchoesPerIteration);
  shutdown(fd, SHUT_RDWR);
  close(fd);
  server.join();
  close(listener);
}
BENCHMARK(BM_Baseline_echo)->Name("BM_Baseline/echo")->Unit(benchmark::kMillisecond)->UseRealTime();

// --- http_get

void HttpGets(benchmark::State& state, bool lockstep) {
  Quiet();
  tabla::devserver::HttpSide http_side;
  http_side.Start(0);
  const std::string url = "http://127.0.0.1:" + std::to_string(http_side.port()) + "/hello";
  // The virtual clock spares the frames their sleep; the lockstep is its own choice.
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  world.web().SetLockstep(lockstep);
  tabla::net::CorvanaHttpClient::Destroy();
  auto* http = tabla::net::CorvanaHttpClient::getInstance();
  long results = 0;
  int left_to_send = 0;
  http->ReceiveHttpHandler =
      tabla::net::HttpEventHandler::BindCallable([&](const std::string& id, const std::string& text) {
        if (id.rfind("error:", 0) == 0) throw std::runtime_error("request failed: " + text);
        ++results;
        if (left_to_send > 0) {
          --left_to_send;
          http->get("g", url);
        }
      });
  for (auto _ : state) {
    const long target = results + kGets;
    left_to_send = kGets - kGetsInFlight;
    for (int i = 0; i < kGetsInFlight; ++i) http->get("g", url);
    while (results < target) {
      world.web().WaitForDelivery(std::chrono::milliseconds(5));
      world.Step();
      http->releaseMessage();
    }
  }
  state.SetItemsProcessed(state.iterations() * kGets);
  tabla::net::CorvanaHttpClient::Destroy();
}

void BM_Net_http_get(benchmark::State& state) {
  HttpGets(state, false);
}
BENCHMARK(BM_Net_http_get)->Name("BM_Net/http_get")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NetLockstep_http_get(benchmark::State& state) {
  HttpGets(state, true);
}
BENCHMARK(BM_NetLockstep_http_get)
    ->Name("BM_NetLockstep/http_get")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}

CURL* NewGet(const std::string& url) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // as the engine's web requests
  return curl;
}

void BM_Baseline_http_get(benchmark::State& state) {
  tabla::devserver::HttpSide http_side;
  http_side.Start(0);
  const std::string url = "http://127.0.0.1:" + std::to_string(http_side.port()) + "/hello";
  CURLM* multi = curl_multi_init();
  std::vector<CURL*> handles;
  for (int i = 0; i < kGetsInFlight; ++i) handles.push_back(NewGet(url));
  for (auto _ : state) {
    int started = 0, done = 0, running = 0;
    for (CURL* h : handles) {
      curl_multi_add_handle(multi, h);
      ++started;
    }
    while (done < kGets) {
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        if (msg->data.result != CURLE_OK) state.SkipWithError("request failed");
        ++done;
        CURL* h = msg->easy_handle;
        curl_multi_remove_handle(multi, h);
        if (started < kGets) {
          curl_multi_add_handle(multi, h);
          ++started;
        }
      }
      if (done < kGets) curl_multi_poll(multi, nullptr, 0, 5, nullptr);
    }
  }
  for (CURL* h : handles) curl_easy_cleanup(h);
  curl_multi_cleanup(multi);
  state.SetItemsProcessed(state.iterations() * kGets);
}
BENCHMARK(BM_Baseline_http_get)->Name("BM_Baseline/http_get")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
