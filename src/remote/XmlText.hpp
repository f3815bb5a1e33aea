#pragma once
// Small helpers over pugixml shared by the remote XML documents (the check and the feed).
// Documents come from outside, so nothing here recurses: a walk keeps its own stack.

#include <cstddef>
#include <pugixml.hpp>
#include <string>

namespace remote {

// Deepest nesting a remote document may have (the shipped ones use 3 levels).
inline constexpr std::size_t kMaxXmlDepth = 64;

// All text below the node, in document order (an element's inner text).
[[nodiscard]] std::string InnerText(const pugi::xml_node& node);
// How deep the tree below node goes (node itself is level 0), counting no further than limit + 1.
[[nodiscard]] std::size_t XmlDepth(const pugi::xml_node& node, std::size_t limit = kMaxXmlDepth);

} // namespace remote
