/*
 * Runs the frame loop and keeps the lists it walks: components in creation order, one list per
 * update callback, root objects, queued starts and queued destroys. Activation changes flow from
 * RefreshActive to EnabledChanged to UpdateRunning, which decides whether a component sits in the
 * callback lists. Removal leaves a null in a list instead of shifting it, so loops under way keep
 * their indices; the end of the frame closes the gaps. Work queued by other threads enters through
 * one locked vector. Callbacks on components go through Guarded, so one that throws is logged and
 * the loop goes on.
 */
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/exception_text.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_types.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// Set once the constructor has found no other world, and cleared as the last statement of the
// destructor, so code run during teardown can still reach the world.
World* current_world = nullptr;
constexpr int kMaxFixedStepsPerFrame = 50;
// A function-local static, so the lists exist from the first call on, whatever the order of static
// initialisation. The enum value is the index: a new FramePhase needs a larger array.
std::vector<FrameHook>& HooksOf(FramePhase phase) {
  static std::vector<FrameHook> hooks[3];
  return hooks[static_cast<int>(phase)];
}
}  // namespace

void World::AddFrameHook(FramePhase phase, FrameHook hook) {
  auto& hooks = HooksOf(phase);
  // A null hook is ignored, which lets RunFrameHooks call each entry without a check.
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void World::RunFrameHooks(FramePhase phase) {
  for (FrameHook hook : HooksOf(phase)) {
    try {
      hook(*this);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), phase == FramePhase::kFixedStep ? "in the fixed step"
                               : phase == FramePhase::kInput   ? "in the input phase"
                                                               : "in the render phase");
    }
  }
}

World::World(WorldOptions options)
    : options_(options),
      clock_(options.virtual_clock ? MakeVirtualClock() : MakeRealClock()),
      routines_(time_),
      input_(std::make_unique<InputState>()),
      scenes_(std::make_unique<SceneManager>()),
      web_(std::make_unique<WebRequestService>(options.web)),
      web_scope_(std::make_unique<WebRequestService::Scope>(*web_)) {
  // Throwing from a constructor skips the destructor, so the world that already exists keeps its
  // place in current_world.
  if (current_world) throw std::logic_error("a world exists already");
  current_world = this;
  time_.target_frame_rate = options.target_frame_rate;
  if (options.virtual_clock) web_->SetLockstep(true);
  Log::SetMainThread();
  RegisterEngineTypes();
}

// The order matters. Objects go first, while the services their callbacks may use still exist; the
// web scope goes before the web service it was built on.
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

// Under the virtual clock this is the value AdvanceTime stored, so it stays the same throughout a
// frame; with a real clock each call reads the clock anew.
double World::Realtime() const {
  return clock_->is_virtual() ? time_.realtime : clock_->Now();
}

// The map takes ownership before the Transform is added, and the raw pointer stays valid because
// the object itself does not move. A new object is a root, hence parent_active is passed as true.
GameObject* World::CreateGameObject(std::string name) {
  auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name));
  GameObject* raw = object.get();
  objects_.emplace(raw->instance_id(), std::move(object));
  AddRoot(raw);
  raw->AddComponent(std::make_unique<Transform>());
  RefreshActive(raw, true);
  return raw;
}

// The component remembers its index, so UnregisterComponent finds it without a search.
void World::RegisterComponent(Component* component) {
  component->world_slot_ = components_.size();
  components_.push_back(component);
}

void World::UnregisterComponent(Component* component) {
  size_t slot = component->world_slot_;
  if (slot < components_.size() && components_[slot] == component) {
    // Left as a hole because SetApplicationPaused and similar loops may be walking the list by
    // index; CompactComponents removes it later. The check above makes a repeated call harmless.
    components_[slot] = nullptr;
    ++component_holes_;
  }
  component->world_slot_ = Component::kNoSlot;
  // Must follow the slot reset: with kNoSlot the component no longer counts as running, so this
  // call takes it out of the callback lists before it is freed.
  UpdateRunning(component);
}

// Running: started and enabled on an object active in the hierarchy (OnEnable ran, OnDisable has not).
void World::UpdateRunning(Component* c) {
  bool should = c->started_ && c->enable_called_ && c->world_slot_ != Component::kNoSlot;
  if (should == c->in_passes_) return;
  c->in_passes_ = should;
  // Indexed by Pass, so the order must match that enum.
  static constexpr std::uint8_t kLacks[kPassCount] = {Component::kLacksFixedUpdate, Component::kLacksUpdate,
                                                       Component::kLacksLateUpdate};
  for (int p = 0; p < kPassCount; ++p) {
    auto pass = static_cast<Pass>(p);
    if (should) {
      if (c->missing_callbacks_ & kLacks[p]) continue;
      PassList& list = passes_[p];
      // Slots in the component list follow creation order.
      for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
        // Only the last live entry needs comparing, since a sorted list has its highest slot
        // there. With slots 3 and 7 listed, appending 5 sets unsorted, while appending 9 does not.
        if (!*it) continue;
        if ((*it)->world_slot_ > c->world_slot_) list.unsorted = true;
        break;
      }
      c->pass_slots_[p] = list.items.size();
      list.items.push_back(c);
    } else {
      RemoveFromPass(pass, c);
    }
  }
}

