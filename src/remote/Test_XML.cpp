/*
 * Fetches the document at FileURL when the component starts and hands the request to the shared
 * XML walk as a routine.
 */
#include "remote/Test_XML.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "remote/XmlCheck.hpp"
#include "web/WebClient.hpp"

namespace remote {

void Test_XML::Reflect(sp::TypeBuilder<Test_XML>& t) { t.Field("FileURL", &Test_XML::FileURL); }

void Test_XML::Start() {
  auto* web = engine().System<sp::web::WebClient>();
  if (!web) {
    sp::LogError("remote XML check: this build has no web client");
    return;
  }
  StartRoutine(validateXml(web->Get(FileURL, sp::web::kXmlCap)));
}

// Not a coroutine itself: it returns the routine of LogXmlStructure, with the texts switched on.
sp::Routine Test_XML::validateXml(sp::web::WebRequestPtr request) { return LogXmlStructure(std::move(request), true); }

} // namespace remote
