#include "core/downloads/bind_downloads.h"

#include <lua.hpp>
#include <optional>

#include "core/downloads/www_file_util.h"
#include "engine/lua/binding.h"
#include "engine/lua/ref.h"
#include "engine/ui/core/ui_texture.h"

namespace tabla {
namespace {

namespace lua = engine::lua;

// coroutine.stop(co) of the coroutine's own state; nothing once that state has closed.
void StopScriptCoroutine(const lua::Ref& co) {
  lua_State* L = co.state();
  if (!L) return;
  lua_getglobal(L, "coroutine");
  lua_getfield(L, -1, "stop");
  co.Push(L);
  if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  lua_pop(L, 1);
}

// WWWFileUtil.Instance:AddDownloadCoroutine(url, co): co from coroutine.start, or nil.
void AddScriptCoroutine(WWWFileUtil& self, const std::string& url, lua::Ref co) {
  WWWFileUtil::Stopper stop;
  if (!co.empty()) stop = [co] { StopScriptCoroutine(co); };
  self.AddDownloadCoroutine(url, std::move(stop));
}

// nil or "" for no cache file.
void DownloadTexture(const std::string& url, const std::optional<std::string>& nativePath) {
  WWWFileUtil::DownloadTexture(url, nativePath.value_or(""));
}

WWWFileUtil* Instance() {
  return WWWFileUtil::Instance();
}

}  // namespace

void BindDownloads(lua::State& state) {
  lua::Binder bind(state);
  bind.Class<WWWFileUtil>("WWWFileUtil")
      .StaticProperty<&Instance>("Instance")
      .StaticMethod<&WWWFileUtil::DownloadText>("DownloadText")
      .StaticMethod<&DownloadTexture>("DownloadTexture")
      .StaticMethod<&WWWFileUtil::DownloadMP4>("DownloadMP4")
      .StaticMethod<&WWWFileUtil::SetTextureFromCache>("SetTextureFromCache")
      .Method<&AddScriptCoroutine>("AddDownloadCoroutine")
      .Method<&WWWFileUtil::RemoveDownloadCoroutine>("RemoveDownloadCoroutine");
}

}  // namespace tabla
