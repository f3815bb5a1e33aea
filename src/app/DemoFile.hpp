#pragma once
// Demos: a run's inputs frame by frame and its state hashes, enough to play it again and
// check that it went the same way. The file is a line naming the format, a line of JSON
// (the header), then the frames in a compact binary form; see DemoFile.cpp.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/StateHash.hpp"
#include "input/InputRecord.hpp"

namespace app {

// What a run was started with; a replay starts the same way.
struct DemoHeader {
  std::string version;       // the game version that recorded it
  std::string content;       // ContentHash of the content folder it played
  std::uint64_t seed = 0;    // the run's random seed
  int level = 0;             // the level played (0..29)
  float skill = 0.5f;        // the bot's skill, when a bot played
  double frame = 1.0 / 60.0; // the frame time of frames that store none
  std::int64_t clock = 0;    // the local date and time at the start, in ticks
  bool headless = true;      // recorded without a window (the device services answer as headless)
  int width = 1280;          // the window's size when recorded in one: the screen the UI laid out
  int height = 720;
};

// One frame: the inputs taken before it, its state hash after it.
struct DemoFrame {
  std::optional<double> dt; // the frame's time when it differs from the header's
  std::vector<sp::InputRecord> inputs;
  std::uint32_t hash = 0;             // the low half of the frame's combined state hash
  std::optional<sp::StateHashes> all; // every system's hash, once a second
};

struct Demo {
  DemoHeader header;
  std::vector<DemoFrame> frames;
};

// A frame with every system's hash in it comes this often.
inline constexpr int kDemoTableEvery = 60;

// A hash of every file of the content folder (names and bytes), as 16 hex digits.
[[nodiscard]] std::string ContentHash(const std::filesystem::path& dir);

// Writes a demo as it is played; each frame with a table is flushed, so a run that ends
// badly leaves a demo that replays up to there.
class DemoWriter {
public:
  // Opens `path` and writes the header; ok() says whether it could.
  DemoWriter(const std::filesystem::path& path, const DemoHeader& header);
  [[nodiscard]] bool ok() const { return static_cast<bool>(out_); }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  void Write(const DemoFrame& frame);

private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::vector<std::string> names_; // the systems of the last table written
};

// Reads a whole demo, or answers what is wrong with the file.
[[nodiscard]] std::variant<Demo, std::string> ReadDemo(const std::filesystem::path& path);

// Why a demo cannot be played by this build on this content, or nothing when it can.
[[nodiscard]] std::optional<std::string> RefuseDemo(const DemoHeader& header, const std::string& version,
                                                    const std::string& content);

} // namespace app
