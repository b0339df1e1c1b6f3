// What the scripts reach of the scenes layer.
#include <optional>

#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "scenes/colorgame/color_game_cube.h"
#include "scenes/colorgame/color_game_data_generater.h"
#include "scenes/colorgame/color_game_extras.h"
#include "scenes/colorgame/color_game_scene.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_audio.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/scenes_setup.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using PlinkoBallGame::ForceDir;

// The script names are written out by hand, so a new enumerator stays unknown to scripts until it
// is added here. The values come from the C++ enumerators and therefore follow any renumbering.
void BindPlinkoEnums(lua::Binder& bind) {
  using T = PlinkoBallGame::PlinkoBallNodeType;
  bind.Enum<T>("PlinkoBallGame.PlinkoBallNodeType", {{"NormalNode", T::NormalNode},
                                                     {"EFNode", T::EFNode},
                                                     {"ResultNode", T::ResultNode},
                                                     {"RechargePowerNode", T::RechargePowerNode},
                                                     {"Filtrate", T::Filtrate}});
  using R = PlinkoBallGame::RewardResultType;
  // PlinkoBallGame::Name builds the same words from the number, so these strings must stay in step
  // with it: value 4 is "Result4" in both places.
  bind.Enum<R>("PlinkoBallGame.RewardResultType",
               {{"Empty", R::Empty},       {"Result1", R::Result1},   {"Result2", R::Result2},
                {"Result3", R::Result3},   {"Result4", R::Result4},   {"Result5", R::Result5},
                {"Result6", R::Result6},   {"Result7", R::Result7},   {"Result8", R::Result8},
                {"Result9", R::Result9},   {"Result10", R::Result10}, {"Result11", R::Result11},
                {"Result12", R::Result12}, {"Result13", R::Result13}, {"Result14", R::Result14},
                {"Result15", R::Result15}, {"Result16", R::Result16}, {"Result17", R::Result17}});
  // The names match what PlinkoBallGame::Name returns for a ForceDir, so a direction printed by
  // GetStr reads as the script constant does.
  bind.Enum<ForceDir>("PlinkoBallGame.ForceDir", {{"Empty", ForceDir::Empty},
                                                  {"Left", ForceDir::Left},
                                                  {"Right", ForceDir::Right},
                                                  {"Down", ForceDir::Down}});
  using E = PlinkoBallManager::EffectType;
  // This enum belongs to the manager, not to the PlinkoBallGame namespace, and its script name
  // says so.
  bind.Enum<E>("PlinkoBallManager.EffectType", {{"EnterGame", E::EnterGame}, {"EnterSpecialState", E::EnterSpecialState}});
}

