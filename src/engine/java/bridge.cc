/*
 * Runs simulated Java calls and passes the Java side's messages to the scene. Calls meet in
 * Invoke, which finds the declared member, takes its answer from a fixture rule, else from the
 * default answers, else from the type's zero, and journals the result or throw. Messages sent
 * meanwhile wait in HoldSends, so they follow their call in the journal. Send then delivers
 * through the current World or, on the UI thread, queues in ui_outbox_ until the frame callback
 * posted by RunOnUiThread flushes it. mu_ guards the outbox, the object ids and the singletons;
 * the held list is per thread.
 */
#include "engine/java/bridge.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/java/answers.h"
#include "engine/java/declarations.h"
#include "engine/java/journal.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"

namespace engine::java {
namespace {

const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Static:
      return "static";
    case MemberKind::Instance:
      return "call";
    case MemberKind::Constructor:
      return "new";
    case MemberKind::StaticField:
      return "field";
  }
  return "?";
}

const char* NoMember(MemberKind kind) {
  switch (kind) {
    case MemberKind::Static:
      return "no static method";
    case MemberKind::Instance:
      return "no method";
    case MemberKind::Constructor:
      return "no constructor";
    case MemberKind::StaticField:
      return "no static field";
  }
  return "no member";
}

// Arguments in the typed form the journal keeps. Non-null strings take the TypedText route, as
// results and message texts do, so the same text is written alike wherever it appears.
nlohmann::ordered_json TypedArgs(const std::vector<Value>& args) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& a : args)
    out.push_back(a.type() == Type::String && !a.is_null() ? TypedText(a.string()) : a.Typed());
  return out;
}

// Arguments as plain JSON, the form in which fixture rules are matched.
nlohmann::json PlainArgs(const std::vector<Value>& args) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& a : args) out.push_back(a.Plain());
  return out;
}

// Messages sent while a call is answered go out after the call is journaled.
thread_local std::vector<SendSpec>* held_sends = nullptr;

// While one is alive, Send on this thread appends to its list. The previous list is remembered, so
// a call made from inside an answer hands its messages to the enclosing call. If an exception
// leaves before Take, the destructor restores the outer list and the held messages are dropped.
class HoldSends {
 public:
  HoldSends() : outer_(held_sends) { held_sends = &sends_; }
  ~HoldSends() { held_sends = outer_; }
  // Stops holding; gives what was held.
  std::vector<SendSpec> Take() {
    // Holding must end before the messages are sent on, or Send would put them straight back into
    // a held list of this call.
    held_sends = outer_;
    return std::move(sends_);
  }

 private:
  std::vector<SendSpec>* outer_;
  std::vector<SendSpec> sends_;
};

Value Zero(Type type) {
  switch (type) {
    case Type::Void:
      return Value();
    case Type::Boolean:
      return Value::Boolean(false);
    case Type::Int:
      return Value::Int(0);
    case Type::Long:
      return Value::Long(0);
    case Type::Float:
      return Value::Float(0);
    default:
      return Value::Null(type);
  }
}

}  // namespace

ClassHandle::ClassHandle(std::string name) : name_(std::move(name)), open_(true) {
  detail::CountHandle(1);
}
ClassHandle::ClassHandle(ClassHandle&& other) noexcept : name_(std::move(other.name_)), open_(other.open_) {
  // The source gives up its count, so the pair still counts as one open handle and its destructor
  // does not count down again.
  other.open_ = false;
}
ClassHandle& ClassHandle::operator=(ClassHandle&& other) noexcept {
  // The handle held so far is released first; the count of the incoming one moves over with open_.
  if (open_) detail::CountHandle(-1);
  name_ = std::move(other.name_);
  open_ = std::exchange(other.open_, false);
  return *this;
}
ClassHandle::~ClassHandle() {
  if (open_) detail::CountHandle(-1);
}

Value ClassHandle::ClassObject() const {
  auto object = std::make_shared<ObjectData>();
  object->class_name = classes::kClass;
  // class_name says the object is a java.lang.Class, and `describes` says which class it stands
  // for; NewArray reads the latter to check the element type.
  object->describes = name_;
  return Value::Object(std::move(object));
}

Bridge& Bridge::Get() {
  static Bridge bridge;
  return bridge;
}

void Bridge::RequireAndroid() const {
  if (!Application::isAndroid())
    throw Exception("java.lang.UnsupportedOperationException", "no Java side on this platform");
}

