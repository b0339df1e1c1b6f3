// The scenes layer's part of the composition: its component types, its script bindings and the
// links through which the host core reaches its static notifications.
//
// BindScenes makes these reachable by the scripts (see docs/scenes.md for the members):
//   PlinkoBallManager, PlinkoBallItem (+ DownOverData), PlinkoBallTestManager.ShotTestDataS,
//   PinkoBallAudioManager and PlinkoBallAudioManager,
//   BEPUPhysicsBaseEntity / BEPUPhysicsSphereEntity / BEPUPhysicsBoxEntity, the enums
//   PlinkoBallGame.PlinkoBallNodeType, RewardResultType, ForceDir and PlinkoBallManager.EffectType;
//   ColorGameDataGenerater, ColorGameScene (+ PhysicsAnimData, AnimFrame, ColorGameState),
//   ColorGameInterface.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

// Also connects the scenes' effects to the UI toolkit's sprites and tweeners, the particle systems
// and the main camera (ConnectSceneEffects).
void RegisterScenesTypes();
void ConnectSceneEffects();
void BindScenes(engine::lua::State& state);
void InstallScenesLinks();
// Starts the scenes afresh over the app's loose content folder (the content package in simulation
// mode, no cached templates, the types registered, a new fixed-point world), as batch tools and
// tests run them.
void ResetScenesOverLooseContent();

}  // namespace tabla
