/*
 * Keeps a play flag, a particle count and a clock for a particle effect. Play, Stop and Simulate
 * go through ForSelfAndChildren, while Emit and Update touch one system alone. Frame time moves
 * the clock only in Update, and only while the flag is set.
 */
#include "engine/skeleton/particle_system.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace engine {

template <class F>
void ParticleSystem::ForSelfAndChildren(bool with_children, F&& f) {
  if (!with_children) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool with_children) {
  ForSelfAndChildren(with_children, [](ParticleSystem& p) { p.playing_ = true; });
}

void ParticleSystem::Stop(bool with_children) {
  ForSelfAndChildren(with_children, [](ParticleSystem& p) {
    p.playing_ = false;
    p.particles_ = 0;
    p.time_ = 0;
  });
}

void ParticleSystem::Simulate(float t, bool with_children, bool restart) {
  ForSelfAndChildren(with_children, [t, restart](ParticleSystem& p) {
    if (restart) p.time_ = 0;
    p.time_ += t;
  });
}

void ParticleSystem::Emit(int count) {
  // With the default maximum of 1000, 990 + 50 stores 1000, and a negative count lowers the total
  // no further than 0.
  particles_ = std::clamp(particles_ + count, 0, main.maxParticles);
}

ParticleSystemRenderer* ParticleSystem::renderer() const {
  return gameObject()->GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
  if (!gameObject()->GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
  if (main.playOnAwake) playing_ = true;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  // A looping system's time_ runs on past duration instead of wrapping.
  if (!main.loop && time_ >= main.duration) playing_ = false;
}

}  // namespace engine
