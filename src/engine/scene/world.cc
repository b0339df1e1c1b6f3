#include "engine/scene/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_types.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
World* current_world = nullptr;
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

World::World(WorldOptions options)
    : options_(options),
      clock_(options.virtual_clock ? MakeVirtualClock() : MakeRealClock()),
      routines_(time_),
      input_(std::make_unique<InputState>()),
      scenes_(std::make_unique<SceneManager>()),
      web_(std::make_unique<WebRequestService>(options.web)),
      web_scope_(std::make_unique<WebRequestService::Scope>(*web_)) {
  if (current_world) throw std::logic_error("a world exists already");
  current_world = this;
  time_.target_frame_rate = options.target_frame_rate;
  Log::SetMainThread();
  RegisterEngineTypes();
}

World::~World() {
  Shutdown();
  services_.clear();
  routines_.StopEverything();
  web_scope_.reset();
  web_.reset();
  current_world = nullptr;
}

World* World::Current() {
  return current_world;
}

World& World::Require() {
  if (!current_world) throw std::logic_error("no engine world is running");
  return *current_world;
}

double World::Realtime() const {
  return clock_->is_virtual() ? time_.realtime : clock_->Now();
}

GameObject* World::CreateGameObject(std::string name) {
  auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name));
  GameObject* raw = object.get();
  objects_.emplace(raw->instance_id(), std::move(object));
  roots_.push_back(raw);
  raw->AddComponent(std::make_unique<Transform>());
  RefreshActive(raw, true);
  return raw;
}

void World::RegisterComponent(Component* component) {
  component->world_slot_ = components_.size();
  components_.push_back(component);
}

void World::UnregisterComponent(Component* component) {
  size_t slot = component->world_slot_;
  if (slot < components_.size() && components_[slot] == component) {
    components_[slot] = nullptr;
    ++component_holes_;
  }
  component->world_slot_ = Component::kNoSlot;
}

// ---- activation ----

void World::ActivationChanged(GameObject* object) {
  GameObject* parent = object->parent_object();
  RefreshActive(object, parent ? parent->activeInHierarchy() : true);
}

void World::RefreshActive(GameObject* object, bool parent_active) {
  Handle<GameObject> guard(object);
  bool now = parent_active && object->active_self_ && !object->constructing_ && !object->destroying_;
  bool was = object->active_in_hierarchy_;
  object->active_in_hierarchy_ = now;
  if (now != was) {
    // Components added by a callback handle themselves; iterate by index so the list may grow.
    for (size_t i = 0; i < object->components_.size() && guard; ++i) {
      Component* c = object->components_[i].get();
      if (now) {
        if (!c->awoken_) {
          c->awoken_ = true;
          Guarded(c, "Awake", [c] { c->Awake(); });
        }
        EnabledChanged(c);
      } else {
        EnabledChanged(c);
        routines_.StopAll(c);
      }
    }
  }
  if (!guard) return;
  std::vector<Handle<GameObject>> children;
  for (size_t i = 0; i < object->child_count(); ++i) children.emplace_back(object->child_object(i));
  for (auto& child : children)
    if (child && object->active_in_hierarchy_ == now) RefreshActive(child.get(), now);
}

void World::EnabledChanged(Component* c) {
  bool should = c->awoken_ && c->enabled_ && !c->destroying_ && c->owner_->active_in_hierarchy_;
  if (should == c->enable_called_) return;
  c->enable_called_ = should;
  if (should) {
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    QueueStart(c);
  } else {
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->start_queued_ || !c->can_disable()) return;
  c->start_queued_ = true;
  pending_starts_.emplace_back(c);
}

void World::BeginConstruction(GameObject* root) {
  root->constructing_ = true;
  ActivationChanged(root);
}

void World::FinishConstruction(GameObject* root) {
  root->constructing_ = false;
  ActivationChanged(root);
}

// ---- destruction ----

void World::Destroy(GameObject* object) {
  if (!object || object->destroy_pending_) return;
  object->destroy_pending_ = true;
  pending_destroys_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component) return;
  if (!component->can_disable()) {
    Log::Error(fmt::format("Destroying the {} of '{}' is not allowed; destroy the object instead",
                           component->type_name(), component->object_name()));
    return;
  }
  pending_destroys_.emplace_back(component);
}

void World::DisableSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  object->destroying_ = true;
  for (size_t i = 0; i < object->child_count(); ++i) DisableSubtree(object->child_object(i), out);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || object->destroying_) return;
  Handle<GameObject> root(object);
  std::vector<GameObject*> subtree;
  DisableSubtree(object, subtree);
  std::vector<Handle<Component>> components;
  for (GameObject* go : subtree) {
    bool was_active = go->active_in_hierarchy_;
    go->active_in_hierarchy_ = false;
    for (auto& c : go->components_) {
      components.emplace_back(c.get());
      c->destroying_ = true;
      if (was_active) EnabledChanged(c.get());
    }
  }
  for (auto& h : components) {
    Component* c = h.get();
    if (!c) continue;
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopAll(c);
  }
  if (!root) return;
  // Collect again: callbacks may have added objects under the ones that go.
  subtree.clear();
  DisableSubtree(object, subtree);
  DetachFromHierarchy(object);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    for (auto& c : go->components_) UnregisterComponent(c.get());
    objects_.erase(go->instance_id());
  }
}

