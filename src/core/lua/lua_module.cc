#include "core/lua/lua_module.h"

#include "core/base/coroutine_manager.h"
#include "core/base/crash_report.h"
#include "core/config/lua_const.h"
#include "core/links/content_links.h"
#include "core/links/scenes_links.h"
#include "core/links/ui_links.h"
#include "core/lua/lua_bindings.h"
#include "core/lua/lua_game_object_bridge.h"
#include "core/lua/package_script_source.h"
#include "core/modules/guesture_check.h"
#include "core/modules/native_module.h"
#include "engine/assets/texture.h"
#include "engine/lua/script_routines.h"

namespace tabla {

LuaModule::LuaModule() : lua_(std::make_unique<engine::lua::State>()) {
  instance_ = this;
  lua_->loader().SetSource(std::make_shared<PackageScriptSource>());
  lua_->loader().SetMissHandler([](const std::string& text) { CrashReport::Report("Lua Miss!", text, ""); });
  LuaBindings::BindAll(*lua_);
  engine::lua::InstallScriptRoutines(*lua_, [] { return CoroutineManager::Instance(); });
}

LuaModule::~LuaModule() {
  Unsubscribe();
  if (instance_ == this) instance_ = nullptr;
}

const std::string& LuaModule::Name() const {
  static const std::string name = "LuaModule";
  return name;
}

template <class Sig>
void LuaModule::Subscribe(engine::Delegate<Sig>* source, typename engine::Delegate<Sig>::Function handler) {
  if (!source) return;
  source->Add(handler);
  unsubscribe_.push_back([source, handler] { source->Remove(handler); });
}

template <class L, class Sig>
void LuaModule::Follow(engine::Delegate<Sig>* (L::*source)(),
                       typename engine::Delegate<Sig>::Function handler) {
  follows_.push_back(L::Follow(source, engine::Delegate<Sig>::Bind(handler)));
}

void LuaModule::Unsubscribe() {
  for (auto& remove : unsubscribe_) remove();
  unsubscribe_.clear();
  follows_.clear();
}

bool LuaModule::Initialize(IGameModuleManager*) {
  // Delegates of higher layers are followed through their links, whenever those are installed.
  Follow(&ResourceManagerLink::InitCallBack, &AssetLoadedFinish);
  Follow(&VersionManagerLink::InitCallBack, &AssetLoadedFinish);
  Follow(&UIEventHandleLink::object2Handle, &HandleUIEvent);
  Follow(&UIEventHandleLink::objectHandle, &HandleUIClickEvent);
  Follow(&UIEventHandleLink::objectVector2Handle, &HandleObjectVector2Event);
  Subscribe(&NativeModule::FloatCallBack, &HandleNativeFloatEvent);
  Subscribe(&NativeModule::NullCallBack, &HandleNativeNullEvent);
  Subscribe(&NativeModule::ObjectNotify, &HandleNativeObjectEvent);
  Subscribe(&NativeModule::StringCallBack, &HandleNativeStringEvent);
  Subscribe(&LuaGameObjectBridge::gameobjectNotify, &HandleGameObjectNotify);
  Subscribe(&GuestureCheck::pressNotify, &HandleGuesturePressEvent);
  Subscribe(&GuestureCheck::dragNotify, &HandleGuestureDragEvent);
  Follow(&UIEventHandleLink::onCollisionEnter, &HandleGameObject2Event);
  Follow(&ColorGameDataGeneraterLink::onColorDataGenerate, &AssetLoadedFinish);
  Follow(&PlinkoBallManagerLink::onBallDownOver, &HandleGameObjectBallDownOver);
  InitStart();
  return true;
}

void LuaModule::InitStart() {
  InitLuaPath();
  lua_->Start();
  StartMain();
}

void LuaModule::InitLuaPath() {
  for (const std::string* dir :
       {&LuaConst::gameLuaDir, &LuaConst::toluaDir, &LuaConst::slotsDir, &LuaConst::sabongDir}) {
    lua_->loader().AddSearchFolder(*dir);
  }
}

void LuaModule::StartMain() {
  DoFile("Main.lua");
  engine::lua::Function main = GetFunction("Main");
  main.Call();
}

void LuaModule::OnUpdate(float deltaTime, float uncaleTime) {
  lua_->Call("LuaAPI.GameUpdate", deltaTime, uncaleTime);
}

void LuaModule::OnRelease() {
  Unsubscribe();
  lua_.reset();
  if (instance_ == this) instance_ = nullptr;
}

void LuaModule::DoFile(const std::string& filename) {
  lua_->DoFile(filename);
}

engine::lua::Function LuaModule::GetFunction(const std::string& funcName) const {
  return lua_->GetFunction(funcName);
}

void LuaModule::CallFunction(const std::string& funcName, const std::string& id, std::string_view bytes) {
  if (lua_->HasFunction(funcName)) lua_->Call(funcName, id, bytes);
}

void LuaModule::CallFunction(const std::string& funcName, const PacketView& packet) {
  lua_->Call(funcName, packet.CommandID, packet.ErrorCode, packet.Body);
}

void LuaModule::LuaGC() {
  lua_->Collect();
}

template <class... A>
void LuaModule::Forward(const char* function, A&&... args) {
  LuaModule* live = instance_;
  if (!live || !live->lua_) return;
  live->lua_->Call(function, std::forward<A>(args)...);
}

void LuaModule::AssetLoadedFinish(const std::string& id, const ScriptValue& args) {
  Forward("LuaAPI.UI.OnNotify", id, args);
}

void LuaModule::HandleUIEvent(int csEvtId, engine::GameObject* go, const ScriptValue& arg) {
  Forward("LuaAPI.UI.OnEvent", csEvtId, go, arg);
}

void LuaModule::HandleUIClickEvent(int csEvtId, const ScriptValue& obj) {
  Forward("LuaAPI.UI.OnEvent", csEvtId, obj);
}

void LuaModule::HandleObjectVector2Event(int csEvtId, engine::GameObject* go, float x, float y) {
  Forward("LuaAPI.UI.OnEvent", csEvtId, go, x, y);
}

void LuaModule::HandleNativeFloatEvent(const std::string& csEvtId, float arg) {
  Forward("LuaAPI.Native.OnNotify", csEvtId, arg);
}

void LuaModule::HandleNativeNullEvent(const std::string& csEvtId) {
  Forward("LuaAPI.Native.OnNotify", csEvtId);
}

void LuaModule::HandleNativeObjectEvent(const std::string& csEvtId, const ScriptValue& arg) {
  Forward("LuaAPI.Native.OnNotify", csEvtId, arg);
}

void LuaModule::HandleNativeStringEvent(const std::string& csEvtId, const std::string& arg) {
  Forward("LuaAPI.Native.OnNotify", csEvtId, arg);
}

void LuaModule::HandleGameObjectNotify(const std::string& id, const ScriptValue& msg) {
  Forward("LuaAPI.KestroGameObjectNotify", id, msg);
}

void LuaModule::HandleGuesturePressEvent(const std::string& csEvtId, bool state, engine::GameObject* go) {
  Forward("LuaAPI.UI.OnNotify", csEvtId, state, go);
}

void LuaModule::HandleGuestureDragEvent(const std::string& csEvtId, engine::GameObject* go) {
  Forward("LuaAPI.UI.OnNotify", csEvtId, go);
}

void LuaModule::HandleGameObject2Event(const std::string& csEvtId, engine::GameObject* a,
                                       engine::GameObject* b) {
  Forward("LuaAPI.UI.OnNotify", csEvtId, a, b);
}

void LuaModule::HandleGameObjectBallDownOver(const std::string& csEvtId, const ScriptValue& args) {
  Forward("LuaAPI.UI.OnNotify", csEvtId, args);
}

void LuaModule::HandleTextDownload(const std::string& url, int result, const std::string& text) {
  Forward("LuaAPI.OnTextDownload", url, result, text);
}

void LuaModule::HandleTextureDownload(const std::string& url, int result, engine::Texture2D* texture) {
  Forward("LuaAPI.OnTextureDownload", url, result, texture);
}

}  // namespace tabla
