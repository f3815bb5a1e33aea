// remote.json on any text (a copy in the data folder replaces the shipped one): it never
// throws, and every position it answers is finite and within the placement limits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DebugLog.hpp"
#include "remote/RemoteSettings.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::DebugLog::Get().SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto s = remote::RemoteSettings::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  for (const auto& p : s.Positions)
    for (int c = 0; c < 3; ++c)
      if (!std::isfinite(p[c]) || std::abs(p[c]) > 10000.0f) std::abort();
  return 0;
}
