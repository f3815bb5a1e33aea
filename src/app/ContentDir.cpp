#include "app/BuildPaths.hpp"

#include <filesystem>
#include <string>
#include <system_error>

namespace app {

namespace {
// Where an installed tree keeps the data, relative to the folder of the binary.
constexpr const char* kInstalledContent = "../share/strikepoint/content";

std::string FindContentDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / kInstalledContent).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "levels.json", ec)) return installed.string();
  }
  return SourceContentDir();
}
} // namespace

const char* ContentDir() {
  static const std::string dir = FindContentDir();
  return dir.c_str();
}

} // namespace app
