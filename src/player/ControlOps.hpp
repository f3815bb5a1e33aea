#pragma once
// The operations every controller of a body answers (the player's two controllers and the
// soldier input): named once here for the touch buttons that press them and the tables that
// declare them.

#include "core/MessageName.hpp"

namespace player {

inline constexpr sp::Message<> kFire{"Fire"};
inline constexpr sp::Message<> kStopFire{"StopFire"};
inline constexpr sp::Message<> kRun{"Run"};
inline constexpr sp::Message<> kStopRun{"StopRun"};
inline constexpr sp::Message<> kCrouch{"Crouch"};
inline constexpr sp::Message<> kStopCrouch{"StopCrouch"};
inline constexpr sp::Message<> kReload{"Reload"};
inline constexpr sp::Message<> kWeaponChange{"WeaponChange"};
inline constexpr sp::Message<> kZoom_In_Out{"Zoom_In_Out"};

} // namespace player
