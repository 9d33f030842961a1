#pragma once
// Managed state of the application, keyed by type. The first value registered for a type stays for
// the whole run; later registrations are dropped.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace corvantis::shell {

class StateRegistry {
 public:
  // Returns false (and destroys `value`) when a value of this type is already registered.
  template <class T>
  bool manage(T&& value) {
    using V = std::remove_cvref_t<T>;
    auto holder = std::make_shared<V>(std::forward<T>(value));
    std::lock_guard lock(mutex_);
    return values_.try_emplace(std::type_index(typeid(V)), std::move(holder)).second;
  }

  // Registered values are never removed, so the pointer stays valid for the registry's lifetime.
  template <class T>
  T* get() const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(std::type_index(typeid(T)));
    return found == values_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace corvantis::shell
