/*
 * Turns a game object into a textual path and back. Both directions count same-named siblings in
 * the order the scene or the parent transform lists them, so a written index leads back to its
 * object only while that order and the names stay unchanged. Writing climbs from the object to its
 * root; reading descends from the roots, replacing the candidate list with the children of each
 * object it finds.
 */
#include "app/ObjectPaths.hpp"

#include <charconv>
#include <vector>

#include "core/Scene.hpp"

namespace app {

namespace {
std::vector<sp::GameObject*> Siblings(const sp::GameObject& o) {
  std::vector<sp::GameObject*> out;
  if (sp::Transform* p = o.transform().Parent()) {
    for (sp::Transform* c : p->Children()) out.push_back(&c->gameObject());
  } else {
    out = o.scene().Roots();
  }
  return out;
}

std::string Step(const sp::GameObject& o) {
  // index is the object's place among siblings of its name, same is how many share that name.
  // Among children A, B, A the last one gives A#1, while B stays bare.
  int index = -1, same = 0;
  for (sp::GameObject* s : Siblings(o)) {
    if (s->name() != o.name()) continue;
    if (s == &o) index = same;
    ++same;
  }
  return same > 1 ? o.name() + "#" + std::to_string(index) : o.name();
}
} // namespace

std::string PathOf(const sp::GameObject& object) {
  std::string path;
  // The climb starts at the leaf, so each step goes in front: /Leaf, then /Child/Leaf, then
  // /Root/Child/Leaf.
  for (const sp::GameObject* o = &object; o;
       o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    path = "/" + Step(*o) + path;
  return path;
}

sp::GameObject* ResolvePath(const sp::Scene& scene, std::string_view path, std::string& error) {
  if (path.empty() || path.front() != '/') {
    error = "an object path starts with /";
    return nullptr;
  }
  std::vector<sp::GameObject*> candidates = scene.Roots();
  sp::GameObject* at = nullptr;
  std::string_view rest = path.substr(1);
  std::string walked;
  while (true) {
    const std::size_t slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    int k = 0;
    // The part after the last # is an index only when all of it is a number of 0 or more;
    // otherwise the # stays part of the name. Door#2 asks for the third Door, Door#x for the first
    // object called exactly that.
    if (const std::size_t hash = step.rfind('#'); hash != std::string_view::npos) {
      std::string_view num = step.substr(hash + 1);
      auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), k);
      if (ec == std::errc() && p == num.data() + num.size() && k >= 0) step = step.substr(0, hash);
      else k = 0;
    }
    if (step.empty()) {
      error = "empty step in object path " + std::string(path);
      return nullptr;
    }
    sp::GameObject* found = nullptr;
    int seen = 0;
    for (sp::GameObject* c : candidates)
      if (c->name() == step && seen++ == k) {
        found = c;
        break;
      }
    walked += "/" + std::string(rest.substr(0, slash));
    if (!found) {
      error = "no object at " + walked;
      return nullptr;
    }
    at = found;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
    candidates.clear();
    for (sp::Transform* c : at->transform().Children()) candidates.push_back(&c->gameObject());
  }
  return at;
}

} // namespace app
