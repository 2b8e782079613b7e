#pragma once
// Weak, checked references between engine objects. Every GameObject and
// Component carries a shared liveness token; a Ref<T> keeps the token and
// reads as null once its target has been freed (at the end of the frame in
// which it was destroyed). Keep Refs, never raw pointers, across frames.
#include <memory>
#include <type_traits>

namespace engine {

class World;

// Logs the first use through a null Ref of the run; asserts in test builds.
void ReportNullRefUse();

struct Liveness {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<Liveness>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<Liveness>& LifeToken() const { return life_; }

 private:
  // The world frees the object: every Ref to it now reads null.
  friend class World;
  void MarkDead() { life_->alive = false; }

  std::shared_ptr<Liveness> life_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  // Reaching through a null Ref is a fault of the caller: it is logged (once
  // a run) and stops test builds; check with `if (ref)` first.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* Checked() const {
    T* target = Get();
    if (!target) ReportNullRefUse();
    return target;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

template <typename T>
Ref<T> MakeRef(T* target) { return Ref<T>(target); }

}  // namespace engine