// Binds the enums, then the sample, the physics entities, the ball and the manager. Member names
// are strings that scripts depend on, so renaming a C++ member must leave its string as it is,
// unusual spellings included.
void BindPlinko(lua::Binder& bind) {
  BindPlinkoEnums(bind);
  using S = ShotTestDataS;
  // Scripts can create samples and fill them, since the type has a constructor entry. The
  // landing_step and shot_sequence members are left out here, as is CheckText, so the landing
  // order stays a host matter.
  bind.Class<S>("PlinkoBallTestManager.ShotTestDataS")
      .Constructor<>()
      .Field<&S::ballID>("ballID")
      .Field<&S::durationTime>("durationTime")
      .Field<&S::shotMachineId>("shotMachineId")
      .Field<&S::shotForce>("shotForce")
      .Field<&S::efForceDir>("efForceDir")
      .Field<&S::efForceStrength>("efForceStrength")
      .Field<&S::contactTimes>("contactTimes")
      .Field<&S::resultType>("resultType")
      .Field<&S::dataId>("dataId")
      .Method<&S::GetStr>("GetStr")
      .Method<&S::GetKey>("GetKey");
  using E = BEPUPhysicsBaseEntity;
  // Some values can be reached in two ways. The field `mass` reads and writes the member directly,
  // while the property `Mass` goes through Mass() and SetMass(); likewise isStatic is a plain
  // field beside the method SetIsStatic. A change to a setter therefore does not affect scripts
  // that use the field.
  bind.Class<E>("BEPUPhysicsBaseEntity")
      .Field<&E::mass>("mass")
      .Field<&E::useSingleGravity>("useSingleGravity")
      .Field<&E::isStatic>("isStatic")
      .Field<&E::isTrigger>("isTrigger")
      .Field<&E::center>("center")
      .Property<&E::Mass, &E::SetMass>("Mass")
      .Property<&E::GravityScale, &E::SetGravityScale>("GravityScale")
      .Property<&E::RootInScaled, &E::SetRootInScaled>("RootInScaled")
      .Property<&E::CanUpdatePos, &E::SetCanUpdatePos>("CanUpdatePos")
      .Method<&E::Init>("Init")
      .Method<&E::AddForce>("AddForce")
      .Method<&E::CacheAddForce>("CacheAddForce")
      .Method<&E::ApplySingleGravity>("ApplySingleGravity")
      .Method<&E::ResetData>("ResetData")
      .Method<&E::SetActivity>("SetActivity")
      .Method<&E::SetActivityCompulsory>("SetActivityCompulsory")
      .Method<&E::SetIsStatic>("SetIsStatic")
      .Method<&E::SyncPhyTransformWithKestroTransform>("SyncPhyTransformWithKestroTransform")
      .Method<&E::UpdateStaticPhysicsPosInRunning>("UpdateStaticPhysicsPosInRunning")
      .Method<&E::AddSelfToPhyWorld>("AddSelfToPhyWorld")
      .Method<&E::RemoveSelfFromPhyWorld>("RemoveSelfFromPhyWorld")
      .Method<&E::PrintPosInPhyWorld>("PrintPosInPhyWorld");
  // Base<E> gives the sphere the members bound above, so just its own field is added; the base has
  // to be bound under the same C++ type for that to fit.
  bind.Class<BEPUPhysicsSphereEntity>("BEPUPhysicsSphereEntity").Base<E>().Field<&BEPUPhysicsSphereEntity::ridus>("ridus");
  bind.Class<BEPUPhysicsBoxEntity>("BEPUPhysicsBoxEntity").Base<E>().Field<&BEPUPhysicsBoxEntity::_size>("_size");
  using D = PlinkoBallItem::DownOverData;
  // A plain record of a finished ball that scripts can also construct. Its resultType uses the
  // RewardResultType constants bound in BindPlinkoEnums.
  bind.Class<D>("PlinkoBallItem.DownOverData")
      .Constructor<>()
      .Field<&D::name>("name")
      .Field<&D::curGameOverd>("curGameOverd")
      .Field<&D::curRechargeProgress>("curRechargeProgress")
      .Field<&D::resultType>("resultType")
      .Field<&D::rewardDataNum>("rewardDataNum");
  using I = PlinkoBallItem;
  // Entity is given a getter and no setter, so scripts can use a ball's physics entity but not
  // swap it. The reward number goes through SetRewardNum and GetRewardNum instead of a field.
  bind.Class<I>("PlinkoBallItem")
      .Field<&I::dataS>("dataS")
      .Field<&I::shotDataStr>("shotDataStr")
      .Method<&I::ResetData>("ResetData")
      .Method<&I::RecycleItem>("RecycleItem")
      .Method<&I::SetParams>("SetParams")
      .Method<&I::SetRewardNum>("SetRewardNum")
      .Method<&I::GetRewardNum>("GetRewardNum")
      .Property<&I::Entity>("Entity");
  using M = PlinkoBallManager;
  // Scripts start from Instance and work on the manager it returns. ShotPlinkoBallWithParamAndRe
  // has two overloads, one taking a Transform and one taking a number and a string, and Select
  // names each signature because a bare member pointer would be ambiguous. CanRecharge has no
  // setter; its state is changed through SetCanRechargeState. PlayPlinkoBallEffect accepts a
  // number from the script but passes 0 whatever it is, so a call with 5 acts like a call with 0.
  bind.Class<M>("PlinkoBallManager")
      .StaticMethod<[]() -> M* { return M::Instance(); }>("Instance")
      .Field<&M::unitRechargeValue>("unitRechargeValue")
      .Field<&M::rechargeNode>("rechargeNode")
      .Field<&M::canShot>("canShot")
      .Field<&M::_animator>("_animator")
      .StaticField<&M::onBallDownOver>("onBallDownOver")
      .StaticField<&M::CacheBallCount>("CacheBallCount")
      .Property<&M::RechargePower, &M::SetRechargePower>("RechargePower")
      .Property<&M::CanRecharge>("CanRecharge")
      .Method<&M::ShotPlinkoBallWithParam>("ShotPlinkoBallWithParam")
      .Method<lua::Select<PlinkoBallItem*(engine::Transform*, int, ForceDir, int)>(&M::ShotPlinkoBallWithParamAndRe),
              lua::Select<PlinkoBallItem*(int, int, ForceDir, int, const std::string&)>(
                  &M::ShotPlinkoBallWithParamAndRe)>("ShotPlinkoBallWithParamAndRe")
      .Method<&M::GiveBackBall>("GiveBackBall")
      .Method<&M::GetCurGameBallNum>("GetCurGameBallNum")
      .Method<&M::SetCurGameBallNum>("SetCurGameBallNum")
      .Method<&M::SetUnitRechargeValue>("SetUnitRechargeValue")
      .Method<&M::AddRechargePower>("AddRechargePower")
      .Method<&M::SetRechargeValue>("SetRechargeValue")
      .Method<&M::SetCanRechargeState>("SetCanRechargeState")
      .Method<&M::HasRunningBall>("HasRunningBall")
      .Method<&M::TriggerStaticObjPosUpdate>("TriggerStaticObjPosUpdate")
      .Method<&M::GetCurEffectState>("GetCurEffectState")
      .Method<[](M& m, int) { m.PlayPlinkoBallEffect(0); }>("PlayPlinkoBallEffect")
      .Method<[](M& m) { m.Initialize(); }>("Initialize");
}

