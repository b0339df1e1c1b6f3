// LuaModule: the game module that owns the Lua state.
//
// Creating it creates the state (libraries opened, host classes and delegate types bound, the
// script coroutines registered on the routine host, the package as the only source of chunks) and
// runs no chunk. Initialize subscribes the forwarding handlers below to their event sources, adds
// the search folders, starts the state, runs "Main.lua" and calls its global "Main"; a script error
// there propagates to the caller. OnUpdate calls "LuaAPI.GameUpdate"(deltaTime, unscaledDeltaTime).
// OnRelease removes the handlers and disposes of the state.
//
// A chunk missing from the package is logged as "Lua Miss!<name>>>|<path>..." and sent as the crash
// report "Lua Miss!" (empty stack trace); running it then fails with "cannot open <name>: No such
// file or directory".
//
// The static handlers forward host events to the "LuaAPI" functions of the live module's state and
// do nothing while no module is live (instance() is null). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/corvana_delegates.h"
#include "core/base/link.h"
#include "core/links/net_links.h"
#include "core/modules/i_game_module.h"
#include "engine/lua/binding.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace tabla {

class LuaModule final : public IGameModule {
 public:
  LuaModule();
  ~LuaModule() override;

  // The live module: set by the constructor, cleared by OnRelease.
  static LuaModule* instance() { return instance_; }

  const std::string& Name() const override;
  bool Initialize(IGameModuleManager* owner) override;
  void OnRelease() override;
  void OnUpdate(float deltaTime, float uncaleTime) override;

  void InitStart();
  void InitLuaPath();
  void StartMain();
  void StartLooper() {}

  void DoFile(const std::string& filename);
  // Logs and returns an empty function when there is none.
  engine::lua::Function GetFunction(const std::string& funcName) const;
  // Calls funcName(id, bytes as a Lua string) when the function exists.
  void CallFunction(const std::string& funcName, const std::string& id, std::string_view bytes);
  // Calls funcName(command id, error code, body as a Lua string).
  void CallFunction(const std::string& funcName, const PacketView& packet);
  void LuaGC();

  // Null once released.
  engine::lua::State* lua() const { return lua_.get(); }

  // The forwarding handlers.
  static void AssetLoadedFinish(const std::string& id, const ScriptValue& args);
  static void HandleUIEvent(int csEvtId, engine::GameObject* go, const ScriptValue& arg);
  static void HandleUIClickEvent(int csEvtId, const ScriptValue& obj);
  static void HandleObjectVector2Event(int csEvtId, engine::GameObject* go, float x, float y);
  static void HandleNativeFloatEvent(const std::string& csEvtId, float arg);
  static void HandleNativeNullEvent(const std::string& csEvtId);
  static void HandleNativeObjectEvent(const std::string& csEvtId, const ScriptValue& arg);
  static void HandleNativeStringEvent(const std::string& csEvtId, const std::string& arg);
  static void HandleGameObjectNotify(const std::string& id, const ScriptValue& msg);
  static void HandleGuesturePressEvent(const std::string& csEvtId, bool state, engine::GameObject* go);
  static void HandleGuestureDragEvent(const std::string& csEvtId, engine::GameObject* go);
  static void HandleGameObject2Event(const std::string& csEvtId, engine::GameObject* a,
                                     engine::GameObject* b);
  static void HandleGameObjectBallDownOver(const std::string& csEvtId, const ScriptValue& args);
  // Called directly by the script-requested downloads.
  static void HandleTextDownload(const std::string& url, int result, const std::string& text);
  static void HandleTextureDownload(const std::string& url, int result, engine::Texture2D* texture);

 private:
  template <class Sig>
  void Subscribe(engine::Delegate<Sig>* source, typename engine::Delegate<Sig>::Function handler);
  template <class L, class Sig>
  void Follow(engine::Delegate<Sig>* (L::*source)(), typename engine::Delegate<Sig>::Function handler);
  void Unsubscribe();
  template <class... A>
  static void Forward(const char* function, A&&... args);

  std::unique_ptr<engine::lua::State> lua_;
  std::vector<std::function<void()>> unsubscribe_;
  std::vector<LinkSubscription> follows_;

  static inline LuaModule* instance_ = nullptr;
};

}  // namespace tabla
