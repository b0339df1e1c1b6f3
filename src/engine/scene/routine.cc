/*
 * Runs coroutines from a table of entries keyed by id. An awaitable's await_suspend() records in
 * the entry what the routine waits for and, except for a child, queues a waiter; the two
 * frame-phase methods later check the waiters and call Resume(). Resume() runs the coroutine to
 * its next suspension, then destroys it if a stop was requested or hands it to Finish() if it
 * ended. Finish() passes a child's error to the waiting parent and resumes it. Resumed code can
 * start or stop routines, so waiters hold ids rather than entry pointers.
 */
#include "engine/scene/routine.h"

#include <fmt/format.h>

#include "engine/base/exception_text.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-9;

RoutineScheduler& SchedulerOf(Routine::Handle h) {
  return *h.promise().scheduler;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this), {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendForFrame(h.promise().id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendUntilTime(h.promise().id, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendUntilTime(h.promise().id, seconds, true);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendForEndOfFrame(h.promise().id);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  SchedulerOf(h).SuspendUntil(h.promise().id, condition);
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
  parent = h;
  return SchedulerOf(h).StartChild(h.promise().id, std::move(child));
}

void Routine::ChildAwaiter::await_resume() {
  // parent stays null when await_ready() found an empty child and nothing was suspended.
  if (!parent) return;
  if (auto error = SchedulerOf(parent).TakeChildError(parent.promise().id)) std::rethrow_exception(error);
}

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* host, std::string label) {
  return Adopt(std::move(routine), host ? host->instance_id() : 0, 0, std::move(label));
}

RoutineHandle RoutineScheduler::Adopt(Routine routine, int host_id, int parent, std::string label) {
  if (!routine) return {};
  int id = next_id_++;
  auto handle = routine.Release();
  // Both must be set before Resume(), as the first co_await reaches the scheduler and its entry
  // through the promise.
  handle.promise().scheduler = this;
  handle.promise().id = id;
  Entry& e = entries_[id];
  e.handle = handle;
  e.host_id = host_id;
  e.parent = parent;
  e.label = std::move(label);
  Resume(id);
  return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = entries_.find(handle.id);
  if (it == entries_.end()) return;
  if (it->second.running) {
    // A running coroutine's frame can't be destroyed under it, so Resume() does it once control
    // comes back.
    it->second.stop_requested = true;
  } else {
    Destroy(handle.id);
  }
}

void RoutineScheduler::StopAll(const Component* host) {
  if (!host) return;
  int host_id = host->instance_id();
  // Stop() can erase entries and run destructors, so the ids are collected before the table
  // changes.
  std::vector<int> ids;
  for (auto& [id, e] : entries_)
    if (e.host_id == host_id) ids.push_back(id);
  for (int id : ids) Stop({id});
}

void RoutineScheduler::StopEverything() {
  std::vector<int> ids;
  ids.reserve(entries_.size());
  for (auto& [id, e] : entries_) ids.push_back(id);
  for (int id : ids) Stop({id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = entries_.find(handle.id);
  return it != entries_.end() && !it->second.stop_requested;
}

RoutineScheduler::Entry* RoutineScheduler::Suspend(int id, WaitKind kind, std::vector<Waiter>* list) {
  Entry& e = entries_.at(id);
  e.wait = kind;
  // The new serial invalidates waiters left over from earlier waits of this routine.
  ++e.wait_serial;
  if (list) list->push_back({id, e.wait_serial, time_.frame_count});
  return &e;
}

void RoutineScheduler::SuspendForFrame(int id) {
  Suspend(id, WaitKind::Frame, &frame_waiters_);
}

void RoutineScheduler::SuspendUntilTime(int id, double seconds, bool realtime) {
  Entry* e = Suspend(id, realtime ? WaitKind::Realtime : WaitKind::Time, &time_waiters_);
  // At time 2.0, a wait of 0.5 sets the deadline to 2.5 on the chosen clock.
  e->deadline = (realtime ? time_.realtime : time_.time) + seconds;
}

void RoutineScheduler::SuspendForEndOfFrame(int id) {
  Suspend(id, WaitKind::EndOfFrame, &end_of_frame_waiters_);
}

void RoutineScheduler::SuspendUntil(int id, std::function<bool()> condition) {
  Suspend(id, WaitKind::Condition, &condition_waiters_)->condition = std::move(condition);
}

bool RoutineScheduler::StartChild(int parent_id, Routine child) {
  // Predicts the id Adopt() will take. The parent must already be marked as waiting for it,
  // because the child may end inside Adopt(), and Finish() then looks for that mark to deliver its
  // error.
  int child_id = next_id_;
  Entry* parent = Suspend(parent_id, WaitKind::Child, nullptr);
  parent->child = child_id;
  Adopt(std::move(child), parent->host_id, parent_id, parent->label);
  parent = &entries_.at(parent_id);  // a parent never leaves the table while it runs
  // True keeps the parent suspended: Resume() then destroys it if it was stopped, otherwise the
  // child's Finish() resumes it later.
  if (parent->stop_requested) return true;
  if (entries_.count(child_id)) return true;
  // The child already ended, so the parent goes on without suspending and await_resume() picks up
  // its error, if there is one.
  parent->wait = WaitKind::None;
  return false;
}

std::exception_ptr RoutineScheduler::TakeChildError(int parent_id) {
  auto it = entries_.find(parent_id);
  if (it == entries_.end()) return nullptr;
  return std::exchange(it->second.child_error, nullptr);
}

RoutineScheduler::Entry* RoutineScheduler::Waiting(const Waiter& w, WaitKind kind) {
  auto it = entries_.find(w.id);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (e.running || e.wait != kind || e.wait_serial != w.serial) return nullptr;
  return &e;
}

void RoutineScheduler::ResumeFrameWaits() {
  const int frame = time_.frame_count;
  std::vector<Waiter> list;
  // Swapping the list out lets resumed routines queue new waits without disturbing the loop.
  list.swap(frame_waiters_);
  for (const Waiter& w : list) {
    if (!Waiting(w, WaitKind::Frame)) continue;
    if (w.frame < frame) {
      Resume(w.id);
    } else {
      frame_waiters_.push_back(w);
    }
  }

  list.clear();
  list.swap(time_waiters_);
  for (const Waiter& w : list) {
    Entry* e = Waiting(w, WaitKind::Time);
    if (!e) e = Waiting(w, WaitKind::Realtime);
    if (!e) continue;
    double now = e->wait == WaitKind::Realtime ? time_.realtime : time_.time;
    // A wait begun earlier in this same pass carries the current frame number and is put back, so
    // even a wait of 0 seconds lasts until a later frame.
    if (w.frame < frame && now + kTimeEpsilon >= e->deadline) {
      Resume(w.id);
    } else {
      time_waiters_.push_back(w);
    }
  }

  list.clear();
  list.swap(condition_waiters_);
  for (const Waiter& w : list) {
    Entry* e = Waiting(w, WaitKind::Condition);
    if (!e) continue;
    bool holds = false;
    try {
      holds = e->condition();
    } catch (...) {
      // A throwing condition ends the routine with that error, without resuming it.
      e->handle.promise().error = CaughtException();
      Finish(w.id);
      continue;
    }
    if (holds) {
      Resume(w.id);
    } else {
      condition_waiters_.push_back(w);
    }
  }
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  std::vector<Waiter> list;
  list.swap(end_of_frame_waiters_);
  for (const Waiter& w : list)
    if (Waiting(w, WaitKind::EndOfFrame)) Resume(w.id);
}

void RoutineScheduler::Resume(int id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // The reference stays valid while the coroutine runs: unordered_map insertions don't move
  // entries, and Stop() only flags a running one.
  Entry& e = it->second;
  e.wait = WaitKind::None;
  e.condition = nullptr;
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.stop_requested) {
    Destroy(id);
  } else if (e.handle.done()) {
    Finish(id);
  }
}

void RoutineScheduler::Finish(int id) {
  Entry& e = entries_.at(id);
  std::exception_ptr error = e.handle.promise().error;
  const int parent_id = e.parent;
  // Parent id 0 matches no entry, as ids start at 1, so a top-level routine has no one to take its
  // error and it is logged.
  auto waits_for_it = [this, parent_id, id]() -> Entry* {
    auto parent = entries_.find(parent_id);
    if (parent == entries_.end() || parent->second.wait != WaitKind::Child || parent->second.child != id ||
        parent->second.stop_requested)
      return nullptr;
    return &parent->second;
  };
  if (!waits_for_it() && error) LogError(e, error);
  Destroy(id);
  // The child's destructors may have stopped the parent or started routines: look it up again.
  Entry* parent = waits_for_it();
  if (!parent) return;
  parent->child_error = error;
  // A running parent is still inside StartChild(), which lets it continue by itself.
  if (!parent->running) Resume(parent_id);
}

void RoutineScheduler::Destroy(int id) {
  // Taken out of the table before the frame goes, so destructors that call Stop() on this id find
  // nothing and can't destroy it twice.
  auto node = entries_.extract(id);
  if (node.empty()) return;
  // Destroying the frame runs the routine's destructors, which may start or stop other routines.
  node.mapped().handle.destroy();
}

void RoutineScheduler::LogError(const Entry& e, std::exception_ptr error) {
  Log::Exception(ExceptionText(error), e.label.empty() ? "in a routine" : fmt::format("in routine {}", e.label));
}

}  // namespace engine
