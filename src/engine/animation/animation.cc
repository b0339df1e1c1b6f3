/*
 * Plays clips by moving the time of named states and sampling them onto the game object. Awake
 * turns the configured clips into states, Start may play the default one, and Update passes the
 * frame's delta to Advance, which moves the states, stops those that ended and then calls Sample.
 * There is no blending: states are sampled in list order, so a later one overwrites the properties
 * it shares with an earlier one.
 */
#include "engine/animation/animation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/base/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {
// True for the modes in which Advance stops a state at its end.
bool Clamps(WrapMode mode) {
  return mode == WrapMode::Default || mode == WrapMode::Once;
}
}  // namespace

AnimationClipState::AnimationClipState(std::string name, std::shared_ptr<AnimationClip> clip)
    : wrapMode(clip ? clip->wrapMode : WrapMode::Default), name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationClipState::normalizedTime() const {
  const float len = length();
  return len > 0 ? time / len : 0.0f;
}

void AnimationClipState::set_normalizedTime(float value) {
  time = value * length();
}

float AnimationClipState::WrappedTime() const {
  const float len = length();
  if (len <= 0) return 0;
  switch (wrapMode) {
    case WrapMode::Loop:
      return Mathf::Repeat(time, len);
    case WrapMode::PingPong:
      return Mathf::PingPong(time, len);
    default:
      return std::clamp(time, 0.0f, len);
  }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string name) {
  if (!added) {
    Log::Error(fmt::format("Animation.AddClip: no clip for \"{}\"", name));
    return;
  }
  auto state = std::make_unique<AnimationClipState>(name, std::move(added));
  // The component's mode only fills in for a clip that has none of its own. It is read here once,
  // so changing it later does not affect states already added.
  if (wrapMode != WrapMode::Default && state->wrapMode == WrapMode::Default) state->wrapMode = wrapMode;
  for (auto& s : states_) {
    if (s->name() == name) {
      // Replacing in place keeps the state's turn in the sampling order. The old state is
      // destroyed, so pointers to it from GetState become invalid, and the new one starts disabled
      // at time 0.
      s = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [name](const auto& s) { return s->name() == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  AnimationClipState* s = GetState(name);
  return s ? s->clip() : nullptr;
}

AnimationClipState* Animation::GetState(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// Looks the clip up by name, so this also returns false when the default clip has no state yet.
bool Animation::Play() {
  return clip && Play(clip->name());
}

bool Animation::Play(std::string_view name) {
  AnimationClipState* state = GetState(name);
  if (!state) return false;
  // The chosen state is left out of the reset, so playing it again while it runs does not restart
  // it.
  for (auto& s : states_)
    if (s.get() != state && s->enabled) {
      s->enabled = false;
      s->time = 0;
    }
  state->enabled = true;
  state->weight = 1;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationClipState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
  }
}

// Only the time changes; a playing state goes on from 0.
void Animation::Rewind(std::string_view name) {
  if (AnimationClipState* s = GetState(name)) s->time = 0;
}

// Weight acts as a switch here, not as a blend factor. A new state has weight 0, so setting
// enabled by hand is not enough to make it show; Play sets both.
void Animation::Sample() {
  for (auto& s : states_)
    if (s->enabled && s->weight > 0 && s->clip()) s->clip()->SampleAnimation(gameObject(), s->WrappedTime());
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationClipState* s = GetState(name);
  return s && s->enabled;
}

void Animation::Advance(float dt) {
  for (auto& s : states_) {
    if (!s->enabled) continue;
    const float step = dt * s->speed;
    s->time += step;
    const float len = s->length();
    if (!Clamps(s->wrapMode)) {
      // Holding time at the limit keeps it from running on, so a reversed speed takes effect at
      // once.
      if (s->wrapMode == WrapMode::ClampForever) s->time = std::clamp(s->time, 0.0f, len);
      continue;
    }
    // Only a state that moves reaches its end (one held at its end by others stays).
    const bool ended = (step > 0 && s->time >= len) || (step < 0 && s->time <= 0);
    if (!ended) continue;
    // The end is shown, then the state stops.
    if (s->clip()) s->clip()->SampleAnimation(gameObject(), s->speed >= 0 ? len : 0.0f);
    // With length 0.5, a state at 0.48 that moves by 0.04 passes the end: 0.5 is sampled, then
    // time returns to 0. Being disabled, it is skipped by the Sample below, which would otherwise
    // show the start.
    s->enabled = false;
    s->time = 0;
  }
  // Runs after all states have moved, so those still enabled write over the end poses sampled
  // above where they share properties.
  Sample();
}

void Animation::Awake() {
  if (awake_done_) return;
  awake_done_ = true;
  // The default clip comes first in the sampling order. Names that already have a state are
  // skipped, so of several clips with one name the first is kept.
  if (clip && !GetState(clip->name())) AddClip(clip, clip->name());
  for (const auto& c : animations)
    if (c && !GetState(c->name())) AddClip(c, c->name());
}

void Animation::Start() {
  // Relies on Awake having added the default clip's state.
  if (playAutomatically) Play();
}

void Animation::Update() {
  Advance(Time::deltaTime());
}

// A value that is neither null nor a string makes the JSON library throw.
std::shared_ptr<AnimationClip> ClipFieldValue(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  const std::string path = value.get<std::string>();
  auto loaded = Resources::LoadAsset<AnimationClip>(path);
  if (!loaded) throw TypeError(fmt::format("no animation clip at \"{}\"", path));
  return loaded;
}

void RegisterAnimationTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::AddAsset<AnimationClip>()
      .Field("length", &AnimationClip::length)
      .Field("wrapMode", &AnimationClip::wrapMode)
      .Field("curves", &AnimationClip::curves);
  TypeRegistry::AddComponent<Animation>()
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Setter("clip",
              [](Animation& a, const nlohmann::json& v, const FieldContext&) { a.clip = ClipFieldValue(v); })
      .Setter("animations", [](Animation& a, const nlohmann::json& v, const FieldContext&) {
        // The field replaces the whole list rather than adding to it. A null item is stored as a
        // null clip, which Awake passes over.
        a.animations.clear();
        for (const auto& item : v) a.animations.push_back(ClipFieldValue(item));
      });
}

}  // namespace engine
