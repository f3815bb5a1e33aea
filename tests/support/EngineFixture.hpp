#pragma once
// A fresh headless engine in a temporary data folder for each test, with time moved by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.hpp"
#include "core/SceneBuilder.hpp"

namespace sptest {

// A scene builder from a function; Prepare may be given for background-load tests.
class LambdaBuilder final : public sp::SceneBuilder {
public:
  LambdaBuilder(std::function<void(sp::Scene&)> build,
                std::function<void(const std::function<void(float)>&)> prepare = {})
      : build_(std::move(build)), prepare_(std::move(prepare)) {}
  void Prepare(const std::function<void(float)>& progress) override {
    if (prepare_) prepare_(progress);
  }
  void Build(sp::Scene& scene) override { build_(scene); }

private:
  std::function<void(sp::Scene&)> build_;
  std::function<void(const std::function<void(float)>&)> prepare_;
};

// A unique empty folder removed when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override;
  void TearDown() override;
  // Adjust the engine's settings before SetUp creates the engine.
  virtual void Configure(sp::EngineConfig&) {}

  // Register scene `index` with this builder function.
  void DefineScene(int index, std::function<void(sp::Scene&)> build);
  // Load a scene built by the function (as scene 0) and run its first frame.
  sp::Scene& Load(std::function<void(sp::Scene&)> build);
  // Run n frames of 1/60 s.
  void Frames(int n);
  sp::Engine& engine() { return *engine_; }
  sp::Scene& scene() { return engine_->scene(); }

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<sp::Engine> engine_;
};

// Events recorded by the probe components of a test, in the order they happened.
std::vector<std::string>& Events();

} // namespace sptest
