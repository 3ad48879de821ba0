#pragma once
// Base of everything that lives in a scene, and the weak reference the game holds to it.
// A Ref reads null once its target is destroyed (by Destroy, by a scene unload, or by its owner going away),
// so "does the instance exist" is always a real check. Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Thrown when a null Ref is dereferenced; the engine catches it around every callback and logs it.
class NullReferenceException : public std::runtime_error {
 public:
  explicit NullReferenceException(const std::string& what) : std::runtime_error(what) {}
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t GetInstanceID() const { return id_; }
  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<const void> life_;
  std::uint64_t id_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor)
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const {
    T* p = get();
    if (!p) throw NullReferenceException("dereferenced a reference to an object that does not exist");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
