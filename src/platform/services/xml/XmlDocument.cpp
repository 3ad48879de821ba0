/*
 * Parses XML text with pugixml and hands out light element handles that pair a node pointer with
 * the shared document. A missing element or failed parse gives an invalid handle, whose queries
 * return empty results, so lookups can be chained without a check after each step.
 */
#include "platform/services/xml/XmlDocument.hpp"

#include <fmt/format.h>

#include <pugixml.hpp>

namespace engine {

// The node pointers in the handles point into this document, so it must live as long as they are
// used.
struct XmlElement::Holder {
  pugi::xml_document doc;
};

namespace {

// The defaults without the DOCTYPE node: a declared DTD is skipped, never read. Escapes cover only the
// predefined entities and character references; any other reference stays as text.
constexpr unsigned kParseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;

// Rebuilds the pugixml handle from the untyped pointer; the cast drops const because
// pugi::xml_node takes a mutable one, though the callers here just read.
pugi::xml_node Node(const void* node) {
  return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

// pugixml wants a terminated string, which a string_view does not promise.
std::string Name(std::string_view name) { return std::string(name); }

}  // namespace

std::string XmlElement::name() const { return valid() ? Node(node_).name() : std::string(); }

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  if (!valid()) return std::nullopt;
  pugi::xml_attribute attribute = Node(node_).attribute(Name(name).c_str());
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

bool XmlElement::HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }

std::string XmlElement::text() const {
  std::string out;
  if (!valid()) return out;
  // Text inside child elements is left out: x, then an element holding y, then z gives "xz".
  for (pugi::xml_node child : Node(node_).children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
  return out;
}

XmlElement XmlElement::Child(std::string_view name) const {
  if (!valid()) return {};
  pugi::xml_node child = Node(node_).child(Name(name).c_str());
  return child ? XmlElement(doc_, child.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  if (!valid()) return out;
  for (pugi::xml_node child : Node(node_).children())
    if (child.type() == pugi::node_element) out.push_back(XmlElement(doc_, child.internal_object()));
  return out;
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  XmlDocument out;
  auto holder = std::make_shared<XmlElement::Holder>();
  // load_buffer works on a copy, so text need not outlive the call.
  const pugi::xml_parse_result result =
      holder->doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto);
  if (!result) {
    out.error_ = fmt::format("{} at offset {}", result.description(), result.offset);
    return out;
  }
  if (!holder->doc.document_element()) {
    out.error_ = "no root element";
    return out;
  }
  out.doc_ = std::move(holder);
  return out;
}

XmlElement XmlDocument::Root() const {
  if (!doc_) return {};
  return XmlElement(doc_, doc_->doc.document_element().internal_object());
}

XmlElement XmlDocument::Element(std::string_view name) const {
  XmlElement root = Root();
  return root.valid() && root.name() == name ? root : XmlElement();
}

}  // namespace engine
