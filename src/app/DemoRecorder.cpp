/*
 * Input records reach pending_ through a callback, and EndFrame swaps that list into the frame it
 * hashes. The callback holds `this`, so Finish must detach it before the recorder goes. Finish
 * also runs from the destructor and uses the writer and the input system, so both must outlive the
 * recorder.
 */
#include "app/DemoRecorder.hpp"

#include <cstring>

#include "core/Engine.hpp"
#include "core/StateHash.hpp"
#include "input/InputSystem.hpp"

namespace app {

namespace {
char gRecordingPath[4096] = {};
} // namespace

const char* RecordingDemoPath() { return gRecordingPath[0] ? gRecordingPath : nullptr; }

DemoRecorder::DemoRecorder(sp::Engine& engine, sp::InputSystem& input, DemoWriter& writer, double frame)
    : engine_(engine), input_(input), writer_(writer), frame_(frame) {
  input_.SetRecorder([this](const sp::InputRecord& r) {
    if (r.kind == sp::InputRecordKind::VirtualAxis && r.a >= 0 && static_cast<std::size_t>(r.a) < axes_.size()) {
      auto& last = axes_[static_cast<std::size_t>(r.a)];
      // An axis set to 0.5, 0.5, 0.7 leaves two records; axes outside the array are recorded every
      // time.
      if (last && *last == r.x) return;
      last = r.x;
    }
    pending_.push_back(r);
  });
  const std::string path = writer_.path().string();
  // The copy includes the terminating null; a path that does not fit leaves RecordingDemoPath()
  // null.
  if (path.size() < sizeof(gRecordingPath)) std::memcpy(gRecordingPath, path.c_str(), path.size() + 1);
}

DemoRecorder::~DemoRecorder() { Finish(); }

void DemoRecorder::EndFrame() {
  if (finished_) return;
  if (held_) writer_.Write(*held_);
  DemoFrame f;
  f.inputs.swap(pending_);
  const double dt = engine_.time().frameStep();
  if (dt != frame_) f.dt = dt;
  heldHashes_ = sp::HashState(engine_);
  f.hash = static_cast<std::uint32_t>(sp::CombinedHash(heldHashes_));
  ++frames_;
  if (frames_ % kDemoTableEvery == 0) f.all = heldHashes_;
  held_ = std::move(f);
}

void DemoRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  if (held_) {
    held_->all = heldHashes_;
    writer_.Write(*held_);
    held_.reset();
  }
  input_.SetRecorder({});
  gRecordingPath[0] = '\0';
}

} // namespace app