void World::RemoveFromPass(Pass pass, Component* c) {
  PassList& list = passes_[pass];
  size_t slot = c->pass_slots_[pass];
  // A component that was not put in this list, because its type lacks the callback, fails this
  // test and nothing changes.
  if (slot < list.items.size() && list.items[slot] == c) {
    list.items[slot] = nullptr;
    ++list.holes;
  }
  c->pass_slots_[pass] = Component::kNoSlot;
}

void World::AddRoot(GameObject* object) {
  object->root_slot_ = roots_.size();
  roots_.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
  size_t slot = object->root_slot_;
  object->root_slot_ = Component::kNoSlot;
  if (slot >= roots_.size() || roots_[slot] != object) return;
  roots_[slot] = nullptr;
  ++root_holes_;
  // Objects go last-first at shutdown and scene loads: the tail shrinks at once.
  while (!roots_.empty() && !roots_.back()) {
    roots_.pop_back();
    --root_holes_;
  }
}

// Const because roots() calls it on reading; it changes the mutable list but not the order of the
// roots. Each root_slot_ is rewritten, as RemoveRoot relies on it.
void World::CompactRoots() const {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), nullptr), roots_.end());
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->root_slot_ = i;
  root_holes_ = 0;
}

// ---- activation ----

void World::ActivationChanged(GameObject* object) {
  GameObject* parent = object->parent_object();
  RefreshActive(object, parent ? parent->activeInHierarchy() : true);
}

// Brings an object and its subtree in line with a new activation state. Components are handled
// before children, so a parent's Awake and OnEnable run before those of its children. The guard is
// needed because any callback may destroy the object.
void World::RefreshActive(GameObject* object, bool parent_active) {
  Handle<GameObject> guard(object);
  bool now = parent_active && object->active_self_ && !object->constructing_ && !object->destroying_;
  bool was = object->active_in_hierarchy_;
  object->active_in_hierarchy_ = now;
  if (now != was) {
    // The components there now, held by handles: a callback may destroy any of them (itself too) or
    // the object. Components added by a callback handle themselves.
    std::vector<Handle<Component>> components;
    components.reserve(object->components_.size());
    for (auto& c : object->components_) components.emplace_back(c.get());
    for (Handle<Component>& h : components) {
      if (!guard) break;
      Component* c = h.get();
      if (!c) continue;
      if (now) {
        if (!c->awoken_) {
          // Set before the call, so a callback that toggles the object's activation cannot run
          // Awake twice.
          c->awoken_ = true;
          Guarded(c, "Awake", [c] { c->Awake(); });
          if (!h) continue;
        }
        EnabledChanged(c);
      } else {
        EnabledChanged(c);
        // Deactivating the object stops the component's routines. EnabledChanged alone does not,
        // so this has to be done here.
        if (h) routines_.StopAll(c);
      }
    }
  }
  if (!guard) return;
  std::vector<Handle<GameObject>> children;
  for (size_t i = 0; i < object->child_count(); ++i) children.emplace_back(object->child_object(i));
  // If a callback switched the object back meanwhile, the nested RefreshActive has already dealt
  // with the children, and going on would give them the outdated state.
  for (auto& child : children)
    if (child && object->active_in_hierarchy_ == now) RefreshActive(child.get(), now);
}

