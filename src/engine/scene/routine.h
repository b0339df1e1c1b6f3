// Routines: C++20 coroutines resumed by the frame loop.
//
//   Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await WaitForSeconds(0.5); }
//   }
//   component->StartCoroutine(Blink(light));
//
// Starting a routine runs it at once up to its first wait. Waits: NextFrame (resumed in the next
// frame's routine phase), WaitForSeconds (scaled game time), WaitForSecondsRealtime, WaitForEndOfFrame,
// WaitUntil / WaitWhile (a condition checked once per frame), and `co_await child()` which starts the
// child on the same host and resumes when it ends (an exception that escapes the child is rethrown in
// the parent). An exception that escapes a routine's top level ends it and is logged as an exception
// entry. Routines die with their host component; stopping a routine does not stop a child it awaits.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/exception_text.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class RoutineScheduler;
struct FrameTime;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    int id = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = CaughtException(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked at once, then once per frame in the routine phase until the condition holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

struct Routine::ChildAwaiter {
  Routine child;
  Routine::Handle parent;
  bool await_ready() const noexcept { return !child; }
  bool await_suspend(Routine::Handle h);
  void await_resume();
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` at once up to its first wait. `host` may be null for engine-owned routines.
  RoutineHandle Start(Routine routine, const Component* host, std::string label = {});
  void Stop(RoutineHandle handle);
  void StopAll(const Component* host);
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  size_t running_count() const { return entries_.size(); }

  // Frame phases: frame waits, then second waits (scaled and real), then conditions.
  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();

  // Used by the awaitables.
  void SuspendForFrame(int id);
  void SuspendUntilTime(int id, double seconds, bool realtime);
  void SuspendForEndOfFrame(int id);
  void SuspendUntil(int id, std::function<bool()> condition);
  // Starts `child` for the routine `parent_id`; false when the child ended at once.
  bool StartChild(int parent_id, Routine child);
  std::exception_ptr TakeChildError(int parent_id);

 private:
  enum class WaitKind { None, Frame, Time, Realtime, EndOfFrame, Condition, Child };
  struct Entry {
    Routine::Handle handle;
    int host_id = 0;
    std::string label;
    int parent = 0;
    int child = 0;
    WaitKind wait = WaitKind::None;
    int wait_serial = 0;
    double deadline = 0;
    std::function<bool()> condition;
    std::exception_ptr child_error;
    bool running = false;
    bool stop_requested = false;
  };
  struct Waiter {
    int id;
    int serial;
    int frame;
  };

  RoutineHandle Adopt(Routine routine, int host_id, int parent, std::string label);
  Entry* Suspend(int id, WaitKind kind, std::vector<Waiter>* list);
  Entry* Waiting(const Waiter& w, WaitKind kind);
  void Resume(int id);
  void Finish(int id);
  void Destroy(int id);
  void LogError(const Entry& e, std::exception_ptr error);

  const FrameTime& time_;
  std::unordered_map<int, Entry> entries_;
  int next_id_ = 1;
  std::vector<Waiter> frame_waiters_;
  std::vector<Waiter> time_waiters_;
  std::vector<Waiter> end_of_frame_waiters_;
  std::vector<Waiter> condition_waiters_;
};

}  // namespace engine
