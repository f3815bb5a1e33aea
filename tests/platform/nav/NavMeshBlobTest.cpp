// The blob reader against meshes the fuzzer made: inputs that once crashed Detour's search
// (a polygon whose detail triangles touch none of its edges leaves the nearest-point search
// without an edge) are refused before Detour sees them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "nav/NavMeshBlob.hpp"
#include "nav/NavigationSystem.hpp"
#include "support/SourcePaths.hpp"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NavMeshBlobTest, MeshesThatCrashedDetourInFuzzingAreRefused) {
  const auto folder =
      std::filesystem::path(sptest::ShippedContentDir()).parent_path() / "tests/fuzz/crashes/fuzz_navmesh_blob";
  const sp::ScopedLogMute mute;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const auto bytes = ReadAll(entry.path());
    std::string reason;
    EXPECT_FALSE(sp::NavMeshBlob::Unpack(bytes, &reason));
    EXPECT_NE(reason.find("no detail triangle on its boundary"), std::string::npos) << reason;
    sp::NavigationSystem nav;
    EXPECT_FALSE(nav.SetNavMesh(bytes));
    ++seen;
  }
  EXPECT_GE(seen, 2);
}

} // namespace