// One template serves both audio managers because they share these member names; a manager that
// lacks one of them fails to compile here. The `template` keyword before the member calls is
// required, since the type of the builder depends on A.
template <class A>
void BindAudio(lua::Binder& bind, const char* name) {
  bind.Class<A>(name)
      .template StaticMethod<[]() -> A* { return A::Instance(); }>("Instance")
      // The clip form stays host-side: a script holds clips by reference, not by ownership.
      .template Method<lua::Select<void()>(&A::PlayContactNode)>("PlayContactNode")
      .template Method<&A::PlayDownHoleAudio>("PlayDownHoleAudio")
      .template Method<&A::PlayBigNodeAudio>("PlayBigNodeAudio");
}

// Binds the dice scene, its recorded animation, the data generator and the script-facing
// interface. Nested types are bound before the scene class and carry its name as a prefix, which
// keeps them apart from the Plinko names.
void BindColorGame(lua::Binder& bind) {
  using S = ColorGameScene;
  using St = S::ColorGameState;
  // Scripts compare these constants with the GameState property bound below; the scene dump shows
  // the same state as a bare integer.
  bind.Enum<St>("ColorGameScene.ColorGameState", {{"NotStart", St::NotStart},
                                                  {"Playing", St::Playing},
                                                  {"End", St::End},
                                                  {"Failed", St::Failed},
                                                  {"FatalError", St::FatalError},
                                                  {"RoomPlaying", St::RoomPlaying}});
  using F = S::AnimFrame;
  // Without a constructor entry, scripts can read and change the frames they are given but not
  // create one through this binding; PhysicsAnimData, which holds the frames, does have a
  // constructor.
  bind.Class<F>("ColorGameScene.AnimFrame")
      .Field<&F::time>("time")
      .Field<&F::lp>("lp")
      .Field<&F::mp>("mp")
      .Field<&F::rp>("rp")
      .Field<&F::lr>("lr")
      .Field<&F::mr>("mr")
      .Field<&F::rr>("rr")
      .Field<&F::used>("used")
      .Field<&F::isCollision>("isCollision");
  using P = S::PhysicsAnimData;
  bind.Class<P>("ColorGameScene.PhysicsAnimData")
      .Constructor<>()
      .Field<&P::frames>("frames")
      .Field<&P::top>("top")
      .Method<&P::ReturnStringToServer>("ReturnStringToServer")
      .Method<&P::Print>("Print");
  // GameState is a property, so a script's assignment runs SetGameState and not a plain write.
  // GetRandomForceValue and GetFrameData are static and need no scene object, unlike the other
  // methods that start, roll, replay or query a game.
  bind.Class<S>("ColorGameScene")
      // For scripts without the toolkit's GetComponent: the box on the active object of that name.
      .StaticMethod<[](const std::string& name) -> S* {
        engine::GameObject* go = engine::GameObject::Find(name);
        // The result is null both for a name that is not found and for an object without the
        // component, so a script has to test it before use.
        return go ? go->GetComponent<S>() : nullptr;
      }>("Find")
      .Field<&S::PosLeft>("PosLeft")
      .Field<&S::PosMid>("PosMid")
      .Field<&S::PosRight>("PosRight")
      .Field<&S::cubeParent>("cubeParent")
      .Field<&S::topLight>("topLight")
      .Field<&S::flatLight>("flatLight")
      .Field<&S::leftObj>("leftObj")
      .Field<&S::midObj>("midObj")
      .Field<&S::rightObj>("rightObj")
      .Field<&S::handDrailObj>("handDrailObj")
      .Property<&S::GameState, &S::SetGameState>("GameState")
      .Method<&S::StartGame>("StartGame")
      .Method<&S::Roll>("Roll")
      .StaticMethod<&S::GetRandomForceValue>("GetRandomForceValue")
      .Method<&S::DoRestar>("DoRestar")
      .Method<&S::BeginReAni>("BeginReAni")
      .Method<&S::DoReAni>("DoReAni")
      .Method<&S::GetAnimData>("GetAnimData")
      .Method<&S::isGameStop>("isGameStop")
      .Method<&S::IsStopped>("IsStopped")
      .Method<&S::IsCorrectEnd>("IsCorrectEnd")
      .Method<&S::IsTimeout>("IsTimeout")
      .Method<&S::InitScene>("InitScene")
      .Method<&S::RecordFrame>("RecordFrame")
      .Method<&S::SetIsGameRoom>("SetIsGameRoom")
      .Method<&S::SetRandomCube>("SetRandomCube")
      .Method<&S::ResetCube2Random>("ResetCube2Random")
      .StaticMethod<&S::GetFrameData>("GetFrameData")
      // Inspection: the colours on the dice's top faces ("left,middle,right") and the contacts the
      // replays announced.
      .Method<[](const S& s) {
        std::string out;
        // A missing die leaves its place empty instead of closing the gap, so the position still
        // tells the side: red on the left, no middle die and blue on the right give "red,,blue".
        // With no dice the text is ",,".
        for (int i = 0; i < 3; ++i) out += (i ? "," : "") + (s.cube(i) ? s.cube(i)->TopColor() : std::string());
        return out;
      }>("TopColors")
      .Property<&S::collision_enters>("CollisionEnterCount");
  using G = ColorGameDataGenerater;
  // Instance is a static property here, so a script reads it without a call, whereas the Plinko
  // and audio managers offer Instance as a static method. The delegate onColorDataGenerate is the
  // same static object that ColorGameLink hands to the host core, so script and host listeners
  // share it.
  bind.Class<G>("ColorGameDataGenerater")
      .StaticMethod<&G::GetData>("GetData")
      .StaticProperty<&G::Instance>("Instance")
      .StaticField<&G::onColorDataGenerate>("onColorDataGenerate")
      .Field<&G::Count>("Count")
      .Field<&G::NeedDataCount>("NeedDataCount")
      .Method<&G::PauseRunData>("PauseRunData")
      .Method<&G::ContinueRunData>("ContinueRunData");
  // Scripts construct this one themselves; it has no Instance or Find entry to fetch an existing
  // object.
  bind.Class<ColorGameInterface>("ColorGameInterface")
      .Constructor<>()
      .Method<&ColorGameInterface::DoRestartGame>("DoRestartGame")
      .Method<&ColorGameInterface::DelayStart>("DelayStart")
      .Method<&ColorGameInterface::IsCubeMoveEnd>("IsCubeMoveEnd");
}

}  // namespace

// Makes the whole layer visible to one script state; a second state needs its own call.
void BindScenes(lua::State& state) {
  lua::Binder bind(state);
  BindPlinko(bind);
  // The two managers are separate C++ types whose names differ by one letter. Both names are
  // bound, so a script that uses either reaches the instance of that very type.
  BindAudio<PinkoBallAudioManager>(bind, "PinkoBallAudioManager");
  BindAudio<PlinkoBallAudioManager>(bind, "PlinkoBallAudioManager");
  BindColorGame(bind);
}

}  // namespace tabla
