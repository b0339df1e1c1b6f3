// ParticleSystem: the record of a particle effect that the host drives: the main module's start
// colour, play and stop (with children), a simulated particle count, and its renderer
// (a ParticleSystemRenderer added by Awake when the object has none). No particles are drawn.
#pragma once

#include "engine/base/color.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer {
 public:
  ENGINE_OBJECT_TYPE("ParticleSystemRenderer")
};

class ParticleSystem final : public Component {
 public:
  ENGINE_OBJECT_TYPE("ParticleSystem")

  struct MainModule {
    Color startColor = Color::white;
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };
  MainModule main;

  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  int particleCount() const { return particles_; }
  float time() const { return time_; }

  void Play(bool with_children = true);
  void Stop(bool with_children = true);
  void Simulate(float t, bool with_children = false, bool restart = false);
  void Emit(int count);

  ParticleSystemRenderer* renderer() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool with_children, F&& f);
  bool playing_ = false;
  int particles_ = 0;
  float time_ = 0;
};

}  // namespace engine
