#include "core/splash/start_game.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/timed_skeleton/timed_skeleton.h"

namespace tabla {

void StartGame::OnEnable() {
  timeCountEnd = false;
}

void StartGame::Start() {
  engine::TimedSkeleton* skeleton = GetComponent<engine::TimedSkeleton>();
  if (!skeleton) {
    End();
    return;
  }
  beginTime = engine::Time::time();
  skeleton_ = engine::Handle<engine::TimedSkeleton>(skeleton);
  skeleton->PlayOnce(0);
  skeleton->Event.Add(this, &StartGame::OnAnimationEvent);
}

void StartGame::OnAnimationEvent(const std::string& name) {
  if (name != "audio") return;
  engine::AudioSource* audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) return;
  audioSource->set_clip(engine::Resources::LoadAudioClip("InitSceneAudio/luomaro"));
  audioSource->Play();
}

void StartGame::Update() {
  if (!timeCountEnd && skeleton_ && engine::Time::time() - beginTime >= ShowTime) End();
}

void StartGame::End() {
  timeCountEnd = true;
  gameObject()->SetActive(false);
}

void StartGame::OnDestroy() {
  if (skeleton_) skeleton_->Event.Remove(this, &StartGame::OnAnimationEvent);
}

}  // namespace tabla
