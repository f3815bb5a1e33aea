#pragma once
// The fixed texts of the mission and level selection: the 30 level descriptions (coin and
// gold reward of each level in two columns), the locked text and the mission titles.

#include <array>
#include <string>

#include "level/LevelTables.hpp"

namespace frontend {

// Shown in place of a description while the stepper stands on a locked level.
inline constexpr const char* kLockedText = "Locked                Locked";

// The description of every level, by level index.
[[nodiscard]] const std::array<std::string, level::kLevelCount>& LevelDescriptions();

// The mission titles shown when the level selection is prepared, mission 1..6 at 0..5.
inline constexpr std::array<const char*, 6> kMissionTitles{"Enemy's Den",      "Boulder Trail", "Antarctic Wars",
                                                           "The Dying Forest", "Nuclear Dump",  "Civil Defence"};
// The titles a mission button shows; mission 4 reads differently here.
inline constexpr std::array<const char*, 6> kMissionButtonTitles{"Enemy's Den",       "Boulder Trail", "Antarctic Wars",
                                                                 "The Dying Forests", "Nuclear Dump",  "Civil Defence"};

} // namespace frontend
