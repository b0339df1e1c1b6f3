// PinkoBallAudioManager and PlinkoBallAudioManager: two alike singleton components with the board's
// three audio sources. PlayContactNode(clip) stops the contact source and plays the clip once on it;
// PlayContactNode(), PlayDownHoleAudio() and PlayBigNodeAudio() play the contact, hole and big-node
// source. Which template controls call them is the templates' business.
#pragma once

#include <memory>

#include "core/base/singleton_component.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace tabla {

template <class T>
class PlinkoAudioBase : public SingletonComponent<T> {
 public:
  engine::Handle<engine::AudioSource> contactNodeSrc;
  engine::Handle<engine::AudioSource> downHoleSrc;
  engine::Handle<engine::AudioSource> bigNodeAudioSrc;

  void PlayContactNode(std::shared_ptr<engine::AudioClip> clip) {
    if (engine::AudioSource* s = contactNodeSrc.get()) {
      s->Stop();
      s->PlayOneShot(std::move(clip));
    }
  }
  void PlayContactNode() { Play(contactNodeSrc); }
  void PlayDownHoleAudio() { Play(downHoleSrc); }
  void PlayBigNodeAudio() { Play(bigNodeAudioSrc); }

 private:
  static void Play(const engine::Handle<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.get()) s->Play();
  }
};

class PinkoBallAudioManager final : public PlinkoAudioBase<PinkoBallAudioManager> {
 public:
  ENGINE_OBJECT_TYPE("PinkoBallAudioManager")
};

class PlinkoBallAudioManager final : public PlinkoAudioBase<PlinkoBallAudioManager> {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallAudioManager")
};

}  // namespace tabla
