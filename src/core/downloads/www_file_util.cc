#include "core/downloads/www_file_util.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "core/app/tabla_client.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/lua/lua_module.h"
#include "engine/base/files.h"
#include "engine/scene/web_await.h"
#include "engine/storage/settings.h"
#include "engine/ui/core/ui_texture.h"
#include "engine/web/web_message.h"
#include "engine/web/web_request.h"

namespace tabla {
namespace {

namespace files = engine::files;
using Request = std::shared_ptr<engine::WebRequest>;

std::chrono::milliseconds SettingSeconds(const char* key, double fallback) {
  const double seconds = engine::Settings::Global().GetDouble(key, fallback);
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

bool Failed(const engine::WebRequest& www) {
  return www.result() != engine::WebResult::Success;
}

// Whether no byte of the request came for `stall` since `*last_bytes` last changed.
bool Stalled(const engine::WebRequest& www, std::chrono::milliseconds stall, std::uint64_t* last_bytes,
             std::chrono::steady_clock::time_point* last_change) {
  const auto now = std::chrono::steady_clock::now();
  if (www.downloadedBytes() != *last_bytes) {
    *last_bytes = www.downloadedBytes();
    *last_change = now;
    return false;
  }
  return now - *last_change >= stall;
}

// A GET of the texts and videos, sent, with their time-out.
Request SendTimedGet(const std::string& url) {
  Request www = engine::WebRequest::Get(url);
  www->set_timeout(SettingSeconds("core.downloadTimeoutSeconds", 30));
  www->Send();
  return www;
}

// Reports a failed download to the scripts after the warning "<routine> Error: <error>. url=<url>".
void ReportFailure(const char* routine, const std::string& url, const std::string& error) {
  Logger::Warning(std::string(routine) + " Error: " + error + ". url=" + url);
  LuaModule::HandleTextDownload(url, WWWFileUtil::kFailure, error);
}

void WriteBeside(const std::string& path, const std::string& bytes) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) files::CreateDirectories(target.parent_path());
  files::WriteAtomic(target, bytes);
}

}  // namespace

std::shared_ptr<engine::Texture2D> DecodeTexture(const std::string& bytes, std::string* error) {
  auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::ARGB32, false);
  texture->anisoLevel = 3;
  texture->filterMode = engine::FilterMode::Bilinear;
  std::string why;
  if (!texture->LoadImage(bytes, &why)) {
    *error = why.empty() ? "the image cannot be decoded" : why;
    return nullptr;
  }
  return texture;
}

bool WWWFileUtil::SetTextureFromCache(engine::ui::UITexture* comp, const std::string& nativePath) {
  if (!files::IsFile(nativePath)) return false;
  try {
    if (!comp) throw std::invalid_argument("SetTextureFromCache: no texture widget");
    std::string error;
    std::shared_ptr<engine::Texture2D> texture = DecodeTexture(files::ReadBytes(nativePath), &error);
    if (!texture) throw std::runtime_error(error + " (" + nativePath + ")");
    comp->set_mainTexture(std::move(texture));
    return true;
  } catch (const std::exception& e) {
    Logger::Error(e.what());
    return false;
  }
}

bool WWWFileUtil::ChangeURLToNative(const std::string& url, std::string* native) {
  const size_t i = url.rfind('/');
  if (i == std::string::npos) {
    if (url.size() > 6) *native = url;
    return false;
  }
  if (i <= 1) return false;
  const size_t before = url.rfind('/', i - 1);
  const size_t from = before == std::string::npos ? 0 : before + 1;
  if (from >= i) return false;
  std::string name;
  for (char c : url.substr(from))
    if (c != '/' && c != '?') name += c;
  *native = name;
  return true;
}

int WWWFileUtil::AddDownloadCoroutine(const std::string& url, Stopper stop) {
  if (downloadingMap_.count(url)) Logger::Warning(FormatText("当前已有当前url{0}, 将会覆盖掉!", {url}));
  const int token = ++next_token_;
  downloadingMap_[url] = Entry{token, std::move(stop)};
  return token;
}

void WWWFileUtil::RemoveDownloadCoroutine(const std::string& url, bool isStopCoroutine) {
  auto it = downloadingMap_.find(url);
  if (it == downloadingMap_.end()) return;
  Stopper stop = std::move(it->second.stop);
  downloadingMap_.erase(it);
  if (isStopCoroutine && stop) stop();
}

void WWWFileUtil::RemoveOwn(const std::string& url, int token) {
  auto it = downloadingMap_.find(url);
  if (it != downloadingMap_.end() && it->second.token == token) downloadingMap_.erase(it);
}

