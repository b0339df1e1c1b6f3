// UiThread: the simulated Android UI thread, one real thread that runs posted tasks in order. Each
// task runs with the journal tag "ui" and the frame in which it was posted. A task that throws is
// logged as an exception entry and the thread goes on.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::java {

class UiThread {
 public:
  UiThread() = default;
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Starts the thread on first use.
  void Post(int frame, std::function<void()> task);
  // Returns once every task posted so far has run.
  void WaitIdle();

 private:
  void Run();

  std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<int, std::function<void()>>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine::java
