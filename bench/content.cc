// The asset package against nginx on 127.0.0.1: downloads of many large and many small bundles
// (verified, with pump() every 33 ms as the frame loop calls it) beside the curl command line with
// four parallel transfers, and the status set-up of 10,000 bundles beside 10,000 file-size calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "content/package/asset_package.h"
#include "content/package/digest.h"
#include "content/package/manifest.h"

namespace {

namespace fs = std::filesystem;
using tabla::content::AssetPackage;
using tabla::content::BundleInfo;
using tabla::content::Manifest;

// The command goes through the shell, which ~Server needs for its $(cat ...) and its redirection.
// The result is the raw status of std::system, so callers that check it only compare it with 0.
int Run(const std::string& command) {
  return std::system(command.c_str());
}

// The generator is taken by reference, so each call goes on where the last one stopped and no two
// bundles repeat the same stretch of output. Each byte is the low 8 bits of one draw.
std::string RandomBytes(size_t n, std::mt19937& rng) {
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

// Creates the missing parent folders and replaces an existing file. The temporary stream is
// destroyed at the end of its statement, so the bytes are flushed and the file is closed on
// return.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A tree of random bundles served by nginx, made once per process.
class Server {
 public:
  static Server& Get() {
    // Built on the first call and destroyed at normal process exit, which is when nginx is stopped
    // and the tree is deleted.
    static Server server;
    return server;
  }
  ~Server() {
    // nginx runs detached, so its process id is only known from the pid file. The kill has to come
    // before remove_all, which deletes that file.
    Run("kill $(cat " + (root_ / "nginx/nginx.pid").string() + ") 2>/dev/null");
    fs::remove_all(root_);
  }
  const fs::path& root() const { return root_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // An unknown name throws std::out_of_range. The reference stays valid, since sets_ is filled
  // only in the constructor.
  const Manifest& Set(const std::string& name) { return sets_.at(name); }

 private:
  Server() {
    // The process id in the name keeps runs that overlap in time out of each other's folders.
    root_ = fs::temp_directory_path() / ("tabla-bench-content-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "tree/bundles");
    // Sets mode 0755 whatever the umask left, so a server process under another account can still
    // enter the folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::group_exec);
    // The fixed seed gives the same bytes, and so the same hashes, on every run. Both sets draw
    // from this one generator, so swapping or resizing the calls below changes their contents.
    std::mt19937 rng(7);
    // 4 << 20 is 4,194,304 bytes, so this set is 209,715,200 bytes in all; the next one, at 8 <<
    // 10 = 8,192 bytes each, is 16,384,000.
    Make("50x4MB", 50, 4 << 20, rng);
    Make("2000x8KB", 2000, 8 << 10, rng);
    char buffer[64] = {};
    // Binding to port 0 makes the kernel choose a free port. The script prints the number and
    // exits, which releases the port for nginx.
    FILE* p = popen(
        "python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
        "print(s.getsockname()[1])'",
        "r");
    if (p && std::fgets(buffer, sizeof buffer, p)) port_ = std::atoi(buffer);
    if (p) pclose(p);
    const fs::path prefix = root_ / "nginx";
    fs::create_directories(prefix / "logs");
    fs::create_directories(prefix / "tmp");
    // "daemon on" lets the nginx command return so that Run() can go on, and "master_process off"
    // leaves a single process to kill. The keepalive limit lets one connection carry all 2,000
    // requests of the small set.
    std::ofstream(prefix / "nginx.conf")
        << "daemon on; master_process off; pid " << (prefix / "nginx.pid").string() << ";\nerror_log "
        << (prefix / "logs/error.log").string()
        << ";\nevents { worker_connections 256; }\nhttp { access_log off;"
        << " client_body_temp_path " << (prefix / "tmp").string() << "; keepalive_requests 100000;"
        << " server { listen 127.0.0.1:" << port_ << "; root " << (root_ / "tree").string() << "; } }\n";
    if (Run("nginx -p " + prefix.string() + " -c " + (prefix / "nginx.conf").string()) != 0)
      std::fprintf(stderr, "bench_content: nginx did not start\n");
  }
  void Make(const std::string& name, int count, size_t size, std::mt19937& rng) {
    Manifest m;
    m.revision = 1;
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i) {
      const std::string bytes = RandomBytes(size, rng);
      // Size and hash are computed from the very bytes written below, so a verified download of
      // the file matches its manifest entry.
      BundleInfo b{name + "_" + std::to_string(i),
                   static_cast<std::int64_t>(bytes.size()),
                   tabla::content::Sha256Hex(bytes),
                   {"Assets/" + name + "/" + std::to_string(i) + ".bytes"}};
      WriteFile(root_ / "tree/bundles" / b.FileName(), bytes);
      // The name is copied here, before the next statement moves b away.
      all.push_back(b.name);
      m.bundles.push_back(std::move(b));
    }
    // One group holds the whole set; BM_Package asks for it by this name.
    m.groups.emplace_back("all", all);
    sets_[name] = std::move(m);
  }

  fs::path root_;
  int port_ = 0;
  std::map<std::string, Manifest> sets_;
};

// A package whose active manifest is the set's, over an empty download folder.
std::unique_ptr<AssetPackage> FreshPackage(const std::string& set, const fs::path& folder) {
  // Clearing the folder makes every iteration download the full set again instead of finding
  // earlier files.
  fs::remove_all(folder);
  fs::create_directories(folder / "files");
  // The manifest is on disk before Initialize() runs below, so the package starts with this set
  // active.
  std::ofstream(folder / "manifest.json") << Server::Get().Set(set).ToJson();
  tabla::content::PackageOptions o;
  o.download_folder = folder;
  o.builtin_folder = folder / "none";
  // The bench server speaks plain http on the loopback address.
  o.transfers.allow_loopback_http = true;
  auto package = std::make_unique<AssetPackage>(o);
  package->Initialize();
  package->SetDownloadURL(Server::Get().url());
  return package;
}

void BM_Package(benchmark::State& state, const std::string& set) {
  const fs::path folder = Server::Get().root() / "package";
  std::int64_t bytes = 0;
  for (auto _ : state) {
    // Clearing the folder, building the package and working out the download stay off the clock.
    state.PauseTiming();
    auto package = FreshPackage(set, folder);
    auto size = package->SizeByGroups({"all"});
    auto download = size->CreateDownload();
    state.ResumeTiming();
    download->Begin();
    while (!download->isDone()) {
      // Completion is looked at only after each sleep and pump, so times round up to this step: a
      // transfer that ends after 40 ms is noticed at about 66 ms.
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
      package->Pump();
    }
    if (download->status() != tabla::content::OpStatus::Succeed)
      state.SkipWithError(download->error().c_str());
    bytes += download->totalSize();
  }
  state.SetBytesProcessed(bytes);
}

void BM_Baseline(benchmark::State& state, const std::string& set) {
  const fs::path folder = Server::Get().root() / "curl";
  // The set's name is part of the file name, so the two cases keep separate configs.
  const fs::path config = Server::Get().root() / ("curl-" + set + ".conf");
  {
    // The block closes the stream, so the config is complete before curl reads it. Each url line
    // is followed by the output line that belongs to it.
    std::ofstream out(config);
    for (const auto& b : Server::Get().Set(set).bundles)
      out << "url = \"" << Server::Get().url() << "bundles/" << b.FileName() << "\"\noutput = \""
          << (folder / b.FileName()).string() << "\"\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    // The measured time includes starting the shell and curl.
    if (Run("curl -s --parallel --parallel-max 4 -K " + config.string()) != 0)
      state.SkipWithError("curl failed");
  }
}

// A downloaded package of 100 groups of 100 one-byte bundles, made once for both cases of the pair
// (which run in any order).
const fs::path& StatusFolder() {
  // The lambda runs once, on first use, whichever case comes first; later calls return the same
  // path.
  static const fs::path folder = [] {
    const fs::path folder = Server::Get().root() / "status";
    fs::remove_all(folder);
    Manifest m;
    m.revision = 1;
    for (int g = 0; g < 100; ++g) {
      std::vector<std::string> names;
      for (int i = 0; i < 100; ++i) {
        // Group 3, index 7 gives "b307". The size of 1 agrees with the file, but the hash is that
        // of the number's text and not of the "x" written below, so this folder only suits checks
        // that do not read the contents.
        BundleInfo b{
            "b" + std::to_string(g * 100 + i), 1, tabla::content::Sha256Hex(std::to_string(g * 100 + i)), {}};
        WriteFile(folder / "files" / b.FileName(), "x");
        names.push_back(b.name);
        m.bundles.push_back(std::move(b));
      }
      m.groups.emplace_back("g" + std::to_string(g), names);
    }
    std::ofstream(folder / "manifest.json") << m.ToJson();
    return folder;
  }();
  return folder;
}

void BM_PackageStatusSetup(benchmark::State& state) {
  const fs::path& folder = StatusFolder();
  tabla::content::PackageOptions o;
  o.download_folder = folder;
  AssetPackage package(o);
  package.Initialize();
  // The package is built once, outside the loop; only the walk over groups and bundles is timed.
  for (auto _ : state) {
    int complete = 0;
    for (const auto& [group, bundles] : package.manifest().groups)
      for (const auto& b : package.GroupBundles({group})) complete += package.IsBundleDownloaded(b);
    benchmark::DoNotOptimize(complete);
  }
}

void BM_BaselineFileSizes(benchmark::State& state) {
  // The paths are collected before the loop, so listing the directory is not part of the measured
  // time.
  const fs::path folder = StatusFolder() / "files";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  for (auto _ : state) {
    std::uintmax_t total = 0;
    for (const auto& f : files) {
      // With an error code, file_size reports a failure through ec instead of throwing out of the
      // loop.
      std::error_code ec;
      total += fs::file_size(f, ec);
    }
    benchmark::DoNotOptimize(total);
  }
}

// Much of the work happens in other processes or while this thread sleeps, so CPU time would miss
// it; wall time is used for all four download cases.
BENCHMARK_CAPTURE(BM_Package, download_50x4MB, std::string("50x4MB"))
    ->Name("BM_Package/download_50x4MB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, download_50x4MB, std::string("50x4MB"))
    ->Name("BM_Baseline/download_50x4MB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Package, download_2000x8KB, std::string("2000x8KB"))
    ->Name("BM_Package/download_2000x8KB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, download_2000x8KB, std::string("2000x8KB"))
    ->Name("BM_Baseline/download_2000x8KB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageStatusSetup)->Name("BM_Package/status_setup_10k")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineFileSizes)->Name("BM_Baseline/status_setup_10k")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
