#pragma once
// A reference to one entry of a string table (table + key, optional "{0}" arguments) that widgets can follow:
// a subscriber gets the current text at once (or when the service initialises) and again after every change
// of locale. Copies are independent references; assigning to a string keeps its subscribers and refreshes
// them with the new text. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.hpp"

namespace engine {

class LocalizedString {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // Ends the subscription when destroyed or reset. Move-only.
  class Subscription {
   public:
    Subscription() = default;
    explicit Subscription(std::uint64_t id) : id_(id) {}
    Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset();
    bool active() const { return id_ != 0; }

   private:
    std::uint64_t id_ = 0;
  };

  LocalizedString();
  LocalizedString(std::string table, std::string key);
  LocalizedString(const LocalizedString& other);
  LocalizedString& operator=(const LocalizedString& other);
  ~LocalizedString() = default;

  const std::string& table() const { return reference_->table; }
  const std::string& key() const { return reference_->key; }
  const std::vector<std::string>& arguments() const { return reference_->arguments; }
  bool IsEmpty() const { return reference_->table.empty() || reference_->key.empty(); }

  // Both refresh the subscribers when the value changes.
  void SetReference(std::string table, std::string key);
  void SetArguments(std::vector<std::string> arguments);

  // The text in the selected locale; empty for an empty reference.
  std::string GetLocalizedString() const;

  // `handler` runs at once with the current text when the service has initialised (else when it does), and
  // after every change of locale, reload or reference, until the subscription ends.
  [[nodiscard]] Subscription SubscribeStringChanged(Handler handler) const;
  // Same, and stops for good once `owner` is destroyed, even if the subscription object outlives it.
  [[nodiscard]] Subscription SubscribeStringChanged(const Object& owner, Handler handler) const;

  // Delivers the current text to this string's subscribers again.
  void RefreshString() const;

 private:
  struct Reference {
    std::string table;
    std::string key;
    std::vector<std::string> arguments;
  };
  static std::string Resolve(const Reference& reference);
  Subscription Subscribe(Handler handler, std::weak_ptr<const void> owner, bool hasOwner) const;

  // Shared with the subscriptions so they follow later changes of the reference.
  std::shared_ptr<Reference> reference_;
};

}  // namespace engine
