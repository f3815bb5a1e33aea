// strikepoint-icons FOLDER SIZE...: draws the game's emblem with the game's own texture code
// and writes FOLDER/SIZExSIZE/apps/NAME.png for each size, the layout of an icon theme.

#include <stb_image_write.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "render/TextureFactory.hpp"

namespace {
// The file name every icon gets, as the desktop entry and the metainfo name it.
constexpr const char* kIconName = "io.github.strikepoint.Strikepoint.png";
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;
} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: strikepoint-icons FOLDER SIZE...\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < kMinSize || size > kMaxSize) {
      std::cerr << "strikepoint-icons: not a size from " << kMinSize << " to " << kMaxSize << ": " << text << '\n';
      return 2;
    }
    const sp::ImagePtr icon = sp::TextureFactory::GameIcon(size);
    const auto dir = folder / (text + "x" + text) / "apps";
    std::error_code err;
    std::filesystem::create_directories(dir, err);
    const auto file = dir / kIconName;
    if (stbi_write_png(file.string().c_str(), icon->width, icon->height, 4, icon->rgba.data(), icon->width * 4) == 0) {
      std::cerr << "strikepoint-icons: cannot write " << file.string() << '\n';
      return 1;
    }
  }
  return 0;
}
