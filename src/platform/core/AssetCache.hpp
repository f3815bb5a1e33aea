#pragma once
// What the game makes from a recipe (procedural textures, synthesised sounds) kept on disk
// between runs, so a start reads it back instead of making it again. Each file names the
// recipe and the maker's format version it was made by, with a checksum of its bytes; a file
// that is missing, damaged, stale or made from another recipe reads as absent and is made and
// written again. Files are written whole or not at all, so two runs sharing a folder are safe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Image.hpp"

namespace sp {

class AssetCache {
public:
  // Layout of the files themselves; a change reads every older file as stale.
  static constexpr std::uint32_t kFileVersion = 2;
  // Largest file kept or read back (the music, the largest asset, is under 3 MiB).
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // The folder the files go to; empty keeps nothing (every asset is made each time). The
  // engine points it at "assets" in its cache folder while it runs.
  static void SetFolder(std::filesystem::path folder);
  [[nodiscard]] static std::filesystem::path Folder();

  // The bytes kept for the recipe by a maker of this version, or none.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Load(std::string_view recipe, std::uint32_t version);
  // Keep the bytes for the recipe; false (and a log line) when they cannot be written.
  static bool Store(std::string_view recipe, std::uint32_t version, std::span<const std::uint8_t> bytes);
  // The file that holds a recipe's bytes in the current folder (empty without a folder).
  [[nodiscard]] static std::filesystem::path PathOf(std::string_view recipe);

  // A picture from the cache, or made by `make` and kept.
  [[nodiscard]] static ImagePtr GetOrMakeImage(std::string_view recipe, std::uint32_t version,
                                               const std::function<ImagePtr()>& make);
  // The bytes of a picture as kept, and the picture back from them (null when they are not one).
  [[nodiscard]] static std::vector<std::uint8_t> EncodeImage(const Image& image);
  [[nodiscard]] static ImagePtr DecodeImage(std::span<const std::uint8_t> bytes);
};

} // namespace sp
