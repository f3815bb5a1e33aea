/*
 * Picks the folder and a free file name for a screenshot and writes the picture there as PNG. The
 * folder comes from the environment first, then the desktop's settings file, then a default under
 * the home folder. Choosing a name creates nothing on disk; only WritePng does.
 */
#include "app/ScreenshotFiles.hpp"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include "core/FileRead.hpp"

namespace app {

namespace {
// An unset or empty HOME falls back to the temporary folder.
std::filesystem::path Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  return std::filesystem::temp_directory_path();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: XDG_PICTURES_DIR="$HOME/Pictures".
std::filesystem::path FromUserDirs(const std::filesystem::path& file) {
  // A short settings file of the desktop; anything larger (or a device) is not one.
  constexpr std::size_t kMaxFileBytes = 64 * 1024;
  std::string text, error;
  if (sp::ReadFileCapped(file, kMaxFileBytes, text, error) != sp::FileReadResult::Ok) return {};
  std::istringstream in(text);
  std::string line;
  const std::string prefix = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    // The name must start the line, so commented-out or indented entries are skipped.
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The slash after $HOME is dropped because joining an absolute path would replace the home
    // folder: "$HOME/Pictures" leaves "Pictures", and a bare "$HOME" leaves nothing to add.
    if (value.rfind("$HOME", 0) == 0) return Home() / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}
} // namespace

std::filesystem::path PicturesDir() {
  if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v) return v;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules say.
  const std::filesystem::path configDir = config && *config == '/' ? std::filesystem::path(config) : Home() / ".config";
  if (auto named = FromUserDirs(configDir / "user-dirs.dirs"); !named.empty()) return named;
  return Home() / "Pictures";
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  std::filesystem::path file = folder / fmt::format("strikepoint-{}.png", stamp);
  // If the check itself fails, exists answers false and the loop ends with the current name. The
  // name is not reserved, so two calls in one second before a write get the same one.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = folder / fmt::format("strikepoint-{}-{}.png", stamp, n);
  return file;
}

bool WritePng(const std::filesystem::path& file, const sp::Image& picture) {
  std::error_code ec;
  // The error is not looked at here; a folder that could not be made shows up as a failed write
  // below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (picture.width <= 0 || picture.height <= 0) return false;
  return stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4) != 0;
}

} // namespace app
