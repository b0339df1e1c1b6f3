/*
 * Ties each object to a shared anchor that handles keep alive, so they see a null target after
 * destruction.
 */
#include "engine/scene/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> next_instance_id{1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this, next_instance_id++})),
      name_(std::move(name)) {}

Object::~Object() {
  Detach();
}

}  // namespace engine
