/*
 * Turns a project's Assets folder into a signed tree of bundles. Publish sorts the assets into
 * bundles by the patterns of publish.json, zips and hashes them, and compares the resulting
 * manifest with the one already in the tree. Only a difference raises the revision and writes
 * bundles, manifest, signature and version file. The hashes form a chain: the signature covers
 * version.json, which holds the manifest's hash, and the manifest holds the hash of each bundle.
 * This rests on BuildBundle giving equal bytes for equal input.
 */
#include "publisher.h"

#include <fnmatch.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "content/package/digest.h"
#include "content/package/manifest.h"
#include "engine/base/files.h"

namespace tabla::publish {
namespace {

using Json = nlohmann::ordered_json;
using content::BundleInfo;
using content::Manifest;
using content::VersionFile;
namespace fs = std::filesystem;

constexpr const char* kGroupConfig = "Assets/Arts/Config/Runtime/GroupInfoConfig.asset";
constexpr const char* kVersionAnswer = "version/upgrade/client_update_config";

// Being noreturn, it lets callers use a checked value on the next line without a return of their
// own.
[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey ReadKey(const fs::path& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) Fail("cannot read the key " + file.string());
  // No passphrase callback is given, so for an encrypted PEM OpenSSL asks on the terminal.
  Pkey key(PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr));
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    Fail(file.string() + " is no Ed25519 private key (PEM)");
  return key;
}

// Ed25519 hashes internally, so no digest is named and the message goes in with a single call. The
// result is the raw 64 bytes, not text.
std::string Sign(EVP_PKEY* key, const std::string& message) {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  size_t size = 64;
  std::string signature(size, '\0');
  if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
    Fail("cannot sign version.json");
  signature.resize(size);
  return signature;
}

std::string Base64(const std::string& bytes) {
  // Four characters for every three bytes begun, plus the zero byte that EVP_EncodeBlock appends:
  // 32 bytes need 4 * 11 + 1 = 45, and the resize below leaves 44.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

bool Matches(const std::string& pattern, const std::string& path) {
  if (pattern.find("**") != std::string::npos) {
    std::string loose = pattern;
    for (size_t at; (at = loose.find("**")) != std::string::npos;) loose.replace(at, 2, "*");
    return fnmatch(loose.c_str(), path.c_str(), 0) == 0;
  }
  return fnmatch(pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0;
}

// Every file under in/Assets as a project path, sorted.
std::vector<std::string> ListAssets(const fs::path& in) {
  std::vector<std::string> assets;
  if (!fs::is_directory(in / "Assets")) Fail(in.string() + " has no Assets folder");
  for (const auto& entry : fs::recursive_directory_iterator(in / "Assets")) {
    if (!entry.is_regular_file()) continue;
    assets.push_back(fs::relative(entry.path(), in).generic_string());
  }
  // Directory iteration has no fixed order. Sorting keeps the asset lists equal from run to run,
  // which SameContent relies on.
  std::sort(assets.begin(), assets.end());
  return assets;
}

std::set<std::string> ConfiguredGroups(const fs::path& in) {
  std::set<std::string> groups;
  auto text = engine::files::TryReadBytes(in / kGroupConfig);
  // Without the config the set is empty, and Publish then skips the group check; a config that
  // cannot be parsed stops the run.
  if (!text) return groups;
  try {
    const Json config = Json::parse(*text);
    for (const auto& g : config.at("allGroup")) groups.insert(g.at("GroupName").get<std::string>());
  } catch (const std::exception& e) {
    Fail(std::string(kGroupConfig) + ": " + e.what());
  }
  return groups;
}

std::optional<VersionFile> PublishedVersion(const fs::path& out) {
  auto text = engine::files::TryReadBytes(out / "version.json");
  // No version file means a first publish. One that does not parse is an error, so the revision
  // count does not start over at 1.
  if (!text) return std::nullopt;
  std::string error;
  auto version = VersionFile::Parse(*text, &error);
  if (!version) Fail((out / "version.json").string() + ": " + error);
  return version;
}

// Revisions are left out, as the new manifest has none yet. Bundles are compared by position, so
// reordering them in publish.json counts as a change.
bool SameContent(const Manifest& a, const Manifest& b) {
  if (a.bundles.size() != b.bundles.size() || a.groups != b.groups) return false;
  for (size_t i = 0; i < a.bundles.size(); ++i) {
    const auto &x = a.bundles[i], &y = b.bundles[i];
    if (x.name != y.name || x.sha256 != y.sha256 || x.size != y.size || x.assets != y.assets) return false;
  }
  return true;
}

// Files in the bundles folder are named by their content hash, so one of the right size is kept as
// it is; one of another size, such as a partial copy, is written again.
void WriteIfMissing(const fs::path& file, const std::string& bytes) {
  if (engine::files::IsFile(file) && engine::files::FileSize(file) == bytes.size()) return;
  engine::files::WriteAtomic(file, bytes);
}

}  // namespace

// Sorted entries, one fixed time and a fixed compression level make the archive depend on names
// and contents alone. A varying byte would change the hash and so publish a new revision for
// nothing.
std::string BuildBundle(const std::vector<std::pair<std::string, std::string>>& unsorted) {
  auto entries = unsorted;
  std::sort(entries.begin(), entries.end());
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) Fail("zip: cannot make a buffer");
  // The archive takes over one reference to the buffer and gives it up when it closes. This second
  // one keeps the finished bytes readable afterwards, and the paths below give it back.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(buffer);
    Fail(std::string("zip: ") + zip_error_strerror(&error));
  }
  std::tm fixed{};
  fixed.tm_year = 100;  // 2000-01-01 00:00 local time: the same DOS date everywhere
  fixed.tm_mday = 1;
  fixed.tm_isdst = -1;
  const time_t mtime = std::mktime(&fixed);
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the bytes in the caller's hands: libzip reads them only in zip_close, so
    // entries must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns a source only once it has been added, so after a failed add it is freed
      // here.
      if (source) zip_source_free(source);
      zip_discard(zip);
      zip_source_free(buffer);
      Fail("zip: cannot add " + name);
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), mtime, 0);
  }
  // Compression and writing happen in this call. When it fails the archive stays open and has to
  // be discarded.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    zip_source_free(buffer);
    Fail("zip: cannot finish the archive");
  }
  std::string out;
  if (zip_source_open(buffer) == 0) {
    // The size is found by seeking to the end, then the position goes back to the start for the
    // read.
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

std::string GenerateKey(const fs::path& key) {
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                             &EVP_PKEY_CTX_free);
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
    Fail("cannot make an Ed25519 key");
  Pkey pkey(raw);
  std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  // The pointer leads into the BIO's own memory, so the text is copied out while the BIO lives.
  long size = BIO_get_mem_data(bio.get(), &data);
  std::string pem(data, static_cast<size_t>(size));
  std::string pub(32, '\0');
  size_t pub_size = pub.size();
  EVP_PKEY_get_raw_public_key(pkey.get(), reinterpret_cast<unsigned char*>(pub.data()), &pub_size);
  engine::files::WriteAtomic(key, pem);
  ::chmod(key.c_str(), 0600);
  const std::string encoded = Base64(pub);
  fs::path pub_file = key;
  // The suffix is appended, not swapped for the extension: site.pem gives site.pem.pub.
  pub_file += ".pub";
  engine::files::WriteAtomic(pub_file, encoded + "\n");
  return encoded;
}

