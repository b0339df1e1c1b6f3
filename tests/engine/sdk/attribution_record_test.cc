// The attribution stand-in's record and its callbacks through the component's object.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/sdk/attribution.h"
#include "support/sim_platform.h"

namespace engine::sdk {
namespace {

using tabla::testing::SimPlatform;

TEST(AttributionRecordTest, EveryMemberInOrderWithAbsentOnesNull) {
  auto record = AttributionRecord::FromJson(nlohmann::json::parse(R"({"trackerName":"t","costAmount":2})"));
  // The expected keys are not in alphabetical order, which a plain nlohmann::json object would
  // impose, so ToJson has to keep insertion order. The integer 2 comes back as 2.0 because the
  // cost is held as a floating-point number.
  EXPECT_EQ(record.ToJson().dump(),
            R"({"adid":null,"network":null,"adgroup":null,"campaign":null,"creative":null,"clickLabel":null,)"
            R"("trackerName":"t","trackerToken":null,"costType":null,"costAmount":2.0,"costCurrency":null,)"
            R"("fbInstallReferrer":null})");
  // A member of the wrong type is refused rather than read as absent, and so is a document that is
  // not an object.
  EXPECT_THROW(AttributionRecord::FromJson(nlohmann::json::parse(R"({"network":3})")), std::invalid_argument);
  EXPECT_THROW(AttributionRecord::FromJson(nlohmann::json::parse("[]")), std::invalid_argument);
}

class ChangeCounter final : public AttributionComponent {
 public:
  ENGINE_OBJECT_TYPE("TestAttributionComponent")
};

TEST(AttributionRecordTest, CallbacksArriveThroughTheComponentsObjectInTheNextFrame) {
  SimPlatform sim;
  AttributionComponent::RegisterType();
  // The subclass is registered with its base, so code that looks for the base type can find it.
  TypeRegistry::AddComponent<ChangeCounter>().Base<AttributionComponent>();
  GameObject::Create("Adjust")->AddComponent<ChangeCounter>();
  std::vector<std::string> seen;
  AttributionConfig config;
  config.appToken = "secret-token";
  config.attributionChanged = [&](const AttributionRecord& r) { seen.push_back(r.network.value_or("?")); };
  config.deferredDeeplink = [&](const std::string& url) { seen.push_back(url); };
  // The platform's answer has to be loaded before Start asks for it.
  java::Fixture::Global().Load(
      nlohmann::json::parse(R"({"attribution": {"attribution": {"network": "Organic"}}})"));
  Attribution::Start(config);
  Attribution::DeliverDeferredDeeplink("tabla://later");
  // Neither call may run a callback on the spot; both results wait for the next frame and then
  // arrive in call order.
  EXPECT_TRUE(seen.empty());
  sim.Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Organic", "tabla://later"}));
  for (const auto& line : sim.Journal()) EXPECT_EQ(line.dump().find("secret-token"), std::string::npos);
}

}  // namespace
}  // namespace engine::sdk
