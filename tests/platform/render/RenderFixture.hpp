#pragma once
// A headless engine with a renderer (no GL context: only the CPU half runs) and helpers to
// place cameras and boxes.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "render/Camera.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/Renderer.hpp"
#include "support/EngineFixture.hpp"

namespace sptest {

class RenderFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    renderer_ = &static_cast<sp::Renderer&>(engine().AddSystem(std::make_unique<sp::Renderer>(engine())));
    renderer_->SetViewport(1280, 720);
  }

  // A camera at the origin looking down +Z.
  static sp::Camera& AddCamera(sp::Scene& s, float fov = 60.0f, const std::string& name = "Camera") {
    sp::Camera& cam = s.CreateObject(name).AddComponent<sp::Camera>();
    cam.fieldOfView = fov;
    cam.farClipPlane = 500.0f;
    return cam;
  }
  // A unit box with one material.
  sp::MeshRenderer& AddBox(sp::Scene& s, const std::string& name, glm::vec3 at, sp::Material m = sp::Material{},
                           sp::MeshPtr mesh = nullptr) {
    sp::GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<sp::MeshRenderer>(mesh ? mesh : box_, std::vector<sp::Material>{std::move(m)});
  }
  // The first camera's queue after preparing a frame.
  const sp::RenderQueue& Queue() {
    renderer_->PrepareFrame();
    EXPECT_GE(renderer_->PassCount(), 1u);
    return renderer_->Passes().front().meshes;
  }

  sp::Renderer* renderer_ = nullptr;
  sp::MeshPtr box_ = sp::MeshFactory::Cube();
};

} // namespace sptest
