/*
 * Reports a remote XML document in the log as one coroutine: it waits for the transfer, parses the
 * text, checks the nesting and then walks two levels of elements below the root. A failure at one
 * of the first three steps logs one line and ends the routine before any element name is written.
 */
#include "remote/XmlCheck.hpp"

#include <pugixml.hpp>

#include "core/DebugLog.hpp"
#include "remote/XmlText.hpp"

namespace remote {

sp::Routine LogXmlStructure(sp::web::WebRequestPtr request, bool withTexts) {
  co_await request;
  if (request->Failed()) {
    sp::LogWarning("remote XML check: {} cannot be fetched ({})", request->address(), request->error());
    co_return;
  }
  pugi::xml_document doc;
  const std::string text = request->text();
  // Comments and processing instructions are nodes too: the last top-level node is the root.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
  if (!parsed) {
    sp::LogError("{}: not well-formed XML at offset {}: {}", request->address(), parsed.offset, parsed.description());
    co_return;
  }
  if (const std::size_t depth = XmlDepth(doc); depth > kMaxXmlDepth) {
    sp::LogError("{}: the document nests deeper than {} levels; it is refused", request->address(), kMaxXmlDepth);
    co_return;
  }
  // With comments kept as nodes, a comment placed after the root element would be taken here, and
  // having no children it would log nothing.
  const pugi::xml_node root = doc.last_child();
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    sp::Log("{}", child.name());
    for (pugi::xml_node grandchild : child.children()) {
      if (grandchild.type() != pugi::node_element) continue;
      sp::Log("{}", grandchild.name());
      if (withTexts) sp::Log("{}", InnerText(grandchild));
    }
  }
}

} // namespace remote
