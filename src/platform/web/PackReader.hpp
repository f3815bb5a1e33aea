#pragma once
// Reads and writes level-pack bundles (PackFormat.md beside this file). Reading checks every
// rule of the format and refuses a bad bundle whole with one error naming the place.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "web/PackData.hpp"

namespace sp::web {

class PackReader {
public:
  // The bundle's contents, or nothing with the reason in error.
  [[nodiscard]] static std::optional<PackData> Read(std::span<const std::uint8_t> bytes, std::string& error);
  // The bytes of a bundle holding data (the content build; tests). The data must obey the rules.
  [[nodiscard]] static std::vector<std::uint8_t> Write(const PackData& data);
  // 64-bit FNV-1a of the bytes.
  [[nodiscard]] static std::uint64_t Checksum(std::span<const std::uint8_t> bytes);
};

} // namespace sp::web
