/*
 * Finds resource files on disk, builds objects from their bytes and keeps those objects in one
 * process-wide cache. Each public loader passes a kind and a small builder to Load, which locates
 * the file, tries the cache, reads the bytes, runs the builder and stores the result. The kind
 * picks the extensions to try and starts the cache key. Builders report failure by a null result
 * and an error text, which Load logs with the file name. The cache takes no lock, so calls from
 * several threads must not overlap.
 */
#include "engine/assets/resources.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/wav.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<Object>, std::less<>> assets;
};

// A function-local static, so the cache is built on first use, whatever the start-up order of
// other globals.
Cache& State() {
  static Cache cache;
  return cache;
}

const std::vector<std::string_view>& ExtensionsOf(std::string_view kind) {
  static const std::map<std::string_view, std::vector<std::string_view>> table = {
      {"template", {".prefab"}},
      {"asset", {".asset"}},
      {"texture", {".png", ".jpg", ".jpeg"}},
      {"audio", {".wav"}},
      {"text", {".txt", ".json", ".bytes", ".lua", ".xml", ".csv", ".html", ".htm", ".yaml", ".md"}},
  };
  static const std::vector<std::string_view> none;
  auto it = table.find(kind);
  return it == table.end() ? none : it->second;
}

bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  // Compares whole path components, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

template <class T>
std::shared_ptr<T> Cached(const std::string& key) {
  auto& assets = State().assets;
  auto it = assets.find(key);
  return it == assets.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

// Loads (or finds in the cache) the resource at `path` of `kind`, made by `make` from the file bytes.
template <class T, class Make>
std::shared_ptr<T> Load(std::string_view path, std::string_view kind, Make make) {
  // Runs before the cache lookup, so a file deleted from disk gives null even while its object is
  // still cached.
  std::filesystem::path file = Resources::Locate(path, kind);
  if (file.empty()) return nullptr;
  // The key holds the file found, extension included, so a.png and a.jpg get separate entries.
  std::string key = fmt::format("{}:{}", kind, file.string());
  if (auto hit = Cached<T>(key)) return hit;
  std::optional<std::string> read = files::TryReadBytes(file);
  if (!read) {
    Log::Error(fmt::format("Resources: cannot read {}", file.string()));
    return nullptr;
  }
  std::string& bytes = *read;
  std::string error;
  // The builder may move the bytes out (LoadText does), so they must not be read after this call.
  std::shared_ptr<T> asset = make(bytes, file, &error);
  if (!asset) {
    Log::Error(fmt::format("Resources: {}: {}", file.string(), error));
    return nullptr;
  }
  // Only successes are stored; a failed load is tried again from disk on the next call.
  State().assets[key] = asset;
  return asset;
}

std::string NameOf(std::string_view path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

std::filesystem::path Resources::Locate(std::string_view path, std::string_view kind) {
  if (!SafeRelative(path)) return {};
  std::filesystem::path base = Application::resourcesFolder() / std::filesystem::path(path);
  std::error_code ec;
  for (auto ext : ExtensionsOf(kind)) {
    // Appends the extension instead of replacing one, so "maps/v1.2" becomes "maps/v1.2.asset".
    std::filesystem::path candidate = base;
    candidate += std::string(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
  return Load<TextAsset>(path, "text", [&](std::string& bytes, const std::filesystem::path&, std::string*) {
    return std::make_shared<TextAsset>(NameOf(path), std::move(bytes));
  });
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view path) {
  return Load<Template>(path, "template",
                        [&](std::string& bytes, const std::filesystem::path&, std::string* error) {
                          try {
                            return Template::Parse(bytes, std::string(path));
                          } catch (const TemplateError& e) {
                            *error = e.what();
                          }
                          return std::shared_ptr<Template>();
                        });
}

// Writes to *error without a null check, so callers must pass a string.
std::shared_ptr<Object> Resources::ParseDataAsset(std::string_view json_text, const std::string& origin,
                                                  std::string* error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  auto json = nlohmann::json::parse(json_text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *error = "not a JSON object";
    return nullptr;
  }
  auto type_it = json.find("$type");
  if (type_it == json.end() || !type_it->is_string()) {
    *error = "no \"$type\" text";
    return nullptr;
  }
  const TypeInfo* type = TypeRegistry::Find(type_it->get<std::string>());
  if (!type || !type->create_asset) {
    *error = fmt::format("no asset type '{}'", type_it->get<std::string>());
    return nullptr;
  }
  std::shared_ptr<Object> asset = type->create_asset();
  asset->set_name(origin);
  try {
    // A TypeError can leave the asset partly filled; it is still local here, so returning null
    // drops it.
    TypeRegistry::ApplyFields(*type, *asset, json, FieldContext{});
  } catch (const TypeError& e) {
    *error = e.what();
    return nullptr;
  }
  return asset;
}

std::shared_ptr<Object> Resources::LoadAsset(std::string_view path) {
  return Load<Object>(path, "asset",
                      [&](std::string& bytes, const std::filesystem::path&, std::string* error) {
                        return ParseDataAsset(bytes, NameOf(path), error);
                      });
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  return Load<Texture2D>(path, "texture",
                         [&](std::string& bytes, const std::filesystem::path&, std::string* error) {
                           // The 2x2 size is a placeholder that LoadImage replaces. The default
                           // RGBA32 format does matter: LoadImage keeps it for a PNG, while a JPEG
                           // turns the texture into RGB24.
                           auto texture = Texture2D::Create(2, 2);
                           texture->set_name(NameOf(path));
                           if (!texture->LoadImage(bytes, error)) return std::shared_ptr<Texture2D>();
                           return texture;
                         });
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
  return Load<AudioClip>(path, "audio",
                         [&](std::string& bytes, const std::filesystem::path&, std::string* error) {
                           return LoadWav(bytes, error, NameOf(path));
                         });
}

void Resources::UnloadUnusedAssets() {
  // A count of 1 means the cache is the sole owner. Weak pointers do not count, so they do not
  // keep an asset loaded.
  std::erase_if(State().assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void Resources::ClearCache() {
  // Objects still held elsewhere live on, but the next load of the same path builds a second,
  // separate object.
  State().assets.clear();
}

}  // namespace engine