engine::Texture2D* WWWFileUtil::TextureOf(const std::string& url) const {
  auto it = textures_.find(url);
  return it == textures_.end() ? nullptr : it->second.get();
}

engine::Texture2D* WWWFileUtil::Keep(const std::string& url, std::shared_ptr<engine::Texture2D> texture) {
  std::shared_ptr<engine::Texture2D>& kept = textures_[url];
  kept = std::move(texture);
  return kept.get();
}

void WWWFileUtil::Start(const std::string& url, engine::Routine (*make)(std::string, std::string, int),
                        const std::string& path) {
  TablaClient* root = TablaClient::Instance();
  if (!root) throw std::runtime_error("WWWFileUtil: no root component to download " + url + " on");
  WWWFileUtil& self = *Instance();
  // The routine may end before StartCoroutine returns; its handle is known only after, so the
  // stopper reads it then.
  auto handle = std::make_shared<engine::RoutineHandle>();
  engine::Handle<TablaClient> host(root);
  const int token = self.AddDownloadCoroutine(url, [handle, host] {
    if (host) host->StopCoroutine(*handle);
  });
  *handle = root->StartCoroutine(make(url, path, token), "WWWFileUtil " + url);
}

void WWWFileUtil::DownloadText(const std::string& url) {
  Start(url, &GetText, "");
}

void WWWFileUtil::DownloadTexture(const std::string& url, const std::string& nativePath) {
  Start(url, &GetTexture, nativePath);
}

void WWWFileUtil::DownloadMP4(const std::string& url, const std::string& localUrl) {
  Start(url, &GetMP4, localUrl);
}

engine::Routine WWWFileUtil::GetText(std::string url, std::string, int token) {
  Request www = SendTimedGet(url);
  co_await engine::WaitForRequest(www);
  Instance()->RemoveOwn(url, token);
  if (Failed(*www))
    ReportFailure("GetText", url, www->error());
  else
    LuaModule::HandleTextDownload(url, kSuccess, std::string(www->text()));
}

engine::Routine WWWFileUtil::GetTexture(std::string url, std::string nativePath, int token) {
  if (!nativePath.empty() && files::IsFile(nativePath)) {
    engine::WaitForSeconds pause(0.03);
    co_await pause;
    Instance()->RemoveOwn(url, token);
    std::string error;
    std::shared_ptr<engine::Texture2D> texture;
    try {
      texture = DecodeTexture(files::ReadBytes(nativePath), &error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (texture) {
      LuaModule::HandleTextureDownload(url, kSuccess, Instance()->Keep(url, std::move(texture)));
    } else {
      Logger::Warning("GetTexture Exception: " + error + ". native=" + nativePath);
      LuaModule::HandleTextDownload(url, kFailure, "Read Native Texture Error. err=" + error);
    }
    co_return;
  }
  Request www = engine::WebRequest::Get(url);
  www->Send();
  const auto stall = SettingSeconds("core.imageStallSeconds", 60);
  std::uint64_t last_bytes = 0;
  auto last_change = std::chrono::steady_clock::now();
  bool stalled = false;
  while (!www->isDone() && !(stalled = Stalled(*www, stall, &last_bytes, &last_change)))
    co_await engine::NextFrame();
  if (stalled) www->Abort();
  Instance()->RemoveOwn(url, token);
  std::string error = stalled ? std::string(engine::kWebErrorTimeout) : www->error();
  std::shared_ptr<engine::Texture2D> texture;
  if (!stalled && !Failed(*www)) texture = DecodeTexture(www->bytes(), &error);
  if (!texture) {
    ReportFailure("GetTexture", url, error);
    co_return;
  }
  LuaModule::HandleTextureDownload(url, kSuccess, Instance()->Keep(url, std::move(texture)));
  if (nativePath.empty()) co_return;
  try {
    if (!files::Exists(nativePath)) WriteBeside(nativePath, www->bytes());
  } catch (const std::exception& e) {
    Logger::Error(std::string("GetTexture Exception: ") + e.what() + ". native=" + nativePath);
  }
}

engine::Routine WWWFileUtil::GetMP4(std::string url, std::string localUrl, int token) {
  Request www = SendTimedGet(url);
  co_await engine::WaitForRequest(www);
  Instance()->RemoveOwn(url, token);
  if (Failed(*www)) {
    ReportFailure("GetMP4", url, www->error());
    co_return;
  }
  try {
    WriteBeside(localUrl, www->bytes());
  } catch (const std::exception& e) {
    Logger::Error(e.what());
    LuaModule::HandleTextDownload(url, kFailure, www->error());
    co_return;
  }
  LuaModule::HandleTextDownload(url, kSuccess, "Success");
}

}  // namespace tabla
