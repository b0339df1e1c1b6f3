/*
 * Turns the rail a little on each Update while a timer runs, starting from a pose saved once.
 */
#include "scenes/colorgame/handdrail.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace tabla {

void handdrail::Remember() {
  // Only the first call saves; a later one could take a half-turned rail as the origin.
  if (remembered_) return;
  remembered_ = true;
  originPos = transform()->localPosition();
  originRotate = transform()->localRotation();
}

void handdrail::OnStart() {
  Remember();
  isBeginRotate = true;
  countTime = 0;
}

void handdrail::ResetPostion() {
  Remember();
  transform()->set_localPosition(originPos);
  transform()->set_localRotation(originRotate);
}

void handdrail::Update() {
  if (!isBeginRotate) return;
  // Tested before the step is added, so the turn ends slightly past 0.3 x 360 = 108 degrees.
  if (countTime > 0.3f) {
    isBeginRotate = false;
    return;
  }
  float dt = engine::Time::deltaTime();
  countTime += dt;
  transform()->Rotate(engine::Vector3(dt * 360.0f, 0, 0), true);
}

}  // namespace tabla
