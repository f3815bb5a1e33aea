/*
 * Gathers text by recursion: text and CDATA nodes give their value, other nodes their children's
 * joined.
 */
#include "remote/XmlText.hpp"

namespace remote {

std::string InnerText(const pugi::xml_node& node) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  std::string out;
  for (pugi::xml_node c : node.children()) out += InnerText(c);
  return out;
}

} // namespace remote
