#pragma once
// The animation step of the frame: advances every enabled animator and legacy animation on
// an active object by the frame's scaled time and fires their clip events. It also keeps
// the parsed animator graphs, one per file, shared by every animator that names it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimatorGraph.hpp"
#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

namespace sp {

class Animator;
class LegacyAnimation;

class AnimationSystem : public EngineSystem {
public:
  // Relative graph paths are read from under contentRoot (the working folder when empty).
  explicit AnimationSystem(std::filesystem::path contentRoot = {});

  // After LateUpdate: dt is the frame's scaled time, so a time scale of 0 holds every pose.
  void Animate(double dt) override;

  // The parsed graph of a file, read once; a file that fails logs one error and answers
  // null from then on.
  [[nodiscard]] std::shared_ptr<const AnimatorGraph> LoadGraph(const std::string& path);
  [[nodiscard]] const std::filesystem::path& contentRoot() const { return contentRoot_; }

  // Put a component on the per-frame list (components do this when enabled).
  void Add(Animator& animator);
  void Add(LegacyAnimation& animation);
  // Components on the lists (those switched off leave at the next step).
  [[nodiscard]] std::size_t ListedCount() const { return animators_.size() + legacy_.size(); }

private:
  std::filesystem::path contentRoot_;
  std::map<std::string, std::shared_ptr<const AnimatorGraph>> graphs_;
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<LegacyAnimation>> legacy_;
};

} // namespace sp
