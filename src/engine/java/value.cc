/*
 * Holds one Java value as a type tag, a null flag and the field that fits the type, and converts
 * it to JNI descriptors and to and from JSON. Strings and numbers are stored in the Value itself,
 * while String[] and objects sit behind shared pointers, so copies refer to the same array or
 * object. Factories, copies and the destructor keep a process-wide atomic count of handles through
 * Acquire and Release. Plain gives the bare JSON value, Typed adds the type, and FromJson builds a
 * Value of a requested type.
 */
#include "engine/java/value.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine::java {
namespace detail {
namespace {
std::atomic<int> open_handles{0};
}  // namespace
void CountHandle(int delta) {
  open_handles += delta;
}
int OpenHandleCount() {
  return open_handles.load();
}
}  // namespace detail

namespace {

// "java.lang.Object" becomes "Ljava/lang/Object;".
std::string ClassDescriptor(std::string_view class_name) {
  std::string out = "L";
  for (char c : class_name) out += c == '.' ? '/' : c;
  return out + ";";
}

// Static, so that strings() can return a reference that outlives the call.
const std::vector<std::string>& NoStrings() {
  static const std::vector<std::string> none;
  return none;
}

}  // namespace

std::string_view TypeName(Type type) {
  switch (type) {
    case Type::Void:
      return "void";
    case Type::Boolean:
      return "boolean";
    case Type::Int:
      return "int";
    case Type::Long:
      return "long";
    case Type::Float:
      return "float";
    case Type::String:
      return "String";
    case Type::StringArray:
      return "String[]";
    case Type::Object:
      return "Object";
  }
  return "?";
}

Value Value::Null(Type type) {
  Value v;
  v.type_ = type;
  v.null_ = true;
  return v;
}
Value Value::Boolean(bool b) {
  Value v;
  v.type_ = Type::Boolean;
  v.b_ = b;
  return v;
}
Value Value::Int(int32_t i) {
  Value v;
  v.type_ = Type::Int;
  // Int shares l_ with Long, which lets Plain read both the same way.
  v.l_ = i;
  return v;
}
Value Value::Long(int64_t l) {
  Value v;
  v.type_ = Type::Long;
  v.l_ = l;
  return v;
}
Value Value::Float(float f) {
  Value v;
  v.type_ = Type::Float;
  v.f_ = f;
  return v;
}
Value Value::String(std::string s) {
  Value v;
  v.type_ = Type::String;
  v.s_ = std::move(s);
  return v;
}
Value Value::StringArray(std::vector<std::string> items) {
  Value v;
  v.type_ = Type::StringArray;
  v.items_ = std::make_shared<std::vector<std::string>>(std::move(items));
  // The default-constructed Value had nothing to count, so the new reference is counted here by
  // hand; the copy constructor does the same for copies.
  v.Acquire();
  return v;
}
Value Value::Object(std::shared_ptr<ObjectData> object) {
  // A non-null Object therefore has a pointer, which Typed and Plain rely on when they dereference
  // object_ without a test.
  if (!object) return Null(Type::Object);
  Value v;
  v.type_ = Type::Object;
  v.object_ = std::move(object);
  v.Acquire();
  return v;
}

