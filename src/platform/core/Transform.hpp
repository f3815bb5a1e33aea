#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy.
// World values are derived on demand and cached until the object or an ancestor moves.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "core/Component.hpp"

namespace sp {

class Transform final : public ComponentOf<Transform> {
public:
  static constexpr const char* kTypeName = "Transform";
  static void Reflect(TypeBuilder<Transform>& t);

  Transform() = default;
  Transform(const Transform& o);

  // --- Local values (relative to the parent) ---
  [[nodiscard]] glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  [[nodiscard]] glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat r);
  [[nodiscard]] glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);
  // Local rotation as Euler angles in degrees.
  [[nodiscard]] glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // --- World values ---
  [[nodiscard]] glm::vec3 position() const;
  void SetPosition(glm::vec3 p);
  [[nodiscard]] glm::quat rotation() const;
  void SetRotation(glm::quat r);
  [[nodiscard]] glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  [[nodiscard]] glm::vec3 lossyScale() const;
  // Unit vectors of the object's axes in world space (forward is +Z).
  [[nodiscard]] glm::vec3 forward() const;
  [[nodiscard]] glm::vec3 right() const;
  [[nodiscard]] glm::vec3 up() const;
  // Local-to-world matrix.
  [[nodiscard]] const glm::mat4& LocalToWorld() const;
  // Counts the times the world pose went out of date (this object, an ancestor or the
  // hierarchy moved). Read it with LocalToWorld: an unchanged count since then means an
  // unchanged matrix, so a system can skip what did not move without comparing matrices.
  [[nodiscard]] std::uint32_t worldChanges() const { return worldChanges_; }
  [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  [[nodiscard]] glm::vec3 TransformDirection(glm::vec3 local) const;
  // Turn so that forward points at the target.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
  // Move by a vector in world space.
  void Translate(glm::vec3 delta);
  // Rotate about the local axes by Euler degrees.
  void Rotate(glm::vec3 degrees);

  // --- Hierarchy ---
  [[nodiscard]] Transform* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  [[nodiscard]] Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  [[nodiscard]] Transform& root();
  // A descendant by a path of names ("Arm/Hand"), inactive ones included; null if absent.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  // Reparent; with keepWorld the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool keepWorld = true);
  [[nodiscard]] bool IsChildOf(const Transform& other) const;

private:
  friend class Scene;
  void MarkDirty();

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint32_t worldChanges_ = 0;
};

} // namespace sp