PublishResult Publish(const PublishOptions& o) {
  // The key, the bundles and the groups are all checked before the first write, so a mistake in
  // them leaves the tree as it was.
  Pkey key = ReadKey(o.key);
  auto config_text = engine::files::TryReadBytes(o.in / "publish.json");
  if (!config_text) Fail("no publish.json in " + o.in.string());
  Json config;
  try {
    config = Json::parse(*config_text);
  } catch (const std::exception& e) {
    Fail(std::string("publish.json: ") + e.what());
  }

  // Assets into bundles.
  struct Planned {
    std::string name;
    std::vector<std::string> patterns;
    std::vector<std::string> assets;
  };
  std::vector<Planned> planned;
  for (const auto& b : config.value("bundles", Json::array()))
    planned.push_back(
        {b.at("name").get<std::string>(), b.at("patterns").get<std::vector<std::string>>(), {}});
  for (const auto& asset : ListAssets(o.in)) {
    // The first bundle with a matching pattern takes the asset, so in publish.json narrow patterns
    // belong before wide ones.
    auto it = std::find_if(planned.begin(), planned.end(), [&](const Planned& p) {
      return std::any_of(p.patterns.begin(), p.patterns.end(),
                         [&](const auto& pat) { return Matches(pat, asset); });
    });
    if (it == planned.end()) {
      std::fprintf(stderr, "tabla-publish: %s is in no bundle's patterns; it gets a bundle of its own\n",
                   asset.c_str());
      // The new bundle is named after the asset and has no patterns, so it cannot catch later
      // assets.
      planned.push_back({asset, {}, {asset}});
    } else {
      it->assets.push_back(asset);
    }
  }

  Manifest manifest;
  std::map<std::string, std::string> zips;  // sha256 -> bytes
  for (const auto& p : planned) {
    // A bundle without assets is left out of the manifest, and a group that names it fails below.
    if (p.assets.empty()) continue;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& a : p.assets) entries.emplace_back(a, engine::files::ReadBytes(o.in / a));
    std::string zip = BuildBundle(entries);
    // Size and hash are taken before the next line moves the bytes away.
    BundleInfo info{p.name, static_cast<std::int64_t>(zip.size()), content::Sha256Hex(zip), p.assets};
    zips[info.sha256] = std::move(zip);
    manifest.bundles.push_back(std::move(info));
  }
  const std::set<std::string> configured = ConfiguredGroups(o.in);
  const Json groups = config.value("groups", Json::object());
  for (const auto& [group, list] : groups.items()) {
    if (engine::files::IsFile(o.in / kGroupConfig) && !configured.contains(group))
      Fail("group '" + group + "' is not in " + kGroupConfig);
    auto names = list.get<std::vector<std::string>>();
    for (const auto& n : names)
      if (!manifest.FindBundle(n))
        Fail("group '" + group + "' names the bundle '" + n + "', which holds no asset");
    manifest.groups.emplace_back(group, std::move(names));
  }

  PublishResult result;
  auto published = PublishedVersion(o.out);
  std::optional<Manifest> previous;
  if (published) {
    std::string error;
    if (auto text = engine::files::TryReadBytes(o.out / published->manifest))
      previous = Manifest::Parse(*text, &error);
  }
  // A previous manifest that is missing or does not parse counts as a change.
  result.changed = !previous || !SameContent(*previous, manifest);
  // From a published revision 7, changed content gives 8 and equal content stays at 7; an empty
  // tree starts at 1.
  result.revision = published ? published->revision + (result.changed ? 1 : 0) : 1;
  manifest.revision = result.revision;

  if (result.changed) {
    // Bundles and manifest go first and version.json last, so it never names a file that is yet to
    // be written.
    for (const auto& [sha, bytes] : zips) WriteIfMissing(o.out / "bundles" / (sha + ".bundle"), bytes);
    const std::string manifest_text = manifest.ToJson();
    VersionFile version{result.revision, "manifest_r" + std::to_string(result.revision) + ".json",
                        static_cast<std::int64_t>(manifest_text.size()), content::Sha256Hex(manifest_text)};
    engine::files::WriteAtomic(o.out / version.manifest, manifest_text);
    const std::string version_text = version.ToJson();
    // The signature is made over the very text that is written next; a second ToJson call in its
    // place would have to give identical bytes.
    engine::files::WriteAtomic(o.out / "version.json.sig", Sign(key.get(), version_text));
    engine::files::WriteAtomic(o.out / "version.json", version_text);
  }
  // The built-in copy is filled even when nothing changed, since the zips are built on every run
  // and hold each bundle of the manifest.
  if (!o.builtin.empty()) {
    for (const auto& b : manifest.bundles) {
      auto it = zips.find(b.sha256);
      WriteIfMissing(o.builtin / "files" / b.FileName(), it->second);
    }
    engine::files::WriteAtomic(o.builtin / "manifest.json", manifest.ToJson());
  }
  // Written on every run, so a new version or downloadURL in publish.json takes effect without a
  // new revision. A missing minVersion falls back to version, then to 1.0.0.
  Json answer{{"Version", config.value("version", "1.0.0")},
              {"MinVersion", config.value("minVersion", config.value("version", "1.0.0"))},
              {"SvnVersion", result.revision},
              {"MinSvnVersion", 0},
              {"DownLoadURL", config.value("downloadURL", "")},
              {"VDic", o.base_url}};
  engine::files::WriteAtomic(o.out / kVersionAnswer, answer.dump());
  return result;
}

}  // namespace tabla::publish