ClassHandle Bridge::FindClass(std::string_view name) {
  RequireAndroid();
  if (!IsDeclaredClass(name)) {
    Exception e("java.lang.ClassNotFoundException", std::string(name));
    // A failed lookup is journaled here because it does not reach Invoke; a successful one leaves
    // no entry.
    Journal::Global().Add(
        {"static", std::string(name), "<class>", nlohmann::ordered_json::array(), std::nullopt, e.what()});
    throw e;
  }
  return ClassHandle(std::string(name));
}

Value Bridge::CallStatic(const ClassHandle& cls, std::string_view method, Type result,
                         std::vector<Value> args) {
  return Invoke(cls.name(), MemberKind::Static, method, nullptr, std::move(args), result);
}

Value Bridge::Call(const Value& object, std::string_view method, Type result, std::vector<Value> args) {
  // Needed ahead of Invoke's own check, because the null branch below writes to the journal and
  // off Android nothing may be journaled.
  RequireAndroid();
  if (object.is_null() || !object.object()) {
    Exception e("java.lang.NullPointerException", fmt::format("call of {} on a null object", method));
    Journal::Global().Add({"call", "null", std::string(method), TypedArgs(args), std::nullopt, e.what()});
    throw e;
  }
  // The member is looked up on the object's own class, not on the class whose method or field
  // returned it.
  return Invoke(object.object()->class_name, MemberKind::Instance, method, &object, std::move(args), result);
}

Value Bridge::New(const ClassHandle& cls, std::vector<Value> args) {
  return Invoke(cls.name(), MemberKind::Constructor, "<init>", nullptr, std::move(args), Type::Object);
}

Value Bridge::GetStaticField(const ClassHandle& cls, std::string_view field, Type type) {
  return Invoke(cls.name(), MemberKind::StaticField, field, nullptr, {}, type);
}

Value Bridge::Invoke(const std::string& class_name, MemberKind kind, std::string_view name, const Value* self,
                     std::vector<Value> args, Type result) {
  RequireAndroid();
  JournalEntry entry{KindName(kind), class_name, std::string(name), TypedArgs(args)};
  // Journals the throw and hands the exception back for the caller to throw. It moves the entry
  // away, so each path may use it once and must not touch the entry afterwards.
  auto fail = [&](Exception e) -> Exception {
    entry.threw = e.what();
    Journal::Global().Add(std::move(entry));
    return e;
  };
  // Java descriptors give constructors a V result, so the lookup asks for Void, while the value
  // produced further down is an Object.
  const MemberDecl* member =
      FindMember(class_name, kind, name, args, kind == MemberKind::Constructor ? Type::Void : result);
  if (!member) {
    std::string tried =
        kind == MemberKind::StaticField   ? std::string(name) + ":" + Value::Null(result).Descriptor()
        : kind == MemberKind::Constructor ? std::string(name) + CallDescriptor(args, Type::Void)
                                          : std::string(name) + CallDescriptor(args, result);
    throw fail(Exception("java.lang.NoSuchMethodError",
                         fmt::format("{} \"{}.{}\"", NoMember(kind), class_name, tried)));
  }
  const Type declared = kind == MemberKind::Constructor ? Type::Object : ResultType(member->descriptor);
  Fixture& fixture = Fixture::Global();
  Value value;
  HoldSends held;
  auto send_held = [&] {
    for (auto& send : held.Take()) Send(std::move(send));
  };
  if (auto rule = fixture.Match(class_name, name, PlainArgs(args))) {
    // These are held too, and go out after the journal entry whether the rule answers or throws.
    for (auto& send : rule->sends) Send(std::move(send));
    if (rule->throw_text) {
      Exception e = fail(Exception::FromText(*rule->throw_text));
      send_held();
      throw e;
    }
    try {
      // The rule's JSON is read as the declared type, not the type asked for. A value that does
      // not convert is logged and answered with zero, so a bad rule does not stop the app.
      value = rule->result ? Value::FromJson(declared, *rule->result) : Zero(declared);
    } catch (const std::invalid_argument& e) {
      Log::Error(fmt::format("java rule for {}.{}: {}", class_name, name, e.what()));
      value = Zero(declared);
    }
  } else if (Answer answer = FindAnswer(class_name, name)) {
    // The Call refers to this frame's locals, so an answer must not keep it after returning.
    java::Call call{class_name, name, args, self, *this, fixture};
    try {
      value = answer(call);
    } catch (const Exception& e) {
      Exception failed = fail(e);
      send_held();
      throw failed;
    }
  } else {
    value = Zero(declared);
  }
  entry.result = value.type() == Type::String && !value.is_null() ? TypedText(value.string()) : value.Typed();
  // The entry has to be written before the held messages leave, as Send journals each of them.
  Journal::Global().Add(std::move(entry));
  send_held();
  // A void call may match a member that returns something: the journal keeps the real result and
  // the caller gets an empty value.
  return result == Type::Void ? Value() : value;
}

