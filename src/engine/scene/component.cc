/*
 * Connects a component to its owner and, through the owner, to the world that runs callbacks and
 * routines. Without an owner, the getters return null or an empty name and the stop calls do
 * nothing.
 */
#include "engine/scene/component.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// object_name returns a reference, so the ownerless case needs a string that outlives the call.
const std::string kNoName;
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
  return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::object_name() const {
  return owner_ ? owner_->name() : kNoName;
}

void Component::set_enabled(bool enabled) {
  if (!can_disable() || enabled_ == enabled) return;
  // The flag changes before the world is told, and setting the same value again tells it nothing.
  enabled_ = enabled;
  if (owner_) owner_->world().EnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string label) {
  // The component's own enabled flag is not checked: a disabled one on an active object can still
  // start routines.
  if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
    Log::Error(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                           object_name()));
    return {};
  }
  return owner_->world().routines().Start(std::move(routine), this, std::move(label));
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (owner_) owner_->world().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (owner_) owner_->world().routines().StopAll(this);
}

}  // namespace engine
