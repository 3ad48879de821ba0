/*
 * Keeps table, key and arguments in one shared heap object and registers listeners with
 * Localization under that object's address. A setter changes the object in place and then
 * refreshes whatever carries that address as its tag; each listener resolves its text afresh from
 * the same object. The address must stay the same for the life of the string, so assignment writes
 * into the object and leaves the pointer alone.
 */
#include "platform/services/localization/LocalizedString.hpp"

#include <utility>

#include "platform/services/localization/Localization.hpp"

namespace engine {

LocalizedString::Subscription& LocalizedString::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The subscription held so far ends first; otherwise its listener would stay registered with
    // no id left to remove it by.
    Reset();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void LocalizedString::Subscription::Reset() {
  if (id_ != 0) Localization::RemoveTextListener(id_);
  id_ = 0;
}

LocalizedString::LocalizedString() : reference_(std::make_shared<Reference>()) {}

LocalizedString::LocalizedString(std::string table, std::string key)
    : reference_(std::make_shared<Reference>(Reference{std::move(table), std::move(key), {}})) {}

LocalizedString::LocalizedString(const LocalizedString& other)
    : reference_(std::make_shared<Reference>(*other.reference_)) {}

LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
  if (this == &other) return *this;
  const Reference& from = *other.reference_;
  Reference& to = *reference_;
  if (to.table == from.table && to.key == from.key && to.arguments == from.arguments) return *this;
  to = from;
  RefreshString();
  return *this;
}

void LocalizedString::SetReference(std::string table, std::string key) {
  Reference& to = *reference_;
  if (to.table == table && to.key == key) return;
  to.table = std::move(table);
  to.key = std::move(key);
  RefreshString();
}

void LocalizedString::SetArguments(std::vector<std::string> arguments) {
  if (reference_->arguments == arguments) return;
  reference_->arguments = std::move(arguments);
  RefreshString();
}

std::string LocalizedString::Resolve(const Reference& reference) {
  if (reference.table.empty() || reference.key.empty()) return {};
  return Localization::GetStringWithArguments(reference.table, reference.key, reference.arguments);
}

std::string LocalizedString::GetLocalizedString() const { return Resolve(*reference_); }

LocalizedString::Subscription LocalizedString::SubscribeStringChanged(Handler handler) const {
  return Subscribe(std::move(handler), {}, false);
}

LocalizedString::Subscription LocalizedString::SubscribeStringChanged(const Object& owner, Handler handler) const {
  return Subscribe(std::move(handler), owner.LifeToken(), true);
}

// `hasOwner` tells "no owner given" from "owner already destroyed", since an empty weak_ptr also
// counts as expired.
LocalizedString::Subscription LocalizedString::Subscribe(Handler handler, std::weak_ptr<const void> owner,
                                                         bool hasOwner) const {
  if (!handler) return {};
  // The listener co-owns the reference, so it can resolve even after the string is gone, and the
  // tag address cannot be reused while the listener exists.
  auto refresh = [reference = std::shared_ptr<const Reference>(reference_), handler = std::move(handler)] {
    handler(Resolve(*reference));
  };
  return Subscription(
      Localization::AddTextListener(std::move(refresh), reference_.get(), std::move(owner), hasOwner, true));
}

void LocalizedString::RefreshString() const { Localization::RefreshTagged(reference_.get()); }

}  // namespace engine
