#pragma once
// The shared walk of the remote XML check: parse a fetched document and log, for every child
// of its last top-level node, the child's name and then each grandchild's name (and, when
// asked, the grandchild's inner text on a line of its own). A failed transfer is logged once
// with the address and the reason; a document nested deeper than kMaxXmlDepth is refused.

#include <string>

#include "core/Routine.hpp"
#include "web/WebRequest.hpp"

namespace remote {

// Wait for the request, then log the structure.
sp::Routine LogXmlStructure(sp::web::WebRequestPtr request, bool withTexts);

} // namespace remote
