// Component types of the scenes layer, for templates.
#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/type_registry.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "scenes/colorgame/color_game_cube.h"
#include "scenes/colorgame/color_game_data_generater.h"
#include "scenes/colorgame/color_game_extras.h"
#include "scenes/colorgame/color_game_scene.h"
#include "scenes/colorgame/handdrail.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/projectile/projectile.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_audio.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/scenes_setup.h"
#include "content/asset_manager.h"
#include "content/content_setup.h"
#include "content/package/asset_package.h"
#include "engine/storage/settings.h"
#include "scenes/plinko/bepu_physics_manager.h"

namespace tabla {
namespace {

using engine::TypeRegistry;
using json = nlohmann::json;

// A template field given as a resource path (Resources/...prefab without extension).
template <class T>
auto TemplateSetter(std::shared_ptr<engine::Template> T::*member) {
  // The returned setter keeps just the member pointer, so one function serves any template field
  // of any component. JSON null clears the field. A path that loads nothing throws, which reports
  // the bad path while the component is being filled instead of leaving a null to be met at run
  // time; a value that is not a string throws from the JSON library.
  return [member](T& target, const json& v, const engine::FieldContext&) {
    if (v.is_null()) {
      target.*member = nullptr;
      return;
    }
    target.*member = engine::Resources::LoadTemplate(v.get<std::string>());
    if (!(target.*member)) throw engine::TypeError("no template " + v.get<std::string>());
  };
}

// Shares the field list between the two audio managers, which have the same three sources but are
// separate types. Each source is a handle to an audio source, not an owned object.
template <class A>
void RegisterAudio(engine::TypeBuilder<A> builder) {
  using Source = engine::Handle<engine::AudioSource>;
  builder.template Field<Source>("contactNodeSrc", &A::contactNodeSrc)
      .template Field<Source>("downHoleSrc", &A::downHoleSrc)
      .template Field<Source>("bigNodeAudioSrc", &A::bigNodeAudioSrc);
}

// The base type's fields are entered once and taken over through Base<>, so a field added to a
// base becomes available to the types derived from it here.
void RegisterPlinkoTypes() {
  using E = BEPUPhysicsBaseEntity;
  // Registered as abstract: templates use the box or the sphere. Values such as gravityScale,
  // rootInScaled and canUpdatePos are written straight into the members here, whereas scripts
  // change them through SetGravityScale, SetRootInScaled and SetCanUpdatePos, so work done in
  // those setters does not happen on loading.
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
  // The two fields decide how a node behaves and which result it stands for; the recharge, reward
  // hole and ring nodes below inherit them.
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
  // No fields are offered, so a template carries the bare component and the sample data is filled
  // in at run time.
  TypeRegistry::AddComponent<PlinkoBallItem>();

  using M = PlinkoBallManager;
  // Plain members use Field. PlinkoBallPre is given as a resource path and shotPosList as a list
  // of object references, so both need a setter that converts the JSON.
  TypeRegistry::AddComponent<M>()
      .Field("unitRechargeValue", &M::unitRechargeValue)
      .Field("rechargeNode", &M::rechargeNode)
      .Field("canShot", &M::canShot)
      .Field("_animator", &M::_animator)
      .Setter("PlinkoBallPre", TemplateSetter(&M::PlinkoBallPre))
      .Setter("shotPosList", [](M& m, const json& v, const engine::FieldContext& ctx) {
        // Cleared first so that applying the field again replaces the list instead of extending
        // it.
        m.shotPosList.clear();
        for (const json& e : v) {
          engine::GameObject* go = engine::ResolveReference(e, ctx);
          // An entry that resolves to nothing still takes a slot, which keeps the indices equal to
          // those in the template: with three entries and the middle one unresolved, the third
          // stays at index 2.
          m.shotPosList.emplace_back(go ? go->transform() : nullptr);
        }
      });
  RegisterAudio(TypeRegistry::AddComponent<PinkoBallAudioManager>());
  RegisterAudio(TypeRegistry::AddComponent<PlinkoBallAudioManager>());
  using T = PlinkoBallTestManager;
  // The settings of the test runs, such as the force range, the ball range and the JSON path, can
  // thus be changed in the template without a rebuild.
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

// Registers the dice components and, after them, the two projectile components.
void RegisterColorGameTypes() {
  using S = ColorGameScene;
  // The same ten members are bound for scripts under the same names in BindColorGame; a renamed
  // field has to be changed in both places.
  TypeRegistry::AddComponent<S>()
      .Field("PosLeft", &S::PosLeft)
      .Field("PosMid", &S::PosMid)
      .Field("PosRight", &S::PosRight)
      .Field("cubeParent", &S::cubeParent)
      .Field("topLight", &S::topLight)
      .Field("flatLight", &S::flatLight)
      .Field("leftObj", &S::leftObj)
      .Field("midObj", &S::midObj)
      .Field("rightObj", &S::rightObj)
      .Field("handDrailObj", &S::handDrailObj);
  TypeRegistry::AddComponent<ColorGameCube>()
      .Field("rigidbody", &ColorGameCube::rigidbody)
      .Field("childModel", &ColorGameCube::childModel);
  // Message ties a name to a handler, and the string is the name that counts. "ResetPostion" has
  // to keep its spelling for as long as senders and templates use it.
  TypeRegistry::AddComponent<handdrail>()
      .Message("OnStart", &handdrail::OnStartMessage)
      .Message("ResetPostion", &handdrail::ResetPostionMessage);
  // Templates set Count alone; NeedDataCount is open to scripts but is not a template field.
  TypeRegistry::AddComponent<ColorGameDataGenerater>().Field("Count", &ColorGameDataGenerater::Count);
  TypeRegistry::AddComponent<ColorCamera>().Field("originPos", &ColorCamera::originPos);
  TypeRegistry::AddComponent<ShadowProjector>().Field("downstep", &ShadowProjector::downstep);
  // `floor` is a component class of this layer here, not the math function.
  TypeRegistry::AddComponent<floor>();
  using P = PFX_ProjectileObject;
  // ImpactFX is a resource path that TemplateSetter loads, while FXToDeatch refers to an object
  // that already exists, usually one below the projectile, which is detached at impact.
  TypeRegistry::AddComponent<P>()
      .Field("Speed", &P::Speed)
      .Setter("ImpactFX", TemplateSetter(&P::ImpactFX))
      .Field("ImpactFXDestroyDelay", &P::ImpactFXDestroyDelay)
      .Field("ImpactOffset", &P::ImpactOffset)
      .Field("FXToDeatch", &P::FXToDeatch);
  using W = PFX_ProjectileObjectWeapon;
  // Speed and the three impact fields are copied onto each shot by Fire, so for shots from a
  // weapon they win over the values registered for the projectile above.
  TypeRegistry::AddComponent<W>()
      .Setter("FlashFX", TemplateSetter(&W::FlashFX))
      .Setter("ProjectileFX", TemplateSetter(&W::ProjectileFX))
      .Field("Speed", &W::Speed)
      .Field("FireRate", &W::FireRate)
      .Field("DestroyDelay", &W::DestroyDelay)
      .Field("FlashFXDestroyDelay", &W::FlashFXDestroyDelay)
      .Setter("ImpactFX", TemplateSetter(&W::ImpactFX))
      .Field("ImpactFXDestroyDelay", &W::ImpactFXDestroyDelay)
      .Field("ImpactOffset", &W::ImpactOffset);
}

// What `scene dump` shows of the scenes' components.
void RegisterDumps() {
  using engine::SceneDump;
  // The cast is unchecked, so the name given to Register must be the one under which this very
  // type is known; the same holds for the two dumps below.
  SceneDump::Register("ColorGameScene", [](const engine::Component& c) {
    const auto& s = static_cast<const ColorGameScene&>(c);
    json dice = json::array();
    for (int i = 0; i < 3; ++i) {
      const ColorGameCube* cube = s.cube(i);
      // A missing die is left out, so the array can be shorter than three and a position in it
      // does not tell the side; the name does. TopColors, in contrast, keeps an empty place.
      if (!cube) continue;
      dice.push_back({{"name", cube->object_name()},
                      {"stopped", cube->IsStopped()},
                      {"topFace", cube->TopFace()},
                      {"topColor", cube->TopColor()}});
    }
    return json{{"state", static_cast<int>(s.GameState())},
                {"timePassed", s.timePassed},
                {"replaying", s.isReAnimateing},
                {"collisionEnters", s.collision_enters()},
                {"dice", dice}};
  });
  // Shows the size of the pool as "parked" next to the manager's own count of balls in the game,
  // so the two can be compared.
  SceneDump::Register("PlinkoBallManager", [](const engine::Component& c) {
    const auto& m = static_cast<const PlinkoBallManager&>(c);
    return json{{"power", m.RechargePower()},
                {"curGameBallNum", m.GetCurGameBallNum()},
                {"parked", m.pool().size()},
                {"hasRunningBall", m.HasRunningBall()}};
  });
  // The result appears as its integer, the form CheckText also uses. With the contact count and
  // the check text side by side, a ball with 7 contacts and result 3 can be compared by eye with a
  // check of "7-3".
  SceneDump::Register("PlinkoBallItem", [](const engine::Component& c) {
    const auto& b = static_cast<const PlinkoBallItem&>(c);
    return json{{"recycled", b.isRecycle},
                {"result", static_cast<int>(b.dataS.resultType)},
                {"contactTimes", b.dataS.contactTimes},
                {"check", b.shotDataStr}};
  });
}

}  // namespace

// Takes effect once per process; later calls return at once, so callers need not track whether it
// has run. The effect hooks are connected here as well and are therefore not set again by later
// calls.
void RegisterScenesTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterPhysicsTypes();
  RegisterPlinkoTypes();
  RegisterColorGameTypes();
  RegisterDumps();
  ConnectSceneEffects();
}

void ResetScenesOverLooseContent() {
  // The mode is set before the resets so that whatever they rebuild already finds it. The setting
  // is global and stays on after this function returns.
  engine::Settings::Global().Set("content.simulation", true);
  content::AssetPackage::Reset();
  AssetManager::Destroy();
  RegisterContentTypes();
  // Does nothing from the second run on, since the types stay registered for the whole process;
  // the package, the asset manager and the physics world are what a repeated call renews.
  RegisterScenesTypes();
  BEPUPhysicsManager::Reset();
}

}  // namespace tabla
