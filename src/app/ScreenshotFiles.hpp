#pragma once
// Where the player's screenshots go and how they are written.

#include <ctime>
#include <filesystem>

#include "core/Image.hpp"

namespace app {

// The XDG pictures folder: $XDG_PICTURES_DIR, else the one named in
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else ~/Pictures.
[[nodiscard]] std::filesystem::path PicturesDir();
// A file in `folder` named after the time, "strikepoint-20261224-221503.png", with "-2", "-3"...
// added when that name is taken.
[[nodiscard]] std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder, std::time_t now);
// Write the picture as PNG, making the folder when missing; answers false when it cannot.
[[nodiscard]] bool WritePng(const std::filesystem::path& file, const sp::Image& picture);

} // namespace app
