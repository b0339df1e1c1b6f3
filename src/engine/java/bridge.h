// Bridge: the host's road to the app's Java side, simulated. No JVM runs: the declared classes
// (declarations.h) answer with the fixture's rules or their default answers (answers.h), and every
// call, its typed arguments and its result or throw go to the journal.
//
//   java::ClassHandle ctr = java::Bridge::Get().FindClass("com.nimbrel.tovenkit.TovenkitCtr");
//   java::Bridge::Get().CallStatic(ctr, "sendEmail", java::Type::Void, {to, cc, bcc, subject, body, path});
//
// Class handles are counted RAII handles (OpenHandles counts them with the object references). An
// unknown class throws java.lang.ClassNotFoundException; a call that fits no declared member throws
// java.lang.NoSuchMethodError naming the signature tried; a Java throw is a java::Exception. Off
// Android (Application::platform() is Desktop) every use throws and nothing is journaled.
//
// Messages of the Java side to scene objects (Send) go through World::PostMessage in send order and
// arrive at the start of the next frame, or `frames` frames on; one to a missing object is dropped
// with the engine's error line. Runnables (RunOnUiThread) run on the simulated UI thread; what they
// send is held until the start of the next frame, when the frame waits for the UI thread to be idle
// and passes it on, so that a run under the virtual clock is frame-exact. Thread-safe.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/declarations.h"
#include "engine/java/exception.h"
#include "engine/java/fixture.h"
#include "engine/java/ui_thread.h"
#include "engine/java/value.h"

namespace engine::java {

class ClassHandle {
 public:
  ClassHandle(ClassHandle&& other) noexcept;
  ClassHandle& operator=(ClassHandle&& other) noexcept;
  ClassHandle(const ClassHandle&) = delete;
  ClassHandle& operator=(const ClassHandle&) = delete;
  ~ClassHandle();

  const std::string& name() const { return name_; }
  // The java.lang.Class object of the class, for reflection arguments.
  Value ClassObject() const;

 private:
  friend class Bridge;
  explicit ClassHandle(std::string name);
  std::string name_;
  bool open_ = false;
};

class Bridge {
 public:
  static Bridge& Get();

  ClassHandle FindClass(std::string_view name);
  // `result` is the type the caller reads, Type::Void for a void call.
  Value CallStatic(const ClassHandle& cls, std::string_view method, Type result,
                   std::vector<Value> args = {});
  Value Call(const Value& object, std::string_view method, Type result, std::vector<Value> args = {});
  Value New(const ClassHandle& cls, std::vector<Value> args = {});
  Value GetStaticField(const ClassHandle& cls, std::string_view field, Type type);
  // object.runOnUiThread(runnable): the runnable runs on the UI thread later; journaled as "ui".
  void RunOnUiThread(const Value& object, std::function<void()> runnable);

  // A message of the Java side to the scene object `object` (journaled as "send").
  void Send(SendSpec send);

  // Open class handles and object references.
  int OpenHandles() const;
  // Waits until the UI thread has run everything posted so far; its journal entries are then written.
  void WaitUiIdle();

  // The answers' own objects.
  std::shared_ptr<ObjectData> NewObject(std::string class_name);
  std::shared_ptr<ObjectData> Singleton(const std::string& class_name);

  // Tests: waits for the UI thread, drops held messages and the answers' objects.
  void Reset();

 private:
  Bridge() = default;
  Value Invoke(const std::string& class_name, MemberKind kind, std::string_view name, const Value* self,
               std::vector<Value> args, Type result);
  void RequireAndroid() const;
  void Deliver(SendSpec send);
  void FlushUiOutbox();

  UiThread ui_;
  mutable std::mutex mu_;
  std::vector<SendSpec> ui_outbox_;
  std::vector<std::pair<std::string, std::shared_ptr<ObjectData>>> singletons_;
  int next_id_ = 0;
};

}  // namespace engine::java
