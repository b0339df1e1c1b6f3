// Java values as they cross the bridge: void, null, boolean, int, long, float, String, String[] and
// object references. A String[] is shared storage, so that java.lang.reflect.Array.set on a value
// changes every copy, as it would the one Java array.
//
// Every copy of an object reference (and of a String[]) counts as one open local reference of the
// bridge until it goes (Bridge::OpenHandles), so that a leaked handle shows.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

enum class Type { Void, Boolean, Int, Long, Float, String, StringArray, Object };

// "void", "boolean", "int", "long", "float", "String", "String[]", "Object".
std::string_view TypeName(Type type);

// A Java object: its class and an identity. Class objects (java.lang.Class) name the class they stand for.
struct ObjectData {
  std::string class_name;
  int id = 0;
  std::string describes;  // for java.lang.Class objects
};

class Value {
 public:
  Value() = default;  // void
  static Value Null(Type type = Type::Object);
  static Value Boolean(bool v);
  static Value Int(int32_t v);
  static Value Long(int64_t v);
  static Value Float(float v);
  static Value String(std::string v);
  static Value StringArray(std::vector<std::string> items);
  static Value Object(std::shared_ptr<ObjectData> object);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(Value other) noexcept;
  ~Value();

  Type type() const { return type_; }
  bool is_void() const { return type_ == Type::Void; }
  bool is_null() const { return null_; }

  bool boolean() const { return b_; }
  int32_t int_value() const { return static_cast<int32_t>(l_); }
  int64_t long_value() const { return l_; }
  float float_value() const { return f_; }
  // The text of a String; "" for null.
  const std::string& string() const { return s_; }
  // The elements of a String[]; null gives an empty list.
  const std::vector<std::string>& strings() const;
  std::vector<std::string>& mutable_strings();
  const std::shared_ptr<ObjectData>& object() const { return object_; }
  // The class of an object value, "java.lang.String" for strings, "" otherwise.
  std::string class_name() const;

  // The JNI descriptor: "V", "Z", "I", "J", "F", "Ljava/lang/String;", "[Ljava/lang/String;" or the
  // object's class as "Lcom/x/Y;".
  std::string Descriptor() const;
  // {"type":"String","value":"x"}; objects {"type":"object","class":...,"id":n}; null {"type":"null"}.
  nlohmann::ordered_json Typed() const;
  // The plain JSON form (strings, numbers, booleans, lists, null; objects as their class name).
  nlohmann::json Plain() const;

  // A value of `type` from a plain JSON value (a fixture's "return"); throws std::invalid_argument
  // when the JSON does not fit the type.
  static Value FromJson(Type type, const nlohmann::json& json);

 private:
  void Acquire();
  void Release();
  bool Counted() const { return !null_ && (type_ == Type::Object || type_ == Type::StringArray); }

  Type type_ = Type::Void;
  bool null_ = false;
  bool b_ = false;
  int64_t l_ = 0;
  float f_ = 0;
  std::string s_;
  std::shared_ptr<std::vector<std::string>> items_;
  std::shared_ptr<ObjectData> object_;
};

// The bridge's count of open class handles and object references.
namespace detail {
void CountHandle(int delta);
int OpenHandleCount();
}  // namespace detail

}  // namespace engine::java
