// Particles spawn, age and die in scaled time, stop while the game is paused, and are drawn
// as quads that face the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"

namespace {

using sp::ParticleEmitter;
using sp::ParticleSettings;

// Runs particle emitters frame by frame at 60 frames a second and checks how many particles live,
// how old they are and which quads they turn into. AddEmitter loads a scene with a camera and one
// emitter, and loading already runs one frame, so a burst is out before the test reads anything.
// Simulation tests then call Frames and read the emitter, while drawing tests call PrepareFrame
// and read the particle queue of the first pass.
class ParticleTest : public sptest::RenderFixture {
protected:
  ParticleEmitter& AddEmitter(const ParticleSettings& s, glm::vec3 at = {0, 0, 10}) {
    // The emitter is created inside the callback, so its address is carried out through this
    // pointer. It belongs to the loaded scene, and the returned reference is good only as long as
    // that object exists.
    ParticleEmitter* e = nullptr;
    Load([&](sp::Scene& scene) {
      AddCamera(scene);
      sp::GameObject& o = scene.CreateObject("Effect");
      o.transform().SetPosition(at);
      e = &o.AddComponent<ParticleEmitter>(s);
    });
    return *e;
  }
  static ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.burstCount = count;
    // A rate of zero leaves the burst as the sole source, so tests can count particles exactly.
    s.rate = 0.0f;
    s.lifetime = lifetime;
    return s;
  }
};

TEST_F(ParticleTest, ABurstAppearsAgesAndDiesInScaledTime) {
  // Load ran one frame: the burst is already out and one frame old.
  ParticleEmitter& e = AddEmitter(Burst(5, 0.5f));
  ASSERT_EQ(e.ParticleCount(), 5);
  Frames(27); // 0.45 s old

  EXPECT_EQ(e.ParticleCount(), 5);
  EXPECT_GT(e.Particles()[0].age, 0.4f);
  // Now 31 frames have passed, about 0.517 s, just over the lifetime of 0.5 s.
  Frames(4);
  EXPECT_EQ(e.ParticleCount(), 0) << "they die once their lifetime has passed";
}

TEST_F(ParticleTest, NothingSpawnsAgesOrMovesWhileTimeIsStopped) {
  ParticleSettings s = Burst(0, 2.0f);
  s.rate = 60.0f;
  s.startSpeed = 3.0f;
  ParticleEmitter& e = AddEmitter(s);
  Frames(10);
  const int before = e.ParticleCount();
  ASSERT_GT(before, 0);
  // A copy and not a reference, because a reference would change along with the particle and the
  // comparisons below would prove nothing.
  const sp::Particle first = e.Particles()[0];
  engine().time().SetTimeScale(0.0f);
  e.Emit(10); // asked for while paused: waits for time to move
  Frames(30);
  EXPECT_EQ(e.ParticleCount(), before);
  EXPECT_EQ(e.Particles()[0].age, first.age);
  EXPECT_EQ(e.Particles()[0].position, first.position);
  engine().time().SetTimeScale(1.0f);
  Frames(1);
  // One frame at a rate of 60 adds about one particle to the ten asked for. The upper limit of 12
  // leaves room for a carried fraction, but not for the 30 that the paused frames would have
  // brought.
  EXPECT_GE(e.ParticleCount(), before + 10) << "the burst asked for while paused comes out";
  EXPECT_LE(e.ParticleCount(), before + 12);
  EXPECT_GT(e.Particles()[0].age, first.age);
}

TEST_F(ParticleTest, TheRateFollowsScaledTime) {
  ParticleSettings s = Burst(0, 10.0f);
  s.rate = 30.0f;
  ParticleEmitter& e = AddEmitter(s);
  // Starts the count from zero whatever the loading frame brought out. The lifetime of 10 s is
  // longer than the test, so no particle dies while they are counted.
  e.Clear();
  Frames(60); // one second: 30 particles
  EXPECT_EQ(e.ParticleCount(), 30);
  engine().time().SetTimeScale(0.5f);
  Frames(60); // half a second of game time: 15 more
  EXPECT_EQ(e.ParticleCount(), 45);
}

