#include "remote/RemoteSettings.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "core/DebugLog.hpp"
#include "core/FileRead.hpp"

namespace remote {

namespace {
using Json = nlohmann::json;
// Largest settings file read.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Farthest a pack may be placed from the origin on each axis (the levels span a few hundred units).
constexpr double kMaxPosition = 10000.0;

// Read one entry; a wrong type keeps the value and logs the place.
template <class T>
void Take(const Json& parent, const char* key, T& out, const std::string& where) {
  if (!parent.contains(key)) return;
  try {
    if constexpr (std::is_integral_v<T>) {
      // A real or an out-of-range whole number would not convert to T soundly.
      const Json& v = parent.at(key);
      if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{INT64_MAX}) ||
          v.get<std::int64_t>() < std::numeric_limits<T>::min() ||
          v.get<std::int64_t>() > std::numeric_limits<T>::max()) {
        sp::LogWarning("{}: \"{}\" is not a whole number within {}..{}; the built-in value stays", where, key,
                       std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return;
      }
    }
    out = parent.at(key).get<T>();
  } catch (const Json::exception& e) {
    sp::LogWarning("{}: \"{}\" is not usable ({}); the built-in value stays", where, key, e.what());
  }
}

void TakePositions(const Json& parent, std::vector<glm::vec3>& out, const std::string& where) {
  if (!parent.contains("Positions")) return;
  const Json& list = parent.at("Positions");
  std::vector<glm::vec3> read;
  for (std::size_t k = 0; list.is_array() && k < list.size(); ++k) {
    const Json& p = list[k];
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
      sp::LogWarning("{}: levelPacks.Positions[{}] is not [x, y, z]; the built-in positions stay", where, k);
      return;
    }
    glm::vec3 v{0.0f};
    for (int c = 0; c < 3; ++c) {
      // Read as a double first: a number beyond a float's range must not turn into infinity.
      const double d = p[c].get<double>();
      if (!std::isfinite(d) || std::abs(d) > kMaxPosition) {
        sp::LogWarning("{}: levelPacks.Positions[{}][{}] is {}, outside -{}..{}; the built-in positions stay", where, k,
                       c, d, kMaxPosition, kMaxPosition);
        return;
      }
      v[c] = static_cast<float>(d);
    }
    read.push_back(v);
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
  std::string text, error;
  if (sp::ReadFileCapped(file, kMaxFileBytes, text, error) != sp::FileReadResult::Ok) {
    sp::LogWarning("{}: cannot be read{}; the built-in remote addresses are used", where,
                   error.empty() ? "" : " (" + error + ")");
    return s;
  }
  return Parse(text, where);
}

RemoteSettings RemoteSettings::Parse(const std::string& text, const std::string& where) {
  RemoteSettings s;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // Not only syntax: a number too large for a double is refused while parsing too.
    sp::LogWarning("{}: not valid JSON ({}); the built-in remote addresses are used", where, e.what());
    return s;
  }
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
