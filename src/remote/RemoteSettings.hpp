#pragma once
// The addresses of remote content and the level packs' placement: settings shipped in
// content/remote.json. A remote.json in the data folder replaces the shipped file (how a
// tester points the game at another server, see scripts/serve-content). A missing or
// malformed entry keeps the built-in value below and the reason is logged with the place.

#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace remote {

struct RemoteSettings {
  // The settings file's name in the content and data folders.
  static constexpr const char* kFile = "remote.json";

  // Address of each level pack's bundle, by pack index.
  std::vector<std::string> BundleURL{"file:packs/bunker.spk", "file:packs/watchtower.spk", "file:packs/bridge.spk",
                                     "file:packs/depot.spk", "file:packs/wreck.spk"};
  // Name of the template inside each pack's bundle, by pack index.
  std::vector<std::string> AssetName{"Bunker", "Watchtower", "Bridge", "Depot", "Wreck"};
  // Cache version of the bundles; another one fetches them again.
  int version = 1;
  // World position of each pack's placed copy, by pack index.
  std::vector<glm::vec3> Positions{{-52, 0, -50}, {-22, 0, -48}, {8, 0, -46}, {38, 0, -50}, {68, 0, -50}};
  // The more-games feed.
  std::string feed = "file:remote/feed.xml";
  // The two documents of the remote XML check.
  std::string xmlData = "file:remote/XMLDATA.xml";                   // logged as its structure
  std::string levelProgression = "file:remote/LevelProgression.xml"; // logged with its texts

  // The data folder's file when present, else the content folder's.
  [[nodiscard]] static RemoteSettings Load(const std::filesystem::path& contentDir,
                                           const std::filesystem::path& dataDir);
  // The settings in one file (built-in values where it lacks them).
  [[nodiscard]] static RemoteSettings LoadFile(const std::filesystem::path& file);
  // The settings in a file's text; `where` names the file in log lines.
  [[nodiscard]] static RemoteSettings Parse(const std::string& text, const std::string& where);
};

} // namespace remote