TEST_F(ParticleTest, DurationAndCapLimitEmission) {
  ParticleSettings s = Burst(0, 10.0f);
  s.rate = 60.0f;
  s.duration = 0.255f; // 15.3 particles' worth
  ParticleEmitter& e = AddEmitter(s);
  Frames(60);
  // The emitter has to stop partway through a frame's time: 0.255 s * 60 is 15.3, and the fraction
  // makes no particle.
  EXPECT_EQ(e.ParticleCount(), 15);
  EXPECT_FALSE(e.IsEmitting());

  // A duration of zero sets no time limit, so here the cap alone holds the number down.
  s.duration = 0.0f;
  s.maxParticles = 20;
  e.settings = s;
  e.Play();
  Frames(120);
  EXPECT_EQ(e.ParticleCount(), 20);
  // Reaching the cap blocks new particles but does not end the emission.
  EXPECT_TRUE(e.IsEmitting());
  e.Stop();
  Frames(1);
  EXPECT_FALSE(e.IsEmitting());
}

TEST_F(ParticleTest, ParticlesLeaveInsideTheConeAndGravityPullsThemDown) {
  ParticleSettings s = Burst(200, 5.0f);
  s.startSpeed = 4.0f;
  s.coneAngle = 20.0f;
  // The cap is set above the burst of 200 so that it cannot cut it short.
  s.maxParticles = 500;
  ParticleEmitter& e = AddEmitter(s, {0, 0, 0});
  const float cosCone = std::cos(glm::radians(20.0f));
  for (const sp::Particle& p : e.Particles()) {
    ASSERT_NEAR(glm::length(p.velocity), 4.0f, 1e-3f);
    // The z part of a unit vector is the cosine of its angle to forward, so a larger value means a
    // narrower angle. The limit is about 0.94.
    EXPECT_GE(glm::normalize(p.velocity).z, cosCone - 1e-4f) << "outside the cone around forward (+Z)";
  }
  // Turned on after the launch speeds were checked, since a pull would change them. Half a second
  // at 9.81 then takes about 4.9 off the vertical speed.
  e.settings.gravity = 1.0f;
  const float vy = e.Particles()[0].velocity.y;
  Frames(30);
  EXPECT_NEAR(e.Particles()[0].velocity.y, vy - 9.81f * 0.5f, 0.05f);
}

TEST_F(ParticleTest, SwitchingTheEffectOffClearsItAndOnFiresTheBurstAgain) {
  ParticleEmitter& e = AddEmitter(Burst(4, 1.0f));
  ASSERT_EQ(e.ParticleCount(), 4);
  e.gameObject().SetActive(false);
  // No frame runs before this check: switching the object off must clear the particles at once.
  EXPECT_EQ(e.ParticleCount(), 0);
  Frames(5);
  EXPECT_EQ(e.ParticleCount(), 0) << "an inactive emitter is not simulated";
  e.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(e.ParticleCount(), 4);
}

TEST_F(ParticleTest, SizeAndColourChangeOverLife) {
  ParticleSettings s = Burst(1, 1.0f);
  s.startSize = 1.0f;
  s.endSize = 3.0f;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  s.startSpeed = 0.0f;
  ParticleEmitter& e = AddEmitter(s);
  Frames(30); // half the life
  const sp::Particle& p = e.Particles()[0];
  // Halfway between 1 and 3. A single frame too many would add 2 / 60, about 0.033, and miss the
  // tolerance.
  EXPECT_NEAR(e.SizeOf(p), 2.0f, 0.01f);
  EXPECT_NEAR(e.ColorOf(p).r, 0.5f, 0.02f);
  EXPECT_NEAR(e.ColorOf(p).a, 0.5f, 0.02f);
}

TEST_F(ParticleTest, QuadsFaceTheCamera) {
  ParticleSettings s = Burst(3, 1.0f);
  s.startSize = s.endSize = 2.0f;
  s.startSpeed = 0.0f;
  AddEmitter(s, {0, 0, 10});
  renderer_->PrepareFrame();
  const sp::ParticleQueue& q = renderer_->Passes()[0].particles;
  ASSERT_EQ(q.QuadCount(), 3u);
  // Three particles of one emitter have the same look, so they must fit in one batch.
  ASSERT_EQ(q.Batches().size(), 1u);
  EXPECT_EQ(q.Batches()[0].quadCount, 3u);
  for (const sp::ParticleVertex& v : q.Vertices()) {
    EXPECT_NEAR(v.position.z, 10.0f, 1e-4f) << "the quad lies across the view direction";
    // A size of 2 is the full width, so the corners lie 1 to each side of the centre. They share
    // one depth only if the quad is square to the view.
    EXPECT_NEAR(std::abs(v.position.x), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(v.position.y), 1.0f, 1e-4f);
  }
}

