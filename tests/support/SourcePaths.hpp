#pragma once
// Where the repository's own files are, for tests that read shipped data without the game.

namespace sptest {

// The shipped content folder (levels, settings, the store's products).
const char* ShippedContentDir();

} // namespace sptest
