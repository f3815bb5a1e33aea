#pragma once
// Where this build finds the game's shipped data and its own executable, and what it is. The
// build-specific values come from a source file the build generates, so they stay absolute
// whatever a compiler cache does to command lines.

namespace app {

// The folder of the shipped data files (levels, animator graphs, settings): next to an
// installed binary (../share/strikepoint/content) when there is one, else the source tree's.
const char* ContentDir();
// The source tree's content folder, as the build saw it.
const char* SourceContentDir();
// The game executable of this build (tests start it).
const char* GameBinary();
// The built content (level-pack bundles, more-games pictures, remote documents): next to an
// installed binary (../share/strikepoint/built) when there is one, else the build's folder.
const char* BuiltContentDir();
// The build's own built-content folder, as the build saw it.
const char* SourceBuiltContentDir();
// The game's version ("0.1").
const char* GameVersion();
// What this build is: commit and build type ("git 1a2b3c4, RelWithDebInfo").
const char* GameBuild();

} // namespace app
