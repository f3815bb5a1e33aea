#include <filesystem>
#include <string>
#include <system_error>

#include "app/BuildPaths.hpp"

namespace app {

namespace {
// Where an installed tree keeps the data and the built content, relative to the folder of
// the binary.
constexpr const char* kInstalledContent = "../share/strikepoint/content";
constexpr const char* kInstalledBuiltContent = "../share/strikepoint/built";

// The installed folder when the binary sits in an installed tree that has marker in it, else
// the build's own.
std::string Find(const char* installedPath, const char* marker, const char* fallback) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / installedPath).lexically_normal();
    if (std::filesystem::exists(installed / marker, ec)) return installed.string();
  }
  return fallback;
}
} // namespace

const char* ContentDir() {
  static const std::string dir = Find(kInstalledContent, "levels.json", SourceContentDir());
  return dir.c_str();
}

const char* BuiltContentDir() {
  static const std::string dir = Find(kInstalledBuiltContent, "packs", SourceBuiltContentDir());
  return dir.c_str();
}

} // namespace app
