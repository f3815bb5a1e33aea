/*
 * Reads a JSON settings file over a set of built-in values, so a missing file, bad syntax or a
 * mistyped entry leaves the defaults in place. Load picks the folder and LoadFile parses the file
 * found there. The sections it knows go to Take and TakePositions, which overwrite a field only
 * after its whole entry has been read.
 */
#include "remote/RemoteSettings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/DebugLog.hpp"

namespace remote {

namespace {
using Json = nlohmann::json;

// Read one entry; a wrong type keeps the value and logs the place.
template <class T>
void Take(const Json& parent, const char* key, T& out, const std::string& where) {
  if (!parent.contains(key)) return;
  // get throws before the assignment happens, so a mistyped entry leaves out as it was. A list is
  // taken whole or not at all: ["a", 5] read as strings changes nothing.
  try {
    out = parent.at(key).get<T>();
  } catch (const Json::exception& e) {
    sp::LogWarning("{}: \"{}\" is not usable ({}); the built-in value stays", where, key, e.what());
  }
}

void TakePositions(const Json& parent, std::vector<glm::vec3>& out, const std::string& where) {
  if (!parent.contains("Positions")) return;
  const Json& list = parent.at("Positions");
  // Collected aside so that a bad entry cannot leave half a list: with [[1,2,3],[4,5]] the second
  // entry returns early and the first is dropped too. An empty list is accepted and empties out.
  std::vector<glm::vec3> read;
  for (std::size_t k = 0; list.is_array() && k < list.size(); ++k) {
    const Json& p = list[k];
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
      sp::LogWarning("{}: levelPacks.Positions[{}] is not [x, y, z]; the built-in positions stay", where, k);
      return;
    }
    read.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }
  if (!list.is_array()) {
    sp::LogWarning("{}: levelPacks.Positions is not a list; the built-in positions stay", where);
    return;
  }
  out = std::move(read);
}
} // namespace

RemoteSettings RemoteSettings::LoadFile(const std::filesystem::path& file) {
  RemoteSettings s;
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) {
    sp::LogWarning("{}: cannot be read; the built-in remote addresses are used", where);
    return s;
  }
  Json root;
  try {
    root = Json::parse(in);
  } catch (const Json::parse_error& e) {
    sp::LogWarning("{}: not valid JSON ({}); the built-in remote addresses are used", where, e.what());
    return s;
  }
  // contains is false when the root is not an object, so a file holding just a list or a number
  // gives the built-in values.
  if (root.contains("levelPacks") && root["levelPacks"].is_object()) {
    const Json& p = root["levelPacks"];
    Take(p, "BundleURL", s.BundleURL, where);
    Take(p, "AssetName", s.AssetName, where);
    Take(p, "version", s.version, where);
    TakePositions(p, s.Positions, where);
  }
  if (root.contains("moreGames") && root["moreGames"].is_object()) Take(root["moreGames"], "feed", s.feed, where);
  if (root.contains("xmlCheck") && root["xmlCheck"].is_object()) {
    Take(root["xmlCheck"], "XMLDATA", s.xmlData, where);
    Take(root["xmlCheck"], "LevelProgression", s.levelProgression, where);
  }
  return s;
}

RemoteSettings RemoteSettings::Load(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
  std::error_code ec;
  // An empty dataDir would turn the path into one relative to the working directory. With ec,
  // exists returns false on an error instead of throwing. The file found here is used alone, not
  // merged with the shipped one.
  if (!dataDir.empty() && std::filesystem::exists(dataDir / kFile, ec)) {
    sp::Log("remote content: settings from {}", (dataDir / kFile).string());
    return LoadFile(dataDir / kFile);
  }
  return LoadFile(contentDir / kFile);
}

} // namespace remote
