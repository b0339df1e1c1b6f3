/*
 * Shows the logo for a limited game time: Start sets the clock and the animation going, Update
 * checks the clock, and End hides the object. The event handler lives from Start to OnDestroy,
 * which reaches the animation through the stored handle.
 */
#include "core/splash/start_game.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/skeleton/skeleton_animation.h"

namespace tabla {

void StartGame::OnEnable() {
  // The flag is static and so shared by all instances; enabling one resets it for all.
  timeCountEnd = false;
}

void StartGame::Start() {
  engine::SkeletonAnimation* animation = GetComponent<engine::SkeletonAnimation>();
  if (!animation) {
    End();
    return;
  }
  beginTime = engine::Time::time();
  playing_ = true;
  // The clock already runs here, so without an animation state the object still goes after
  // ShowTime.
  if (!animation->state()) return;
  skeleton_ = engine::Handle<engine::SkeletonAnimation>(animation);
  // Subscribed before the animation is set, so that no event of it can come too early.
  animation->state()->Event.Add(this, &StartGame::OnAnimationEvent);
  animation->state()->SetAnimation(0, animation->initialAnimation, false);
}

void StartGame::OnAnimationEvent(std::shared_ptr<engine::TrackEntry>, const std::string& name) {
  if (name != "audio") return;
  engine::AudioSource* audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) return;
  audioSource->set_clip(engine::Resources::LoadAudioClip("InitSceneAudio/luomaro"));
  audioSource->Play();
}

void StartGame::Update() {
  if (!timeCountEnd && playing_ && engine::Time::time() - beginTime >= ShowTime) End();
}

void StartGame::End() {
  timeCountEnd = true;
  gameObject()->SetActive(false);
}

void StartGame::OnDestroy() {
  if (skeleton_ && skeleton_->state()) skeleton_->state()->Event.Remove(this, &StartGame::OnAnimationEvent);
}

}  // namespace tabla
