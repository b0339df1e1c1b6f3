// Object: the base of everything the engine hands out by identity (scene objects, components,
// textures, audio clips, data assets). Each has an instance id that is never reused and a name.
//
// Handle<T> is a weak reference: it reads as dead (get() == nullptr) once the object is destroyed,
// however the object was owned. Objects and handles belong to the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// Declares a class's registered type name: `ENGINE_OBJECT_TYPE("Transform")`.
#define ENGINE_OBJECT_TYPE(Name)                      \
  static constexpr std::string_view kTypeName = Name; \
  std::string_view type_name() const override {       \
    return kTypeName;                                 \
  }

namespace engine {

class Object;

namespace detail {
struct Anchor {
  Object* target;
  int instance_id;
};
}  // namespace detail

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int instance_id() const { return anchor_->instance_id; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // The registered type name ("GameObject", "Transform", "Texture2D", a component's registered name).
  virtual std::string_view type_name() const = 0;

  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 protected:
  // Makes every handle read dead now, before the object's memory goes.
  void Detach() { anchor_->target = nullptr; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  std::string name_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) : anchor_(object ? object->anchor() : nullptr) {}
  template <class U>
  Handle(const Handle<U>& other) : anchor_(other.anchor()) {
    static_assert(std::is_base_of_v<T, U>);
  }

  T* get() const { return anchor_ ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  // The id of the object the handle was made from, also after it died; 0 for an empty handle.
  int instance_id() const { return anchor_ ? anchor_->instance_id : 0; }
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.instance_id() == b.instance_id(); }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

// Casts a handle down; empty when the object is dead or not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  return Handle<U>(dynamic_cast<U*>(h.get()));
}

}  // namespace engine
