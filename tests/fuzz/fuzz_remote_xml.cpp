// The remote XML documents on any text: the more-games feed and the two documents of the XML
// check are parsed as the game parses them, refused when nested too deep, and walked as the
// check walks them (names, inner texts) and as the feed is read (entries, their picture and
// store links), all without recursion.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "remote/PagerLoader.hpp"
#include "remote/XmlText.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::DebugLog::Get().SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  const auto parsed = doc.load_buffer(data, size, pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
  if (!parsed) return 0;
  const std::size_t depth = remote::XmlDepth(doc);
  if (depth > remote::kMaxXmlDepth) {
    // The walk stops one past the limit; it never has to go to the bottom of a deep document.
    if (depth != remote::kMaxXmlDepth + 1) std::abort();
    return 0;
  }
  std::size_t texts = 0;
  for (pugi::xml_node child : doc.last_child().children())
    for (pugi::xml_node grandchild : child.children()) texts += remote::InnerText(grandchild).size();
  if (texts > size) std::abort(); // no text is read twice
  std::vector<pugi::xml_node> entries;
  for (pugi::xml_node n : doc.document_element().children())
    if (n.type() == pugi::node_element) entries.push_back(n);
  remote::PagerLoader loader;
  loader.ProcessGames(entries);
  if (loader.URL.size() != remote::PagerLoader::kGames || loader.count > remote::PagerLoader::kGames) std::abort();
  return 0;
}
