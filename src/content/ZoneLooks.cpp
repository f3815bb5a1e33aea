/*
 * Makes looks as plain values and copies one over the renderer's settings as a whole, so a field
 * that a look leaves unset takes its RenderSettings default, not the previous look's value.
 */
#include "content/ZoneLooks.hpp"

#include "core/Engine.hpp"
#include "render/Renderer.hpp"

namespace content {

sp::RenderSettings ZoneLooks::DesertDen() {
  sp::RenderSettings look;
  look.skyColor = {0.4f, 0.58f, 0.85f};
  look.fogColor = {0.85f, 0.79f, 0.66f};
  look.ambientColor = {0.42f, 0.4f, 0.36f};
  look.fogStart = 40.0f;
  look.fogEnd = 260.0f;
  return look;
}

void ZoneLooks::Apply(sp::Engine& engine, const sp::RenderSettings& look) {
  if (auto* renderer = engine.System<sp::Renderer>()) renderer->settings() = look;
}

} // namespace content
