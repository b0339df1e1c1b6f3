#include "ui/ui_events_setup.h"

#include "engine/animation/animation.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"

namespace tabla {

void RegisterUiEventTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterAnimationTypes();
  RegisterTimeScaleIndependentTypes();
  RegisterRealTimeAnimationTypes();
}

}  // namespace tabla
