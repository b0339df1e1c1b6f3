// Arbitrary bytes as an archive to unpack: no crash, no hang, and nothing may appear in the sandbox
// beside the output folder, nor any symbolic link inside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/zip/zip_utils.h"
#include "core/links/platform_links.h"
#include "engine/base/log.h"

namespace fs = std::filesystem;

// The device always has room; the output file system's own free space is still measured.
std::int64_t tabla::NativeUtilsLink::GetFreeDiskSpace() {
  return std::int64_t{1} << 40;
}

namespace {

const fs::path& Sandbox() {
  static const fs::path sandbox = [] {
    fs::path dir = fs::temp_directory_path() / ("tabla-zip-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::atexit([] { fs::remove_all(Sandbox()); });
    return dir;
  }();
  return sandbox;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEnabled(false), true);
  (void)quiet;
  const fs::path out = Sandbox() / "out";
  tabla::ZipUtils::DecompressFileGZipBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                           out.string());
  for (const auto& entry : fs::directory_iterator(Sandbox()))
    if (entry.path() != out) {
      std::fprintf(stderr, "written outside the output folder: %s\n", entry.path().c_str());
      std::abort();
    }
  if (fs::exists(out))
    for (const auto& entry : fs::recursive_directory_iterator(out))
      if (entry.is_symlink() || !(entry.is_regular_file() || entry.is_directory())) {
        std::fprintf(stderr, "not a regular file or folder: %s\n", entry.path().c_str());
        std::abort();
      }
  fs::remove_all(out);
  return 0;
}
