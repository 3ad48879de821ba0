#pragma once
// A parsed XML document to walk: elements, their names, attributes and text, all as text (readers parse the
// values themselves). Parsing never fetches anything: no external entity, no DTD is loaded, and entity
// references other than the five predefined ones and character references stay as they are written.
// An element keeps its document alive, so it may be kept after the document object is gone.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlElement {
 public:
  XmlElement() = default;

  // False for the element of a failed look-up; every read on it gives nothing.
  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  std::string name() const;
  // The attribute's text, or nullopt when the element has no such attribute.
  std::optional<std::string> Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;
  // The concatenated text of the element's direct text and CDATA children.
  std::string text() const;
  // The first child element with this name; an invalid element when there is none.
  XmlElement Child(std::string_view name) const;
  std::vector<XmlElement> Children() const;

 private:
  friend class XmlDocument;
  struct Holder;
  XmlElement(std::shared_ptr<const Holder> doc, const void* node) : doc_(std::move(doc)), node_(node) {}
  std::shared_ptr<const Holder> doc_;
  const void* node_ = nullptr;
};

class XmlDocument {
 public:
  // Parses the whole text; on failure ok() is false and error() says what and where.
  static XmlDocument Parse(std::string_view text);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The document's root element; invalid when parsing failed.
  XmlElement Root() const;
  // The root element when it has this name, else an invalid element.
  XmlElement Element(std::string_view name) const;

 private:
  std::shared_ptr<const XmlElement::Holder> doc_;
  std::string error_;
};

}  // namespace engine
