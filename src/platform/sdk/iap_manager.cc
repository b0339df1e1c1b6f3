/*
 * Passes purchase operations to static methods of a Java billing class and builds the JSON of
 * product records. One registered handle, shared by Instance, Awake and OnDestroy, tracks the live
 * component. The billing calls read no member state and are declared void on the Java side, so
 * they return no result here.
 */
#include "platform/sdk/iap_manager.h"

#include "engine/java/declarations.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "platform/native/java_call.h"

namespace tabla {
namespace {

engine::Handle<IAPManager>& Registered() {
  static engine::Handle<IAPManager> handle;
  return handle;
}

void CallBilling(const char* method, std::vector<engine::java::Value> args = {}) {
  CallStaticJava(engine::java::classes::kGoogleIAPUtils, method, engine::java::Type::Void, std::move(args));
}

}  // namespace

nlohmann::ordered_json ProductData::ToJson() const {
  return {{"id", id}, {"price", price}, {"priceCurrencyCode", priceCurrencyCode}, {"priceValue", priceValue}};
}

// Method is written as null when unset, and dataList is made an array before the loop so that an
// empty list gives [] and not null.
std::string ProductListData::ToJson() const {
  nlohmann::ordered_json j;
  j["Method"] = Method ? nlohmann::ordered_json(*Method) : nlohmann::ordered_json(nullptr);
  j["stateCode"] = stateCode;
  j["dataList"] = nlohmann::ordered_json::array();
  for (const auto& p : dataList) j["dataList"].push_back(p.ToJson());
  return j.dump();
}

IAPManager* IAPManager::Instance() {
  if (IAPManager* m = Registered().get()) return m;
  engine::GameObject* object = engine::World::Require().CreateGameObject("IAPManager");
  IAPManager* manager = object->AddComponent<IAPManager>();
  // Setting the handle here gives the same result whether or not Awake has already registered this
  // component.
  Registered() = engine::Handle<IAPManager>(manager);
  object->MarkSurvivesSceneLoad();
  return manager;
}

// A component created elsewhere registers itself, but a second one does not displace the first.
void IAPManager::Awake() {
  if (!Registered()) Registered() = engine::Handle<IAPManager>(this);
}

void IAPManager::OnDestroy() {
  // Only the registered instance clears the handle, so destroying a duplicate leaves the first one
  // reachable.
  if (Registered().get() == this) Registered() = nullptr;
}

void IAPManager::IAPInit(const std::string& allProductIDJson) {
  IAPInit(allProductIDJson, "");
}

void IAPManager::IAPInit(const std::string& allProductIDJson, const std::string& googlePublicKey) {
  CallBilling("initIAP", {JString(allProductIDJson), JString(googlePublicKey)});
}

void IAPManager::IAPPay(const std::string& info) {
  CallBilling("initiatePurchaseFlow", {JString(info)});
}

void IAPManager::ConsumeProduct(const std::string& jsonStr) {
  CallBilling("consumeProduct", {JString(jsonStr)});
}

void IAPManager::QueryPurchases() {
  CallBilling("queryPurchases");
}

void IAPManager::RefreshLocalPurchases() {
  CallBilling("refreshLocalPurchases");
}

void IAPManager::RegisterType() {
  engine::TypeRegistry::AddComponent<IAPManager>();
}

}  // namespace tabla
