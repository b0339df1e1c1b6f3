/*
 * Opens a zip archive, lists its entries at once and reads and decodes each on demand. A load
 * finds entries with Matches, and Decode fetches the bytes through ReadEntry and caches the result
 * in the entry. A process-wide registry tracks open bundles and the objects kept after unloading.
 * An open archive_ marks a bundle as loaded; Unload closes it, and the loads then return nothing.
 */
#include "engine/bundle/asset_bundle.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "engine/bundle/bundle_asset_decode.h"
#include "engine/bundle/zip_error_text.h"

namespace engine {

// An entry larger than this is refused rather than read into memory.
static constexpr zip_uint64_t kMaxEntryBytes = zip_uint64_t{1} << 30;

// Sole owner of the zip handle, which it closes without writing anything. Copying is deleted
// because two owners would close the same handle twice.
struct AssetBundle::Archive {
  explicit Archive(zip_t* z) : zip(z) {}
  ~Archive() { zip_discard(zip); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  zip_t* zip;
};

namespace {

// The open pointers do not own their bundles. The constructor adds one and Unload removes it, and
// the destructor calls Unload, so none outlives its bundle.
struct Registry {
  std::vector<AssetBundle*> open;
  std::vector<std::shared_ptr<Object>> kept;  // objects of bundles unloaded with false
};

Registry& State() {
  static Registry registry;
  return registry;
}

// On false, *error is set and *bytes may hold partial data, so use the bytes only on true.
bool ReadEntry(zip_t* zip, zip_uint64_t index, std::string* bytes, std::string* error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    *error = zip_strerror(zip);
    return false;
  }
  // Checked before the resize below, so a huge declared size never causes the allocation. Exactly
  // 1 << 30 bytes still passes.
  if (stat.size > kMaxEntryBytes) {
    *error = fmt::format("the entry is too large ({} bytes)", stat.size);
    return false;
  }
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (!file) {
    *error = zip_strerror(zip);
    return false;
  }
  bytes->resize(stat.size);
  // An empty entry skips the read and counts as 0 of 0 bytes, a success.
  zip_int64_t read = stat.size ? zip_fread(file, bytes->data(), stat.size) : 0;
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    *error = read < 0 ? zip_file_strerror(file) : "the entry is shorter than its size";
    // Must come after the error text is copied, because closing frees the file that owns it.
    zip_fclose(file);
    return false;
  }
  // Closing checks the entry's CRC.
  if (int code = zip_fclose(file); code != 0) {
    *error = ZipErrorText(code);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file,
                                                       std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = fmt::format("cannot open bundle {}: {}", file.string(), why);
    return nullptr;
  };
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) return fail(ZipErrorText(code));
  // From here on each early return closes the zip through this owner.
  auto archive = std::make_unique<Archive>(zip);
  zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0) return fail(zip_strerror(zip));
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return fail(zip_strerror(zip));
    std::string path = name;
    if (path.empty() || path.back() == '/') continue;
    // The index is the zip's own number, not the position in entries: with a folder at 0 and a
    // file at 1, entries[0] has index 1.
    entries.push_back(Entry{path, ShortAssetName(path), static_cast<unsigned long long>(i), nullptr, false});
  }
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<AssetBundle>(new AssetBundle(file, std::move(archive), std::move(entries)));
}

// The base class is initialized first, so it reads the file name before file is moved from.
AssetBundle::AssetBundle(std::filesystem::path file, std::unique_ptr<Archive> archive,
                         std::vector<Entry> entries)
    : Object(file.filename().string()),
      file_(std::move(file)),
      archive_(std::move(archive)),
      entries_(std::move(entries)) {
  State().open.push_back(this);
}

AssetBundle::~AssetBundle() {
  Unload(false);
}

// Returns a copy, so unloading bundles while walking it does not disturb the loop.
std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  return State().open;
}

// A use count of 1 means this list is the only holder.
void AssetBundle::UnloadUnusedAssets() {
  std::erase_if(State().kept, [](const std::shared_ptr<Object>& object) { return object.use_count() == 1; });
}

bool AssetBundle::Matches(const Entry& entry, std::string_view name) const {
  return entry.path == name || entry.short_name == name;
}

bool AssetBundle::Contains(std::string_view name) const {
  if (!loaded()) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return Matches(e, name); });
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!loaded()) return names;
  for (const auto& entry : entries_) names.push_back(entry.path);
  return names;
}

std::shared_ptr<Object> AssetBundle::Decode(Entry& entry) {
  if (entry.decoded) return entry.object;
  // Set before the work, so a failed entry is not retried: later loads return null without another
  // log.
  entry.decoded = true;
  std::string bytes;
  std::string error;
  if (ReadEntry(archive_->zip, entry.index, &bytes, &error))
    entry.object = DecodeBundleAsset(entry.path, std::move(bytes), &error);
  if (!entry.object) Log::Error(fmt::format("AssetBundle {}: {}: {}", file_.string(), entry.path, error));
  return entry.object;
}

// The first match decides, even if its Decode gives null.
std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name) {
  if (!loaded()) return nullptr;
  for (auto& entry : entries_)
    if (Matches(entry, name)) return Decode(entry);
  return nullptr;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAssetWithSubAssets(std::string_view name) {
  std::vector<std::shared_ptr<Object>> out;
  if (!loaded()) return out;
  for (auto& entry : entries_)
    if (Matches(entry, name))
      if (auto object = Decode(entry)) out.push_back(std::move(object));
  return out;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<Object>> out;
  if (!loaded()) return out;
  for (auto& entry : entries_)
    if (auto object = Decode(entry)) out.push_back(std::move(object));
  return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!loaded()) return;
  // Makes loaded() false, so a second call, such as the destructor's, returns at the top.
  archive_.reset();
  std::erase(State().open, this);
  for (auto& entry : entries_) {
    if (entry.object && !unloadAllLoadedObjects) State().kept.push_back(std::move(entry.object));
    // Drops only the bundle's own reference; an object held elsewhere lives on.
    entry.object.reset();
  }
  entries_.clear();
}

}  // namespace engine
