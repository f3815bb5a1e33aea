/*
 * Requests the document at FileURL on scene start and hands the pending request to a routine that
 * logs its structure.
 */
#include "remote/DataLoader_Xml.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "remote/XmlCheck.hpp"
#include "web/WebClient.hpp"

namespace remote {

void DataLoader_Xml::Reflect(sp::TypeBuilder<DataLoader_Xml>& t) {
  t.Field("FileURL", &DataLoader_Xml::FileURL).Field("XML_DATA_URL", &DataLoader_Xml::XML_DATA_URL);
}

void DataLoader_Xml::Start() {
  auto* web = engine().System<sp::web::WebClient>();
  if (!web) {
    sp::LogError("remote XML check: this build has no web client");
    return;
  }
  // Overwritten from FileURL on each start, so a value put into XML_DATA_URL beforehand has no
  // effect.
  XML_DATA_URL = FileURL;
  XML_DATA_CONTENTS = web->Get(XML_DATA_URL, sp::web::kXmlCap);
  StartRoutine(Validate_XML(XML_DATA_CONTENTS));
}

sp::Routine DataLoader_Xml::Validate_XML(sp::web::WebRequestPtr request) {
  return LogXmlStructure(std::move(request), false);
}

} // namespace remote
