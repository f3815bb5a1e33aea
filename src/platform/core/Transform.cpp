/*
 * Stores only local position, rotation and scale, and derives world values through the parent
 * chain. Setters for world values convert into the parent's space and end in the local setters,
 * which mark the node and its descendants dirty. LocalToWorld rebuilds the cached matrix on the
 * next read, ancestors first. SetParent relinks both sides of the hierarchy and, on request,
 * recomputes the local values so the world pose stays put.
 */
#include "core/Transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"

namespace sp {

void Transform::Reflect(TypeBuilder<Transform>&) {}

// The copy takes the local pose only: it starts with no parent, no children and a dirty matrix, so
// linking it into a tree is a separate step.
Transform::Transform(const Transform& o)
    : ComponentOf(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

void Transform::MarkDirty() {
  // A dirty node's descendants are always dirty too (cleaning a node cleans its ancestors
  // first), so the walk can stop at the first dirty node.
  if (dirty_) return;
  dirty_ = true;
  // Counts only the change from clean to dirty, so three moves between two matrix reads add one.
  ++worldChanges_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(glm::quat r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

const glm::mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position x
    // = 5, local x = 1 lands at 7.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(LocalToWorld()[3]); }
void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(p, 1.0f)) : p);
}
// Multiplied from quaternions rather than taken from the matrix, so scale does not leak into it.
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(glm::quat r) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r); }
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return rotation() * local; }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  glm::vec3 d = glm::normalize(dir);
  // Looking straight up or down: pick another up so the basis stays defined.
  if (std::abs(glm::dot(d, glm::normalize(worldUp))) > 0.9999f) worldUp = {0, 0, 1};
  SetRotation(glm::quatLookAtLH(d, worldUp));
}

void Transform::Translate(glm::vec3 delta) { SetPosition(position() + delta); }
void Transform::Rotate(glm::vec3 degrees) { SetLocalRotation(localRotation_ * glm::quat(glm::radians(degrees))); }

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Each step looks at direct children only and takes the first with that name, without
// backtracking: given two children "Arm", "Arm/Hand" is sought under the first alone. An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == step) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

// The walk starts at the object itself, so it counts as its own child; this is how SetParent
// refuses to parent an object to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    LogWarning("cannot put \"{}\" under its own descendant", gameObject().name());
    return;
  }
  if (parent && parent->gameObject().IsTemplate() != gameObject().IsTemplate()) {
    LogWarning("cannot mix template and scene objects in one tree (\"{}\")", gameObject().name());
    return;
  }
  // Read before the links change, since afterwards these would go through the new parent. Reading
  // the position also cleans the node, so the MarkDirty below does reach the descendants.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local 0.5; the floor avoids dividing by a zero
    // scale.
    SetLocalScale(worldScale / glm::max(ps, glm::vec3(1e-6f)));
  }
  if (!gameObject().IsTemplate())
    gameObject().RefreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

} // namespace sp