void Bridge::RunOnUiThread(const Value& object, std::function<void()> runnable) {
  RequireAndroid();
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  args.push_back({{"type", "object"}, {"class", "java.lang.Runnable"}});
  JournalEntry entry{"ui", object.is_null() ? "null" : object.class_name(), "runOnUiThread", args};
  if (object.is_null() || !object.object()) {
    Exception e("java.lang.NullPointerException", "runOnUiThread on a null object");
    entry.threw = e.what();
    Journal::Global().Add(std::move(entry));
    throw e;
  }
  Journal::Global().Add(std::move(entry));
  World* world = World::Current();
  int frame = world ? world->frame_time().frame_count : 0;
  ui_.Post(frame, std::move(runnable));
  // At the callback's turn the frame blocks until the UI thread is idle, then delivers what its
  // runnables sent. Waiting first fixes the frame in which those messages leave, however fast the
  // thread ran.
  if (world)
    world->Post([this] {
      WaitUiIdle();
      FlushUiOutbox();
    });
}

void Bridge::Send(SendSpec send) {
  // Tested before journaling, so a held message is journaled once, when it is released.
  if (held_sends) {
    held_sends->push_back(std::move(send));
    return;
  }
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  args.push_back(TypedText(send.text));
  Journal::Global().Add({"send", send.object, send.method, args});
  // Messages from runnables are journaled now but delivered later, from the frame callback.
  if (std::string_view(detail::CurrentTag().thread) == "ui") {
    std::lock_guard lock(mu_);
    ui_outbox_.push_back(std::move(send));
    return;
  }
  Deliver(std::move(send));
}

void Bridge::Deliver(SendSpec send) {
  World* world = World::Current();
  if (!world) {
    Log::Error(fmt::format("Message {} to '{}': no engine world is running", send.method, send.object));
    return;
  }
  if (send.frames <= 1) {
    world->PostMessage(std::move(send.object), std::move(send.method), std::move(send.text));
    return;
  }
  // With frames = 3 the message is posted twice, counting down to 2 and then 1, and the last turn
  // hands it to PostMessage.
  --send.frames;
  world->Post([this, send = std::move(send)]() mutable { Deliver(std::move(send)); });
}

void Bridge::FlushUiOutbox() {
  std::vector<SendSpec> held;
  {
    std::lock_guard lock(mu_);
    // Taking the list under the lock and delivering outside it keeps mu_ free while World code
    // runs.
    held.swap(ui_outbox_);
  }
  for (auto& send : held) Deliver(std::move(send));
}

int Bridge::OpenHandles() const {
  return detail::OpenHandleCount();
}

void Bridge::WaitUiIdle() {
  ui_.WaitIdle();
  Journal::Global().FlushHeld();
}

std::shared_ptr<ObjectData> Bridge::NewObject(std::string class_name) {
  auto object = std::make_shared<ObjectData>();
  object->class_name = std::move(class_name);
  std::lock_guard lock(mu_);
  object->id = ++next_id_;
  return object;
}

std::shared_ptr<ObjectData> Bridge::Singleton(const std::string& class_name) {
  {
    // This lock ends before NewObject is called, because NewObject takes mu_ itself and a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(mu_);
    for (auto& [name, object] : singletons_)
      if (name == class_name) return object;
  }
  auto object = NewObject(class_name);
  std::lock_guard lock(mu_);
  singletons_.emplace_back(class_name, object);
  return object;
}

void Bridge::Reset() {
  // Waiting comes before locking: a runnable still at work may call Send, which needs mu_, and
  // would deadlock against a held lock. Ids are not restarted, so objects made after a reset get
  // new numbers.
  ui_.WaitIdle();
  std::lock_guard lock(mu_);
  ui_outbox_.clear();
  singletons_.clear();
}

}  // namespace engine::java
