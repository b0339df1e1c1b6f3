/*
 * Writes each entry's bytes to a numbered file in a temporary folder, then has a short Python
 * script pack those files under the entries' own names. A JSON list of name and file pairs joins
 * the two halves, so entry names are never used as local paths.
 */
#include "support/zip_python.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "support/media_python.h"
#include "support/temp_dir.h"

namespace tabla::testing {

void WriteZipWithPython(const std::filesystem::path& archive, const ZipEntries& entries) {
  TempDir dir;
  // An explicit array, so that an empty list is dumped as [] and not as null, which the script
  // could not loop over.
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto file = dir / ("entry" + std::to_string(i));
    WriteFile(file, entries[i].second);
    list.push_back({entries[i].first, file.string()});
  }
  WriteFile(dir / "entries.json", list.dump());
  std::filesystem::create_directories(archive.parent_path());
  static const char* kScript = R"(
import json, sys, zipfile
entries = json.load(open(sys.argv[1]))
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for name, source in entries:
        if name.endswith("/"):
            z.writestr(zipfile.ZipInfo(name), b"")
        else:
            z.writestr(name, open(source, "rb").read())
)";
  std::string out;
  if (RunPython(kScript, {(dir / "entries.json").string(), archive.string()}, &out) != 0)
    throw std::runtime_error("python zipfile failed for " + archive.string());
}

}  // namespace tabla::testing
