/*
 * Builds a getter-and-setter tween on a widget's alpha and hands it to the caller, or null for a
 * null object.
 */
#include "ui/tweens/fade_tween.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/core/ui_widget.h"

namespace tabla {

engine::tween::TweenPtr FadeTween(engine::GameObject* object, float alpha, float duration) {
  if (!object) return nullptr;
  auto* widget = object->GetComponent<engine::ui::UIWidget>();
  if (!widget) {
    widget = object->AddComponent<engine::ui::UIWidget>();
    widget->MarkAsChanged();
  }
  // The lambdas run after this call returns, so they capture a handle and test it each time: once
  // it is empty the getter yields 0 and the setter does nothing.
  const engine::Handle<engine::ui::UIWidget> target(widget);
  auto tween = engine::tween::To([target] { return target ? target->alpha() : 0.0f; },
                                 [target](float a) {
                                   if (target) target->set_alpha(a);
                                 },
                                 alpha, duration);
  tween->SetTarget(widget);
  return tween;
}

}  // namespace tabla
