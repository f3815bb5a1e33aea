#pragma once
// Object paths of the console: "/Root/Child#1/Leaf", a name per step from a root of the
// scene, inactive objects included; "Name#K" is the K-th sibling of that name (from 0).

#include <string>
#include <string_view>

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace app {

// The unique path of an object; steps whose name is shared with a sibling carry "#K".
std::string PathOf(const sp::GameObject& object);
// The object at the path, or null with `error` set.
sp::GameObject* ResolvePath(const sp::Scene& scene, std::string_view path, std::string& error);

} // namespace app
