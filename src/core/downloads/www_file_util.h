// WWWFileUtil: texts, images and videos the scripts download. Each download is a routine on the
// root component (TablaClient), remembered under its URL while it runs, and reports to the scripts:
// texts and every failure on "LuaAPI.OnTextDownload"(url, result, text), images on
// "LuaAPI.OnTextureDownload"(url, result, texture); result 2 is success, 3 failure.
//
// Texts and videos are GETs with the setting "core.downloadTimeoutSeconds" (30) as their time-out.
// An image request has no time-out but ends after "core.imageStallSeconds" (60) without a byte, as
// the error "Request timeout". An image is decoded (PNG or JPEG) into a texture; bytes that do not
// decode are a failure with the decoder's message. With a cache path, an image whose file exists is
// served from it after 0.03 s without a request, and a downloaded one is stored there when no file
// is yet. Cache images and videos are written beside their target and renamed over it, so a file
// is only ever whole.
//
// A second download of a URL takes over its entry (the first routine goes on and reports too); a
// routine removes the entry at its end only while the entry is still its own. The textures handed
// out stay alive here, the latest per URL, until the process ends or that URL downloads again.
//
// SetTextureFromCache gives a cache file's image to a texture widget.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/base/singleton.h"
#include "engine/assets/texture.h"
#include "engine/scene/routine.h"

namespace engine::ui {
class UITexture;
}

namespace tabla {

class WWWFileUtil : public Singleton<WWWFileUtil> {
 public:
  // Result codes passed to the scripts.
  static constexpr int kSuccess = 2;
  static constexpr int kFailure = 3;

  // Each throws std::runtime_error when there is no root component to run on.
  static void DownloadText(const std::string& url);
  static void DownloadTexture(const std::string& url, const std::string& nativePath);
  static void DownloadMP4(const std::string& url, const std::string& localUrl);

  // Decodes the image file into a new texture and makes it `comp`'s main texture: true. A missing
  // file gives false; a file that cannot be read or decoded (or no widget) is logged as an error
  // and gives false.
  static bool SetTextureFromCache(engine::ui::UITexture* comp, const std::string& nativePath);

  // A cache file name from a URL: the last two segments joined without "/" and "?" (true); a URL
  // without "/" longer than 6 characters as it is (false); otherwise false and `native` unchanged.
  static bool ChangeURLToNative(const std::string& url, std::string* native);

  // How a registered download is stopped; empty for a routine that cannot be.
  using Stopper = std::function<void()>;
  // Registers `stop` under `url`, replacing (after a warning) an entry already there. Returns the
  // entry's token.
  int AddDownloadCoroutine(const std::string& url, Stopper stop);
  // Stops the registered routine when `isStopCoroutine` and it can be, then removes the entry.
  void RemoveDownloadCoroutine(const std::string& url, bool isStopCoroutine);
  bool IsDownloading(const std::string& url) const { return downloadingMap_.count(url) > 0; }

  // The texture last handed out for `url`; null when none.
  engine::Texture2D* TextureOf(const std::string& url) const;

 private:
  struct Entry {
    int token;
    Stopper stop;
  };
  static void Start(const std::string& url, engine::Routine (*make)(std::string, std::string, int),
                    const std::string& path);
  static engine::Routine GetText(std::string url, std::string unused, int token);
  static engine::Routine GetTexture(std::string url, std::string nativePath, int token);
  static engine::Routine GetMP4(std::string url, std::string localUrl, int token);
  // Removes the entry of `url` when it is still the one with `token`.
  void RemoveOwn(const std::string& url, int token);
  engine::Texture2D* Keep(const std::string& url, std::shared_ptr<engine::Texture2D> texture);

  std::map<std::string, Entry> downloadingMap_;
  std::map<std::string, std::shared_ptr<engine::Texture2D>> textures_;
  int next_token_ = 0;
};

// A texture decoded from PNG or JPEG bytes (2x2 ARGB32 without mipmaps, anisotropic level 3,
// bilinear, then resized by the image); null with *error set when the bytes do not decode.
std::shared_ptr<engine::Texture2D> DecodeTexture(const std::string& bytes, std::string* error);

}  // namespace tabla
