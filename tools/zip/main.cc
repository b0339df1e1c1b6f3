// tabla-zip: the host's zip helpers from the command line.
//
//   tabla-zip pack-each IN OUT                 one archive per file of IN (or IN itself) into OUT
//   tabla-zip pack DIR OUT.zip                 every file below DIR, named relative to it
//   tabla-zip pack-list PREFIX OUT.zip FILE... the files, named with PREFIX removed
//   tabla-zip unpack ZIP|DIR OUT [--free-bytes N]
//                                              one archive, or every *.zip of DIR by name, into OUT;
//                                              --free-bytes stands in for the device's free space
//
// Prints the result, OK, SpaceNotEnough or FileError, and exits with 0, 1 or 2 (64 for bad usage).
// Errors are logged on standard error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/zip/zip_utils.h"
#include "core/links/platform_links.h"
#include "engine/base/log.h"

namespace {

using tabla::DecompressReturnCode;
using tabla::ZipUtils;

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "tabla-zip: %s\nusage: tabla-zip pack-each IN OUT | pack DIR OUT.zip | "
               "pack-list PREFIX OUT.zip FILE... | unpack ZIP|DIR OUT [--free-bytes N]\n",
               why);
  std::exit(64);
}

class FixedFreeSpace final : public tabla::NativeUtilsLink {
 public:
  explicit FixedFreeSpace(std::int64_t bytes) : bytes_(bytes) {}
  std::int64_t GetFreeDiskSpace() override { return bytes_; }

 private:
  std::int64_t bytes_;
};

DecompressReturnCode Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--free-bytes")) Usage("unpack takes ZIP|DIR OUT");
  if (args.size() == 4) {
    char* end = nullptr;
    const long long bytes = std::strtoll(args[3].c_str(), &end, 10);
    if (end == args[3].c_str() || *end != '\0') Usage("--free-bytes takes a number");
    tabla::NativeUtilsLink::Install(std::make_shared<FixedFreeSpace>(bytes));
  }
  if (std::filesystem::is_directory(args[0])) return ZipUtils::DecompressFileByDirGZip(args[0], args[1]);
  return ZipUtils::DecompressFileGZip(args[0], args[1]);
}

DecompressReturnCode Run(const std::string& command, const std::vector<std::string>& args) {
  auto packed = [](bool ok) { return ok ? DecompressReturnCode::OK : DecompressReturnCode::FileError; };
  if (command == "pack-each") {
    if (args.size() != 2) Usage("pack-each takes IN OUT");
    return packed(ZipUtils::CompressFileGZipToMultiFile(args[0], args[1]));
  }
  if (command == "pack") {
    if (args.size() != 2) Usage("pack takes DIR OUT.zip");
    return packed(ZipUtils::CompressFileGZip(args[0], args[1]));
  }
  if (command == "pack-list") {
    if (args.size() < 3) Usage("pack-list takes PREFIX OUT.zip FILE...");
    return packed(ZipUtils::CompressFileGZip(args[0], {args.begin() + 2, args.end()}, args[1]));
  }
  if (command == "unpack") return Unpack(args);
  Usage("unknown command");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage("no command");
  engine::Log::SetMainThread();
  const DecompressReturnCode code = Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  std::printf("%s\n", std::string(tabla::DecompressReturnCodeName(code)).c_str());
  return static_cast<int>(code);
}
