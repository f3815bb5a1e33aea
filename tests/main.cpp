#include <gtest/gtest.h>

#include "core/DebugLog.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests provoke errors on purpose; keep stderr for gtest's own report. Set SP_TEST_LOG=1 to see them.
  if (!std::getenv("SP_TEST_LOG")) sp::DebugLog::Get().SetStderr(false);
  return RUN_ALL_TESTS();
}
