/*
 * Sends each push request as a void static call on one Java class; CallMain returns early off
 * Android, so an IPush component can be created on other platforms without reaching Java.
 */
#include "platform/services/ipush.h"

#include "engine/java/declarations.h"
#include "engine/scene/application.h"
#include "engine/scene/type_registry.h"
#include "platform/native/java_call.h"

namespace tabla {
namespace {

void CallMain(const char* method, std::vector<engine::java::Value> args = {}) {
  if (!engine::Application::isAndroid()) return;
  CallStaticJava(engine::java::classes::kMain, method, engine::java::Type::Void, std::move(args));
}

}  // namespace

void IPushPluginAndroid::StartService() {
  CallMain("StartPushService");
}
void IPushPluginAndroid::SetAlias(const std::string& alias) {
  CallMain("SetAlias", {JString(alias)});
}
void IPushPluginAndroid::SetTags(const std::string& tags) {
  CallMain("SetTags", {JString(tags)});
}
void IPushPluginAndroid::DeleteTag(const std::string& tag) {
  CallMain("DeleteTag", {JString(tag)});
}

IPushPluginBase& IPush::mPlugin() {
  // One plugin serves Awake and the static setters; the function-local static is not replaced and
  // lasts until process exit.
  static std::unique_ptr<IPushPluginBase> plugin = std::make_unique<IPushPluginAndroid>();
  return *plugin;
}

void IPush::RegisterType() {
  engine::TypeRegistry::AddComponent<IPush>();
}

}  // namespace tabla
