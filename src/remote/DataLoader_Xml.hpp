#pragma once
// A diagnostic of the remote files: when its scene starts it fetches "XMLDATA.xml" and
// writes the document's structure to the debug log (each child of the root, then the names
// of that child's own children). Nothing in the game uses what it reads.

#include <string>

#include "core/Component.hpp"
#include "web/WebRequest.hpp"

namespace remote {

class DataLoader_Xml final : public sp::ComponentOf<DataLoader_Xml> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "DataLoader_Xml";
  // FileURL and XML_DATA_URL, for the console.
  static void Reflect(sp::TypeBuilder<DataLoader_Xml>& t);

  // The address of XMLDATA.xml (a setting).
  std::string FileURL;
  // The address used.
  std::string XML_DATA_URL;
  // The download of the document.
  sp::web::WebRequestPtr XML_DATA_CONTENTS;

  // Fetches the document; without a web client it logs why and does nothing.
  void Start() override;
  // Wait for the document and log its structure.
  sp::Routine Validate_XML(sp::web::WebRequestPtr request);
};

} // namespace remote
