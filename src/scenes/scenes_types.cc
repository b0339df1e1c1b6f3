// Component types of the scenes layer, for templates.
#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/type_registry.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/scenes_setup.h"

namespace tabla {
namespace {

using engine::TypeRegistry;
using json = nlohmann::json;

void RegisterPlinkoTypes() {
  using E = BEPUPhysicsBaseEntity;
  TypeRegistry::AddAbstract<E>()
      .Field("mass", &E::mass)
      .Field("useSingleGravity", &E::useSingleGravity)
      .Field("gravityScale", &E::gravityScale)
      .Field("isStatic", &E::isStatic)
      .Field("rootInScaled", &E::rootInScaled)
      .Field("useCutsomCollsionGroup", &E::useCutsomCollsionGroup)
      .Field("customGroupType", &E::customGroupType)
      .Field("usePlusBouncinessScale", &E::usePlusBouncinessScale)
      .Field("plusBouncinessScale", &E::plusBouncinessScale)
      .Field("center", &E::center)
      .Field("canUpdatePos", &E::canUpdatePos);
  TypeRegistry::AddComponent<BEPUPhysicsBoxEntity>().Base<E>();
  TypeRegistry::AddComponent<BEPUPhysicsSphereEntity>().Base<E>();

  using N = PlinkoBallNode;
  TypeRegistry::AddComponent<N>().Field("nodeType", &N::nodeType).Field("rewardResultType", &N::rewardResultType);
  TypeRegistry::AddComponent<PlinkoBallRechargeNode>()
      .Base<N>()
      .Field("firstRingSp", &PlinkoBallRechargeNode::firstRingSp)
      .Field("secondRingSp", &PlinkoBallRechargeNode::secondRingSp)
      .Field("contactPar", &PlinkoBallRechargeNode::contactPar);
  TypeRegistry::AddComponent<PlinkoBallRewardHoleNode>()
      .Base<N>()
      .Field("enterHolePar", &PlinkoBallRewardHoleNode::enterHolePar)
      .Field("tween", &PlinkoBallRewardHoleNode::tween)
      .Field("tweenPosEffect", &PlinkoBallRewardHoleNode::tweenPosEffect)
      .Field("tweenEffect", &PlinkoBallRewardHoleNode::tweenEffect);
  TypeRegistry::AddComponent<PlinkoBallSRingNode>().Base<N>().Field("constShotDuration",
                                                                    &PlinkoBallSRingNode::constShotDuration);
  TypeRegistry::AddComponent<PlinkoBallItem>();

  using M = PlinkoBallManager;
  TypeRegistry::AddComponent<M>()
      .Field("unitRechargeValue", &M::unitRechargeValue)
      .Field("rechargeNode", &M::rechargeNode)
      .Field("canShot", &M::canShot)
      .Field("_animator", &M::_animator)
      .Setter("PlinkoBallPre",
              [](M& m, const json& v, const engine::FieldContext&) {
                m.PlinkoBallPre = engine::Resources::LoadTemplate(v.get<std::string>());
                if (!m.PlinkoBallPre) throw engine::TypeError("no ball template " + v.get<std::string>());
              })
      .Setter("shotPosList", [](M& m, const json& v, const engine::FieldContext& ctx) {
        m.shotPosList.clear();
        for (const json& e : v) {
          engine::GameObject* go = engine::ResolveReference(e, ctx);
          m.shotPosList.emplace_back(go ? go->transform() : nullptr);
        }
      });
  using T = PlinkoBallTestManager;
  TypeRegistry::AddComponent<T>()
      .Field("shotForce", &T::shotForce)
      .Field("efForce", &T::efForce)
      .Field("clearSlider", &T::clearSlider)
      .Field("shotPosId", &T::shotPosId)
      .Field("startShotForce", &T::startShotForce)
      .Field("maxShotForce", &T::maxShotForce)
      .Field("isSingle", &T::isSingle)
      .Field("waitTime", &T::waitTime)
      .Field("printId", &T::printId)
      .Field("jsonFilePath", &T::jsonFilePath)
      .Field("minTestBallID", &T::minTestBallID)
      .Field("maxTestBallID", &T::maxTestBallID)
      .Field("resultTestShotId", &T::resultTestShotId)
      .Field("resultTestID", &T::resultTestID)
      .Field("isTestAllData", &T::isTestAllData)
      .Field("boarderGO", &T::boarderGO);
}

}  // namespace

void RegisterScenesTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterPhysicsTypes();
  RegisterPlinkoTypes();
}

}  // namespace tabla