Value::Value(const Value& other)
    : type_(other.type_),
      null_(other.null_),
      b_(other.b_),
      l_(other.l_),
      f_(other.f_),
      s_(other.s_),
      items_(other.items_),
      object_(other.object_) {
  Acquire();
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      null_(other.null_),
      b_(other.b_),
      l_(other.l_),
      f_(other.f_),
      s_(std::move(other.s_)),
      items_(std::move(other.items_)),
      object_(std::move(other.object_)) {
  other.type_ = Type::Void;  // the moved-from value holds no reference
  other.null_ = false;
}

// The parameter is already a copy or a moved value with its own count, so only the old reference
// is released and nothing is acquired; self-assignment works for the same reason. Release must run
// before the fields change, and other becomes Void so that its destructor does not release what
// was taken over.
Value& Value::operator=(Value other) noexcept {
  Release();
  type_ = other.type_;
  null_ = other.null_;
  b_ = other.b_;
  l_ = other.l_;
  f_ = other.f_;
  s_ = std::move(other.s_);
  items_ = std::move(other.items_);
  object_ = std::move(other.object_);
  other.type_ = Type::Void;
  other.null_ = false;
  return *this;
}

Value::~Value() {
  Release();
}

void Value::Acquire() {
  if (Counted()) detail::CountHandle(1);
}
void Value::Release() {
  if (Counted()) detail::CountHandle(-1);
}

// Gives an empty list for a null array and for a value of another type.
const std::vector<std::string>& Value::strings() const {
  return items_ ? *items_ : NoStrings();
}

// Changes are seen by every Value that shares the array. A null String[] throws too, since it has
// no items.
std::vector<std::string>& Value::mutable_strings() {
  if (!items_) throw std::logic_error("java: not a String[]");
  return *items_;
}

// Strings and arrays go by type, so a null String still names its class, while a null Object gives
// an empty string.
std::string Value::class_name() const {
  if (type_ == Type::String) return "java.lang.String";
  if (type_ == Type::StringArray) return "java.lang.String[]";
  if (object_) return object_->class_name;
  return {};
}

std::string Value::Descriptor() const {
  switch (type_) {
    case Type::Void:
      return "V";
    case Type::Boolean:
      return "Z";
    case Type::Int:
      return "I";
    case Type::Long:
      return "J";
    case Type::Float:
      return "F";
    case Type::String:
      return "Ljava/lang/String;";
    case Type::StringArray:
      return "[Ljava/lang/String;";
    case Type::Object:
      // A null object has no class of its own and is described as "Ljava/lang/Object;".
      return ClassDescriptor(object_ ? object_->class_name : "java.lang.Object");
  }
  return "?";
}

nlohmann::ordered_json Value::Typed() const {
  nlohmann::ordered_json out;
  // Tested first because the object branch dereferences object_, which is empty for a null.
  if (null_) {
    out["type"] = "null";
    return out;
  }
  if (type_ == Type::Object) {
    out["type"] = "object";
    out["class"] = object_->class_name;
    out["id"] = object_->id;
    if (!object_->describes.empty()) out["describes"] = object_->describes;
    return out;
  }
  out["type"] = std::string(TypeName(type_));
  if (type_ != Type::Void) out["value"] = Plain();
  return out;
}

nlohmann::json Value::Plain() const {
  if (null_ || type_ == Type::Void) return nullptr;
  switch (type_) {
    case Type::Boolean:
      return b_;
    case Type::Int:
    case Type::Long:
      return l_;
    case Type::Float:
      // Widening shows what the float really holds: 0.5f gives 0.5, but 0.1f gives about
      // 0.10000000149.
      return static_cast<double>(f_);
    case Type::String:
      return s_;
    case Type::StringArray:
      return strings();
    case Type::Object:
      return object_->describes.empty() ? object_->class_name : object_->describes;
    default:
      return nullptr;
  }
}

// JSON of an unfitting type throws std::invalid_argument. Null is accepted for the reference types
// and Void but not for primitives, and Void ignores whatever JSON it is given.
Value Value::FromJson(Type type, const nlohmann::json& json) {
  auto bad = [&]() -> std::invalid_argument {
    return std::invalid_argument("a " + std::string(TypeName(type)) + " cannot be " + json.dump());
  };
  if (json.is_null()) {
    if (type == Type::String || type == Type::StringArray || type == Type::Object || type == Type::Void)
      return type == Type::Void ? Value() : Null(type);
    throw bad();
  }
  switch (type) {
    case Type::Void:
      return Value();
    case Type::Boolean:
      if (!json.is_boolean()) throw bad();
      return Boolean(json.get<bool>());
    case Type::Int:
      // The round trip through int32_t finds values out of range: 3000000000 would turn into
      // -1294967296, which differs, so it is refused.
      if (!json.is_number_integer() || json.get<int64_t>() != static_cast<int32_t>(json.get<int64_t>()))
        throw bad();
      return Int(static_cast<int32_t>(json.get<int64_t>()));
    case Type::Long:
      if (!json.is_number_integer()) throw bad();
      return Long(json.get<int64_t>());
    case Type::Float:
      // Integers are accepted as well, so 3 becomes 3.0f.
      if (!json.is_number()) throw bad();
      return Float(json.get<float>());
    case Type::String:
      if (!json.is_string()) throw bad();
      return String(json.get<std::string>());
    case Type::StringArray: {
      if (!json.is_array()) throw bad();
      std::vector<std::string> items;
      for (const auto& item : json) {
        // One element that is not a text, null included, refuses the whole array.
        if (!item.is_string()) throw bad();
        items.push_back(item.get<std::string>());
      }
      return StringArray(std::move(items));
    }
    case Type::Object:
      // Only a null can become an Object, and that case has returned above.
      throw bad();
  }
  throw bad();
}

}  // namespace engine::java
