#pragma once
// Small helpers over pugixml shared by the remote XML check.

#include <pugixml.hpp>
#include <string>

namespace remote {

// All text below the node, in document order (an element's inner text).
[[nodiscard]] std::string InnerText(const pugi::xml_node& node);

} // namespace remote
