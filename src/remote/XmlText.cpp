#include "remote/XmlText.hpp"

namespace remote {

std::string InnerText(const pugi::xml_node& node) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  // Depth-first in document order without recursion: down to the first child, else along to
  // the next sibling, else back up until an ancestor below node has one.
  std::string out;
  pugi::xml_node at = node.first_child();
  while (at && at != node) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += at.value();
    if (at.first_child()) {
      at = at.first_child();
      continue;
    }
    while (at && at != node && !at.next_sibling()) at = at.parent();
    if (!at || at == node) break;
    at = at.next_sibling();
  }
  return out;
}

std::size_t XmlDepth(const pugi::xml_node& node, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  pugi::xml_node at = node.first_child();
  if (at) depth = 1;
  while (at && at != node) {
    if (depth > deepest) deepest = depth;
    if (deepest > limit) return deepest;
    if (at.first_child()) {
      at = at.first_child();
      ++depth;
      continue;
    }
    while (at && at != node && !at.next_sibling()) {
      at = at.parent();
      --depth;
    }
    if (!at || at == node) break;
    at = at.next_sibling();
  }
  return deepest;
}

} // namespace remote
