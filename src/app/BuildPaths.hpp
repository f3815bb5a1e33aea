#pragma once
// Where this build finds the game's shipped data and its own executable. The paths come from a
// source file the build generates, so they stay absolute whatever a compiler cache does to
// command lines.

namespace app {

// The folder of the shipped data files (levels, animator graphs, settings).
const char* ContentDir();
// The game executable of this build (tests start it).
const char* GameBinary();
// The build's own content folder: level-pack bundles, more-games pictures, remote documents.
const char* BuiltContentDir();

} // namespace app
