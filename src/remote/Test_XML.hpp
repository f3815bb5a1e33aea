#pragma once
// A diagnostic of the remote files: when its scene starts it fetches "LevelProgression.xml"
// and writes each child of the root to the debug log, then for each of that child's own
// children its name and its inner text. Nothing in the game uses what it reads.

#include <string>

#include "core/Component.hpp"
#include "web/WebRequest.hpp"

namespace remote {

class Test_XML final : public sp::ComponentOf<Test_XML> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Test_XML";
  // FileURL, for the console.
  static void Reflect(sp::TypeBuilder<Test_XML>& t);

  // The address of LevelProgression.xml (a setting).
  std::string FileURL;

  // Fetches the document; without a web client it logs why and does nothing.
  void Start() override;
  // Wait for the document and log its structure with the texts.
  sp::Routine validateXml(sp::web::WebRequestPtr request);
};

} // namespace remote
