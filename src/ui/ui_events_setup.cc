#include "ui/ui_events_setup.h"

#include "engine/animation/animation.h"
#include "engine/scene/type_registry.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/containers/psd_data_recorder.h"
#include "ui/containers/ui_container.h"
#include "ui/tweens/anim_data.h"
#include "ui/tweens/anim_player.h"
#include "ui/tweens/game_config.h"

namespace tabla {

void RegisterUiEventTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterAnimationTypes();
  RegisterTimeScaleIndependentTypes();
  RegisterRealTimeAnimationTypes();
  RegisterAnimDataTypes();
  RegisterContainerTypes();
  engine::TypeRegistry::AddComponent<PsdDataRecorder>();
  engine::TypeRegistry::AddComponent<GameConfig>();
  engine::TypeRegistry::AddComponent<AnimPlayer>()
      .Field("animkey", &AnimPlayer::animkey)
      .Field("target", &AnimPlayer::target)
      .Field("targetWorldPos", &AnimPlayer::targetWorldPos);
}

}  // namespace tabla
