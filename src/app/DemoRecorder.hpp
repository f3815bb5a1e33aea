#pragma once
// Records a run as a demo: the inputs the input system takes between frames and, after each
// frame, its state hash (every system's hash once a second, and on the last frame).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/DemoFile.hpp"
#include "core/StateHash.hpp"

namespace sp {
class Engine;
class InputSystem;
} // namespace sp

namespace app {

class DemoRecorder {
public:
  // Starts taking the inputs of `input`; frames go to `writer`.
  DemoRecorder(sp::Engine& engine, sp::InputSystem& input, DemoWriter& writer, double frame);
  // Finishes (see Finish) and stops taking inputs.
  ~DemoRecorder();
  DemoRecorder(const DemoRecorder&) = delete;
  DemoRecorder& operator=(const DemoRecorder&) = delete;
  // After each engine step: the frame's inputs and hash go to the file (each frame is held
  // back until the next one comes, so the last one can carry every system's hash).
  void EndFrame();
  // Writes the frame held back, with its table; later frames are not recorded.
  void Finish();
  [[nodiscard]] long frames() const { return frames_; }

private:
  sp::Engine& engine_;
  sp::InputSystem& input_;
  DemoWriter& writer_;
  double frame_;
  std::vector<sp::InputRecord> pending_;
  // The virtual axes as last recorded: a bot sets them every frame, mostly to the same value.
  std::array<std::optional<float>, 4> axes_{};
  long frames_ = 0;
  std::optional<DemoFrame> held_;
  sp::StateHashes heldHashes_;
  bool finished_ = false;
};

// The demo being recorded now (for a crash report to name), or null: a fixed buffer, safe to
// read from a signal handler.
[[nodiscard]] const char* RecordingDemoPath();

} // namespace app