// Compares the wanted state with the last one announced, so OnEnable and OnDisable strictly
// alternate and calling this without a change does nothing. The flag and the callback lists are
// updated before the callback, so nested calls see the new state.
void World::EnabledChanged(Component* c) {
  bool should = c->awoken_ && c->enabled_ && !c->destroying_ && c->owner_->active_in_hierarchy_;
  if (should == c->enable_called_) return;
  c->enable_called_ = should;
  UpdateRunning(c);
  Handle<Component> alive(c);
  if (should) {
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    if (alive) QueueStart(c);
  } else {
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void World::QueueStart(Component* c) {
  // Start runs at most once per component, and a component already waiting is not queued again.
  if (c->started_ || c->start_queued_ || !c->can_disable()) return;
  c->start_queued_ = true;
  pending_starts_.emplace_back(c);
}

void World::BeginConstruction(GameObject* root) {
  // The flag makes RefreshActive treat the root as inactive, so children and components added
  // below it get no Awake until FinishConstruction wakes the whole tree in one go.
  root->constructing_ = true;
  ActivationChanged(root);
}

void World::FinishConstruction(GameObject* root) {
  root->constructing_ = false;
  ActivationChanged(root);
}

// ---- destruction ----

void World::Destroy(GameObject* object) {
  // Queued only; RunDeferredDestroys does the work. The flag keeps an object from being queued
  // twice, whereas a component may be queued twice: its second handle is then empty or the
  // component is already being destroyed.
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

// Lists parents before their children, which lets DestroyImmediate free in reverse, and marks each
// object so that RefreshActive can no longer activate it.
void World::DisableSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  object->destroying_ = true;
  for (size_t i = 0; i < object->child_count(); ++i) DisableSubtree(object->child_object(i), out);
}

// Works in stages: mark the subtree, run OnDisable throughout it, run OnDestroy throughout it,
// then unlink and free. Every OnDestroy therefore runs while the other objects of the subtree
// still exist. A nested call for an object in the subtree returns at once because destroying_ is
// set.
void World::DestroyImmediate(GameObject* object) {
  if (!object || object->destroying_) return;
  Handle<GameObject> root(object);
  std::vector<GameObject*> subtree;
  DisableSubtree(object, subtree);
  std::vector<Handle<Component>> components;
  for (GameObject* go : subtree) {
    // Read before the flag is cleared, because EnabledChanged needs the object inactive in order
    // to send OnDisable.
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
  // Children are freed before their parents. Components are unregistered first, so that neither
  // the component list nor the callback lists keep pointers to freed memory.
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
  // Searched only now, since the callbacks above may have added or removed components and shifted
  // its position.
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
    RemoveRoot(object);
  }
}

void World::RunDeferredDestroys() {
  while (!pending_destroys_.empty()) {
    // The batch is moved out because the callbacks may queue more destroys; the outer loop repeats
    // until none are left. An empty handle means the target went earlier, for example along with
    // its parent.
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

void World::TidyPass(Pass pass) {
  PassList& list = passes_[pass];
  if (list.holes == 0 && !list.unsorted) return;
  // Nulls must go before the sort, whose comparison dereferences both entries. Slots 3, null, 7, 5
  // become 3, 5, 7 at indices 0, 1, 2, and pass_slots_ is rewritten to match.
  std::erase(list.items, nullptr);
  if (list.unsorted) {
    std::sort(list.items.begin(), list.items.end(),
              [](const Component* a, const Component* b) { return a->world_slot_ < b->world_slot_; });
  }
  for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->pass_slots_[pass] = i;
  list.holes = 0;
  list.unsorted = false;
}

void World::CompactComponents() {
  for (int p = 0; p < kPassCount; ++p) TidyPass(static_cast<Pass>(p));
  if (component_holes_ == 0) return;
  std::erase(components_, nullptr);
  // Renumbering keeps the relative order, so the callback lists stay sorted by world_slot_.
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
    // The lookup happens when the task runs, so the object need not exist yet when the message is
    // posted.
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
  // Nothing that comes from outside may stop the frame: every step is guarded on its own.
  auto guard = [](const char* where, auto&& step) {
    try {
      step();
    } catch (...) {
      Log::Exception(ExceptionText(CaughtException()), where);
    }
  };
  guard("in the log's queue", [] { Log::DeliverQueued(); });
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(posted_mu_);
    // Swapped out so that tasks run without the lock. A task may call Post itself; what it adds
    // waits for the next frame.
    tasks.swap(posted_);
  }
  for (auto& task : tasks) guard("in a posted task", task);
  guard("in the web deliveries", [this] { web_->Deliver(); });
}

// Repeats until the queue is empty, so components enabled by a Start get their own Start in the
// same frame.
void World::RunStarts() {
  while (!pending_starts_.empty()) {
    auto list = std::move(pending_starts_);
    pending_starts_.clear();
    for (auto& h : list) {
      Component* c = h.get();
      if (!c) continue;
      c->start_queued_ = false;
      // A component that is inactive at its turn is dropped, not kept waiting. As start_queued_ is
      // already cleared, its next enabling queues it again.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      // Before Start, so the component joins the callback lists even if Start throws.
      UpdateRunning(c);
      Guarded(c, "Start", [c] { c->Start(); });
    }
  }
}

// Walks one callback list. Components that start running during the pass wait for the next one; a
// component whose type turns out not to have the callback leaves the list.
template <class F>
void World::RunPass(Pass pass, std::uint8_t lacks_bit, const char* callback, F&& call) {
  if (passes_[pass].unsorted) TidyPass(pass);
  std::vector<Component*>& items = passes_[pass].items;
  // The count is fixed here, while entries are read by index through the vector: callbacks may
  // append to it and move its storage.
  const size_t n = items.size();
  constexpr size_t kAhead = 16;  // components lie apart in memory: fetch the coming ones early
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(items[i + kAhead]);
    Component* c = items[i];
    if (!c) continue;
    // Shared by all components, so it is reset before each call; otherwise an earlier result would
    // remove the wrong component.
    Component::base_callback_ran_ = false;
    Guarded(c, callback, [&call, c] { call(c); });
    // Still in its slot means still alive: a destroyed component leaves the list first.
    if (Component::base_callback_ran_ && items[i] == c) {
      // The bit is remembered so that UpdateRunning does not put the component back when it is
      // next enabled.
      c->missing_callbacks_ |= lacks_bit;
      RemoveFromPass(pass, c);
    }
  }
}

void World::RunFixedUpdates() {
  int steps = 0;
  // At least one tick, so that each step moves fixed time forward even when the configured step is
  // zero.
  const std::int64_t step = std::max<std::int64_t>(1, FrameTime::ToTicks(time_.fixed_delta_time));
  // Runs only whole steps. With a 20 ms step and 50 ms to catch up, two steps run and 10 ms carry
  // over to the next frame.
  while (time_.fixed_ticks + step <= time_.time_ticks && steps < kMaxFixedStepsPerFrame) {
    time_.fixed_ticks += step;
    time_.fixed_time = FrameTime::ToSeconds(time_.fixed_ticks);
    time_.in_fixed_step = true;
    RunPass(kFixedUpdatePass, Component::kLacksFixedUpdate, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    RunFrameHooks(FramePhase::kFixedStep);
    time_.in_fixed_step = false;
    ++steps;
  }
  // At the limit the remaining backlog is dropped and fixed time jumps to the present; otherwise
  // slow steps would create ever more steps to catch up on.
  if (steps == kMaxFixedStepsPerFrame) {
    time_.fixed_ticks = time_.time_ticks;
    time_.fixed_time = time_.time;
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
    // The first frame has no earlier start to measure from, so it is given one nominal period.
    dt = time_.frame_count == 0 ? time_.FramePeriod() : now - frame_start_;
  }
  frame_start_ = now;
  time_.realtime = now;
  time_.unscaled_delta_time = dt;
  time_.unscaled_ticks += FrameTime::ToTicks(dt);
  time_.unscaled_time = FrameTime::ToSeconds(time_.unscaled_ticks);
  // Clamped before scaling: a 0.5 s frame with a maximum of 0.1 s and a scale of 2 gives 0.2 s.
  time_.delta_time = std::min(dt, time_.maximum_delta_time) * time_.time_scale;
  // Totals are summed in ticks and the seconds derived from them, so small deltas are not lost to
  // rounding as the total grows.
  time_.time_ticks += FrameTime::ToTicks(time_.delta_time);
  time_.time = FrameTime::ToSeconds(time_.time_ticks);
  ++time_.frame_count;
}

void World::Step() {
  if (shut_down_) return;
  // Waits relative to the previous frame's start, so the time that frame's work took counts
  // towards the period.
  if (!clock_->is_virtual() && time_.frame_count > 0) clock_->SleepUntil(frame_start_ + time_.FramePeriod());
  AdvanceTime();
  in_frame_ = true;
  web_->BeginFrame();
  RunExternalWork();
  RunStarts();
  RunFixedUpdates();
  RunFrameHooks(FramePhase::kInput);
  RunPass(kUpdatePass, Component::kLacksUpdate, "Update", [](Component* c) { c->Update(); });
  routines_.ResumeFrameWaits();
  RunPass(kLateUpdatePass, Component::kLacksLateUpdate, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  RunFrameHooks(FramePhase::kRender);
  routines_.ResumeEndOfFrameWaits();
  RunDeferredDestroys();
  scenes_->ApplyPending(*this);
  // Runs a second time for destroys queued while the scene change was applied.
  RunDeferredDestroys();
  // Indices change here, so it has to come after the passes.
  CompactComponents();
  input_->EndFrame();
  in_frame_ = false;
}

// ---- application state ----

void World::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Components added by these callbacks lie beyond n and are not notified.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroying_)
      Guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

// No state is stored, so a repeated call with the same value notifies the components again.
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
  // Set first, so a callback that calls Shutdown or Step returns immediately.
  shut_down_ = true;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroying_) Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  while (!roots().empty()) DestroyImmediate(roots_.back());
  objects_.clear();
  CompactComponents();
  // Delivers what the teardown logged, as no further frame will empty the queue.
  Log::DeliverQueued();
}

void World::ReportException(Component* component, const char* callback, std::exception_ptr error) {
  Log::Exception(ExceptionText(error),
                 fmt::format("{}.{} on '{}'", component->type_name(), callback, component->object_name()));
}

// These free functions throw std::logic_error when no world exists, even for a null pointer.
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
