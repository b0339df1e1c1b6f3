/*
 * Plays what a ball's contact shows on three kinds of node. Each override first calls the base,
 * which counts the contact, and then drives its own objects. An unset particle or tweener handle,
 * or an empty hook, skips that effect while the contact still counts.
 */
#include "scenes/plinko/plinko_ball_node.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "scenes/plinko/plinko_ball_manager.h"

namespace tabla {
namespace {

void Replay(const engine::Handle<engine::GameObject>& tweener) {
  if (tweener && PlinkoEffectHooks::replay_tweener) PlinkoEffectHooks::replay_tweener(*tweener);
}

}  // namespace

void PlinkoBallRechargeNode::DrawRings(int power) {
  // Power 50 gives 0.5. The value is kept even when neither ring can be drawn.
  drawn_fill = static_cast<float>(power) / 100.0f;
  const std::pair<const engine::Handle<engine::GameObject>*, const char*> rings[] = {
      {&firstRingSp, "PlinkoBall Error: firstRingSp is null"}, {&secondRingSp, "PlinkoBall Error: secondRingSp is null"}};
  for (auto [ring, error] : rings) {
    if (!*ring) {
      engine::Log::Error(error);
      continue;
    }
    if (PlinkoEffectHooks::set_fill) PlinkoEffectHooks::set_fill(**ring, drawn_fill);
  }
}

void PlinkoBallRechargeNode::PlayContactEffect() {
  PlinkoBallNode::PlayContactEffect();
  if (PlinkoBallManager::IsValid()) DrawRings(PlinkoBallManager::Instance()->RechargePower());
  if (contactPar && PlinkoEffectHooks::play_particles) PlinkoEffectHooks::play_particles(*contactPar);
}

void PlinkoBallRewardHoleNode::PlayContactEffect() {
  PlinkoBallNode::PlayContactEffect();
  if (enterHolePar) {
    enterHolePar->SetActive(true);
    if (PlinkoEffectHooks::play_particles) PlinkoEffectHooks::play_particles(*enterHolePar);
  }
  Replay(tween);
  Replay(tweenEffect);
  Replay(tweenPosEffect);
}

void PlinkoBallSRingNode::Start() {
  if (transform()->childCount() == 0) return;
  efGo = engine::Handle<engine::GameObject>(transform()->GetChild(0)->gameObject());
  efGo->SetActive(false);
}

void PlinkoBallSRingNode::PlayContactEffect() {
  PlinkoBallNode::PlayContactEffect();
  if (!efGo) return;
  if (efGo->activeSelf()) {
    // The ring is already lit, so the running Display gets more time instead of a second routine
    // starting. With the default 0.2 it stays for two more ticks of 0.1.
    dispareTime = constShotDuration;
  } else if (!showing_routine_) {
    StartCoroutine(Display(), "ring display");
  }
}

engine::Routine PlinkoBallSRingNode::Display() {
  showing_routine_ = true;
  efGo->SetActive(true);
  for (;;) {
    co_await engine::WaitForSeconds(0.1);
    dispareTime -= 0.1f;
    if (dispareTime <= 0) break;
  }
  // The object may have been destroyed during the waits, so the handle is tested again.
  if (efGo) efGo->SetActive(false);
  showing_routine_ = false;
}

}  // namespace tabla