TEST_F(ParticleTest, EffectsBehindTheCameraMakeNoQuads) {
  ParticleSettings s = Burst(3, 1.0f);
  s.startSpeed = 0.0f;
  AddEmitter(s, {0, 0, -10});
  renderer_->PrepareFrame();
  EXPECT_EQ(renderer_->Passes()[0].particles.QuadCount(), 0u);
  // An effect that is out of view must not leave an empty batch behind either.
  EXPECT_TRUE(renderer_->Passes()[0].particles.Batches().empty());
}

TEST_F(ParticleTest, FarEmittersDrawFirstAndBlendModesSplitBatches) {
  ParticleSettings glow = Burst(2, 1.0f);
  glow.blend = sp::ParticleBlend::Additive;
  glow.startSpeed = 0.0f;
  // Copied once glow is complete, so the two differ in blend and shape alone.
  ParticleSettings puff = glow;
  puff.blend = sp::ParticleBlend::Alpha;
  puff.shape = sp::ParticleShape::Smoke;
  // The objects are created from near to far, the reverse of the drawing order, so a queue that
  // kept the creation order would fail.
  Load([&](sp::Scene& scene) {
    AddCamera(scene);
    scene.CreateObject("Near").AddComponent<ParticleEmitter>(puff).transform().SetPosition({0, 0, 5});
    scene.CreateObject("Far").AddComponent<ParticleEmitter>(glow).transform().SetPosition({0, 0, 50});
    scene.CreateObject("Farther").AddComponent<ParticleEmitter>(glow).transform().SetPosition({1, 0, 60});
  });
  renderer_->PrepareFrame();
  const sp::ParticleQueue& q = renderer_->Passes()[0].particles;
  // Sorted by distance the order is 60, 50, 5. The first two look alike and merge into 2 + 2
  // quads, and the near smoke has to start a batch of its own.
  ASSERT_EQ(q.Batches().size(), 2u);
  EXPECT_EQ(q.Batches()[0].blend, sp::ParticleBlend::Additive);
  EXPECT_EQ(q.Batches()[0].quadCount, 4u) << "the two far glows share a batch";
  EXPECT_EQ(q.Batches()[1].shape, sp::ParticleShape::Smoke);
  EXPECT_NEAR(q.Vertices().front().position.z, 60.0f, 1e-4f);
  EXPECT_NEAR(q.Vertices().back().position.z, 5.0f, 1e-4f);
}

struct PresetCase {
  const char* name;
  ParticleSettings (*make)();
};

// ParticleTest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class PresetTest : public ParticleTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetTest, ShowsParticlesSoonAndClearsUpWhenStopped) {
  const ParticleSettings s = GetParam().make();
  EXPECT_GT(s.lifetime, 0.0f);
  EXPECT_GT(s.maxParticles, 0);
  ParticleEmitter& e = AddEmitter(s);
  // The highest count is kept, starting with the frame that loading ran, because a short flash may
  // be gone again before the six frames are over.
  int most = e.ParticleCount();
  for (int f = 0; f < 6; ++f) {
    Frames(1);
    most = std::max(most, e.ParticleCount());
  }
  EXPECT_GT(most, 0) << GetParam().name;
  EXPECT_LE(most, s.maxParticles);
  e.Stop();
  // Stop ends the emission but leaves living particles to age, so the test waits one lifetime. The
  // cast drops a part of a frame and the two extra frames make up for it: 0.5 s gives 32 frames.
  Frames(static_cast<int>(s.lifetime * 60.0f) + 2);
  EXPECT_EQ(e.ParticleCount(), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetTest,
                         ::testing::Values(PresetCase{"MuzzleFlash", &sp::ParticlePresets::MuzzleFlash},
                                           PresetCase{"Blood", &sp::ParticlePresets::Blood},
                                           PresetCase{"Dust", &sp::ParticlePresets::Dust},
                                           PresetCase{"Sparks", &sp::ParticlePresets::Sparks},
                                           PresetCase{"Fire", &sp::ParticlePresets::Fire},
                                           PresetCase{"Smoke", &sp::ParticlePresets::Smoke},
                                           PresetCase{"Explosion", &sp::ParticlePresets::Explosion}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
