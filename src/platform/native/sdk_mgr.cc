#include "platform/native/sdk_mgr.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/app/tabla_client.h"
#include "core/base/logger.h"
#include "core/config/persistent_data_mgr.h"
#include "core/modules/native_module.h"
#include "engine/assets/texture.h"
#include "engine/base/log.h"
#include "engine/java/journal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "platform/native/text_object.h"

namespace tabla {
namespace {

engine::Handle<SDKMgr>& Registered() {
  static engine::Handle<SDKMgr> instance;
  return instance;
}

}  // namespace

SDKMgr* SDKMgr::Current() {
  return Registered().get();
}

SDKMgr* SDKMgr::Instance() {
  if (SDKMgr* registered = Registered().get()) return registered;
  engine::GameObject* object = engine::World::Require().CreateGameObject("SDKMgr");
  return object->AddComponent<SDKMgr>();
}

void SDKMgr::Awake() {
  if (!Registered()) Registered() = engine::Handle<SDKMgr>(this);
}

void SDKMgr::OnDestroy() {
  if (Registered().get() == this) Registered() = nullptr;
}

NativeModule* SDKMgr::FindNativeModule() {
  TablaClient* root = TablaClient::Instance();
  return root ? root->FindModule<NativeModule>("NativeModule") : nullptr;
}

void SDKMgr::RegisterOperateType(const std::string& type, const std::string& id) {
  if (NativeModule* module = FindNativeModule()) module->RegisterOperationType(type, id);
}

void SDKMgr::RemoveOperateType(const std::string& type, const std::string& id) {
  if (NativeModule* module = FindNativeModule()) module->RemoveOperationType(type, id);
}

void SDKMgr::AndroidNotifyHandle(const std::string& jsonStr) {
  NativeModule* module = FindNativeModule();
  if (!module) {
    Logger::Warning(fmt::format("AndroidNotifyHandle :: not intit SDKMoudle ? notifyInfo = {} ",
                                engine::java::Redact(jsonStr)));
    return;
  }
  module->NotifyHandle(jsonStr);
}

void SDKMgr::NotifyWritten(const std::string& method, const std::string& jsonStr) {
  NativeModule* module = FindNativeModule();
  if (!module) {
    Logger::Warning(fmt::format("AndroidNotifyHandle :: not intit SDKMoudle ? notifyInfo = {} ",
                                engine::java::Redact(jsonStr)));
    return;
  }
  module->NotifyHandle(method, jsonStr);
}

void SDKMgr::OnNotifyMessage(const std::string& jsonStr) {
  // The native module parses the text once; what it refuses is reported here without the text.
  try {
    AndroidNotifyHandle(jsonStr);
  } catch (const nlohmann::json::parse_error& e) {
    Logger::Warning(
        fmt::format("SDKMgr.AndroidNotifyHandle: the message is not valid JSON (parsing stopped at byte {}); "
                    "nothing delivered",
                    e.byte));
  } catch (const std::invalid_argument&) {
    Logger::Warning("SDKMgr.AndroidNotifyHandle: the message is not a JSON object; nothing delivered");
  }
}

void SDKMgr::Save2PlayerPrefs(const std::string& jsonStr) {
  TextObject pairs;
  try {
    pairs = ParseTextObject(jsonStr);
  } catch (const TextObjectError& e) {
    Logger::Warning(fmt::format("SDKMgr.Save2PlayerPrefs: {}; nothing stored", e.what()));
    return;
  }
  for (const auto& [key, value] : pairs.pairs)
    if (!key.empty()) PersistentDataMgr::SetString(key, value);
}

void SDKMgr::TextureNotifyHandle(const std::string& isSuc, engine::Texture2D* tex) {
  if (NativeModule* module = FindNativeModule())
    module->NotifyHandle(isSuc, engine::Handle<engine::Texture2D>(tex));
}

void SDKMgr::didReceiveConversionData(const std::string& conversionData) {
  engine::Log::Info(engine::java::Redact(conversionData));
}
void SDKMgr::didReceiveConversionDataWithError(const std::string& error) {
  engine::Log::Info(engine::java::Redact(error));
}
void SDKMgr::onAppOpenAttribution(const std::string& validateResult) {
  engine::Log::Info(engine::java::Redact(validateResult));
}
void SDKMgr::onAppOpenAttributionFailure(const std::string& error) {
  engine::Log::Info(engine::java::Redact(error));
}

void SDKMgr::RegisterType() {
  engine::TypeRegistry::AddComponent<SDKMgr>()
      .Message("AndroidNotifyHandle", &SDKMgr::OnNotifyMessage)
      .Message("Save2PlayerPrefs", &SDKMgr::Save2PlayerPrefs)
      .Message("didReceiveConversionData", &SDKMgr::didReceiveConversionData)
      .Message("didReceiveConversionDataWithError", &SDKMgr::didReceiveConversionDataWithError)
      .Message("onAppOpenAttribution", &SDKMgr::onAppOpenAttribution)
      .Message("onAppOpenAttributionFailure", &SDKMgr::onAppOpenAttributionFailure)
      .Message("SetDebugLevel", &SDKMgr::SetDebugLevel);
}

}  // namespace tabla