void World::DestroyImmediate(Component* component) {
  if (!component || component->destroying_) return;
  if (!component->can_disable()) {
    Destroy(component);  // logs the refusal
    return;
  }
  GameObject* owner = component->owner_;
  Handle<Component> guard(component);
  component->destroying_ = true;
  EnabledChanged(component);
  if (guard && component->awoken_) Guarded(component, "OnDestroy", [component] { component->OnDestroy(); });
  if (!guard) return;
  routines_.StopAll(component);
  UnregisterComponent(component);
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [component](auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

void World::DetachFromHierarchy(GameObject* object) {
  Transform* t = object->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
  }
}

void World::RunDeferredDestroys() {
  while (!pending_destroys_.empty()) {
    auto list = std::move(pending_destroys_);
    pending_destroys_.clear();
    for (auto& h : list) {
      Object* target = h.get();
      if (!target) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyImmediate(go);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyImmediate(c);
      }
    }
  }
}

void World::CompactComponents() {
  if (component_holes_ == 0) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->world_slot_ = i;
  component_holes_ = 0;
}

// ---- the frame ----

void World::Post(std::function<void()> task) {
  std::lock_guard lock(posted_mu_);
  posted_.push_back(std::move(task));
}

void World::PostMessage(std::string object_name, std::string method, std::string argument) {
  Post([name = std::move(object_name), method = std::move(method), argument = std::move(argument)] {
    GameObject* target = GameObject::Find(name);
    if (!target) {
      Log::Error(fmt::format("Message {} to '{}': no active object of that name", method, name));
      return;
    }
    if (!target->SendMessage(method, argument))
      Log::Error(fmt::format("Message {} to '{}' has no receiver", method, name));
  });
}

void World::RunExternalWork() {
  Log::DeliverQueued();
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(posted_mu_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a posted task");
    }
  }
  web_->Deliver();
}

void World::RunStarts() {
  while (!pending_starts_.empty()) {
    auto list = std::move(pending_starts_);
    pending_starts_.clear();
    for (auto& h : list) {
      Component* c = h.get();
      if (!c) continue;
      c->start_queued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      Guarded(c, "Start", [c] { c->Start(); });
    }
  }
}

template <class F>
void World::ForEachRunning(F&& f) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && c->owner_->active_in_hierarchy_ && !c->destroying_) f(c);
  }
}

void World::RunFixedUpdates() {
  int steps = 0;
  while (time_.fixed_time + time_.fixed_delta_time <= time_.time + 1e-9 && steps < kMaxFixedStepsPerFrame) {
    time_.fixed_time += time_.fixed_delta_time;
    time_.in_fixed_step = true;
    ForEachRunning([this](Component* c) { Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
    RunFixedStepHooks();
    time_.in_fixed_step = false;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) time_.fixed_time = time_.time;
}

int World::AddFixedStepHook(std::function<void()> hook) {
  fixed_step_hooks_.emplace_back(++last_fixed_step_hook_, std::move(hook));
  return last_fixed_step_hook_;
}

void World::RemoveFixedStepHook(int token) {
  std::erase_if(fixed_step_hooks_, [token](const auto& entry) { return entry.first == token; });
}

void World::RunFixedStepHooks() {
  auto hooks = fixed_step_hooks_;
  for (auto& [token, hook] : hooks) {
    try {
      hook();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "fixed step hook");
    }
  }
}

void World::AdvanceTime() {
  double now = clock_->Now();
  double dt;
  if (clock_->is_virtual()) {
    dt = time_.FramePeriod();
    clock_->SleepUntil(now + dt);
    now = clock_->Now();
  } else {
    dt = time_.frame_count == 0 ? time_.FramePeriod() : now - frame_start_;
  }
  frame_start_ = now;
  time_.realtime = now;
  time_.unscaled_delta_time = dt;
  time_.unscaled_time += dt;
  time_.delta_time = std::min(dt, time_.maximum_delta_time) * time_.time_scale;
  time_.time += time_.delta_time;
  ++time_.frame_count;
}

void World::Step() {
  if (shut_down_) return;
  if (!clock_->is_virtual() && time_.frame_count > 0) clock_->SleepUntil(frame_start_ + time_.FramePeriod());
  AdvanceTime();
  in_frame_ = true;
  RunExternalWork();
  RunStarts();
  RunFixedUpdates();
  ForEachRunning([this](Component* c) { Guarded(c, "Update", [c] { c->Update(); }); });
  routines_.ResumeFrameWaits();
  ForEachRunning([this](Component* c) { Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); });
  routines_.ResumeEndOfFrameWaits();
  RunDeferredDestroys();
  scenes_->ApplyPending(*this);
  RunDeferredDestroys();
  CompactComponents();
  input_->EndFrame();
  in_frame_ = false;
}

// ---- application state ----

void World::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroying_)
      Guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

void World::SetApplicationFocus(bool focused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroying_)
      Guarded(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
  }
}

void World::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroying_) Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  objects_.clear();
  CompactComponents();
  Log::DeliverQueued();
}

void World::ReportException(Component* component, const char* callback, std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  Log::Exception(message,
                 fmt::format("{}.{} on '{}'", component->type_name(), callback, component->object_name()));
}

void Destroy(GameObject* object) {
  World::Require().Destroy(object);
}
void Destroy(Component* component) {
  World::Require().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
  World::Require().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
  World::Require().DestroyImmediate(component);
}

}  // namespace engine
