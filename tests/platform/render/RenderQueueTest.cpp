// What the renderer queues: only switched-on renderers on active objects, only what the
// camera can see, equal looks batched together, in an order that stays the same.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.hpp"
#include "core/DebugLog.hpp"
#include "render/Light.hpp"
#include "render/TextureFactory.hpp"
#include "store/PrefsStore.hpp"

namespace {

using sp::Material;

// Checks, without a GL context, which meshes reach a camera's queue, how they are grouped into
// batches, and which cameras and sun a prepared frame holds. A test builds its scene in the Load
// callback, keeps pointers to what it will change later, and then reads the first pass through
// Queue(). Queue() prepares a new frame on every call, so a changed flag or field shows up without
// stepping the engine. Positions() reduces the instances to world positions, so one list
// comparison checks both what was chosen and in which order.
class RenderQueueTest : public sptest::RenderFixture {
protected:
  // Positions of the instances in drawing order.
  static std::vector<glm::vec3> Positions(const sp::RenderQueue& q) {
    std::vector<glm::vec3> out;
    // Column 3 of a glm matrix is the translation, so this yields the world position and drops w.
    // Rotation and scale play no part in the comparisons.
    for (const glm::mat4& m : q.Instances()) out.emplace_back(m[3]);
    return out;
  }
};

// Covers three ways of being off: the component's own flag, the object's own flag and an inactive
// parent. All of them change after loading, so a queue that trusted the state at creation would
// fail.
TEST_F(RenderQueueTest, SwitchedOffRenderersAndInactiveObjectsAreNotQueued) {
  sp::MeshRenderer* disabled = nullptr;
  sp::GameObject* hidden = nullptr;
  sp::GameObject* parent = nullptr;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "Shown", {0, 0, 10});
    disabled = &AddBox(s, "Disabled", {1, 0, 10});
    hidden = &AddBox(s, "Hidden", {2, 0, 10}).gameObject();
    parent = &s.CreateObject("Parent");
    // The child's own flag is left alone throughout, so only its parent's state can take it out of
    // the queue.
    AddBox(s, "Child", {3, 0, 10}).transform().SetParent(&parent->transform());
  });
  disabled->SetEnabled(false);
  hidden->SetActive(false);
  parent->SetActive(false);
  EXPECT_EQ(Positions(Queue()), (std::vector<glm::vec3>{{0, 0, 10}}));

  // Hidden stays inactive here, which is why the second list goes from x = 1 straight to x = 3.
  disabled->SetEnabled(true);
  parent->SetActive(true);
  EXPECT_EQ(Positions(Queue()), (std::vector<glm::vec3>{{0, 0, 10}, {1, 0, 10}, {3, 0, 10}}))
      << "switched back on, they draw again, in creation order";
}

TEST_F(RenderQueueTest, ARendererSwitchedOffAfterItWasListedIsStillNotDrawn) {
  // The queue checks the flags itself, not only the renderer's list.
  sp::MeshRenderer* box = nullptr;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    box = &AddBox(s, "Box", {0, 0, 5});
  });
  std::vector<sp::MeshRenderer*> offered{box};
  // The box is put in the list first and switched off second, so Build gets a list that is already
  // out of date.
  box->SetEnabled(false);
  sp::RenderQueue q;
  const sp::CameraView view = scene().Find("Camera")->GetComponent<sp::Camera>()->TakeView(16.0f / 9.0f);
  q.Build(view, offered);
  EXPECT_TRUE(q.Batches().empty());
  // A renderer turned away because of its flags counts as skipped; culled is for those outside the
  // view.
  EXPECT_EQ(q.Stats().skipped, 1u);
}

TEST_F(RenderQueueTest, DestroyedObjectsLeaveTheQueue) {
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "A", {0, 0, 5});
    AddBox(s, "B", {1, 0, 5});
  });
  EXPECT_EQ(Queue().Stats().drawn, 2u);
  scene().Destroy(*scene().Find("A"));
  // A frame runs between Destroy and the checks, so they describe the state after the engine has
  // stepped.
  Frames(1);
  EXPECT_EQ(Positions(Queue()), (std::vector<glm::vec3>{{1, 0, 5}}));
  // The renderer's own list must shrink as well: an entry left behind would refer to a component
  // that is gone.
  EXPECT_EQ(renderer_->TrackedRenderers(), 1u);
}

// One box for CullTest. The mesh is a unit cube, so the scale is also its size in world units
// along each axis, centred on the position.
struct CullCase {
  const char* what;
  glm::vec3 position;
  glm::vec3 scale;
  bool drawn;
};

class CullTest : public sptest::RenderFixture, public ::testing::WithParamInterface<CullCase> {};

// The scene holds a single box, so the counts must be one drawn and none culled, or the reverse.
// Checking both also catches a box that was skipped for some other reason.
TEST_P(CullTest, OnlyWhatTheCameraCanSeeIsQueued) {
  const CullCase& c = GetParam();
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "Box", c.position).transform().SetLocalScale(c.scale);
  });
  const sp::RenderQueue& q = Queue();
  EXPECT_EQ(q.Stats().drawn, c.drawn ? 1u : 0u) << c.what;
  EXPECT_EQ(q.Stats().culled, c.drawn ? 0u : 1u) << c.what;
}

// With a 60 degree vertical view at 1280x720, the camera sees 10 * tan(30) = 5.8 up and down at z
// = 10, and 5.8 * 16 / 9 = 10.3 to each side. The box at x = -40 is well outside. The wall at x =
// -30 is 50 wide, so it reaches from -55 to -5 and its near end is in view: the test must use the
// bounds, not the centre. The far plane is at 500, so the box at 600 is out.
INSTANTIATE_TEST_SUITE_P(
    Cases, CullTest,
    ::testing::Values(CullCase{"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
                      CullCase{"behind the camera", {0, 0, -10}, {1, 1, 1}, false},
                      CullCase{"straddling the near plane", {0, 0, 0.3f}, {1, 1, 1}, true},
                      CullCase{"far to the left", {-40, 0, 10}, {1, 1, 1}, false},
                      CullCase{"far above", {0, 30, 10}, {1, 1, 1}, false},
                      CullCase{"beyond the far plane", {0, 0, 600}, {1, 1, 1}, false},
                      CullCase{"a wide wall whose middle is off to the side", {-30, 0, 10}, {50, 1, 1}, true},
                      CullCase{"inside the camera's box", {0, 0, 0}, {4, 4, 4}, true}));

// A batch needs the same mesh, colour and texture. Eight objects therefore give four batches:
// three red boxes, three blue ones, the camouflaged box, which differs from red only by texture,
// and the ball, which differs only by mesh.
TEST_F(RenderQueueTest, EqualLooksShareABatchInCreationOrder) {
  const sp::ImagePtr camo = sp::TextureFactory::Camouflage(sp::CamoPalette::Desert, 1);
  const Material red({1, 0, 0, 1}), blue({0, 0, 1, 1}), redCamo({1, 0, 0, 1}, camo);
  Load([&](sp::Scene& s) {
    AddCamera(s);
    for (int i = 0; i < 6; ++i) AddBox(s, "Box", {static_cast<float>(i), 0, 20}, i % 2 == 0 ? red : blue);
    AddBox(s, "Camo", {-1, 0, 20}, redCamo);
    AddBox(s, "Ball", {-2, 0, 20}, red, sp::MeshFactory::Sphere());
  });
  const sp::RenderQueue& q = Queue();
  ASSERT_EQ(q.Batches().size(), 4u) << "red boxes, blue boxes, the textured box and the ball";
  std::size_t instances = 0;
  for (const sp::DrawBatch& b : q.Batches()) {
    instances += b.instanceCount;
    EXPECT_FALSE(b.transparent);
    // Picks out the plain red batch: the mesh test rules out the ball and the texture test rules
    // out the camouflaged box.
    if (b.mesh == box_ && b.color == red.color && !b.texture) {
      ASSERT_EQ(b.instanceCount, 3u);
      // Red boxes were created for i = 0, 2 and 4, so instance k of the batch lies at x = 2 * k. A
      // batch's instances sit side by side in the shared array, starting at firstInstance.
      for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(q.Instances()[b.firstInstance + k][3].x, static_cast<float>(2 * k))
            << "creation order inside a batch";
    }
  }
  EXPECT_EQ(instances, 8u);
  EXPECT_EQ(q.Instances().size(), 8u);
}

TEST_F(RenderQueueTest, TheOrderIsTheSameEveryFrame) {
  Load([&](sp::Scene& s) {
    AddCamera(s);
    // Mixes four colours with two alphas: i = 0, 5, 10, 15, 20 and 25 are see-through, the other
    // 24 solid. Both the batching and the distance sort therefore have work to do.
    for (int i = 0; i < 30; ++i)
      AddBox(s, "Box", {static_cast<float>(i % 7) - 3, static_cast<float>(i % 3), 15.0f + static_cast<float>(i)},
             Material({static_cast<float>(i % 4) / 4.0f, 0.5f, 0.5f, i % 5 == 0 ? 0.5f : 1.0f}));
  });
  // Positions are copied out, so later frames can rebuild the queue without changing what they are
  // compared with.
  const auto first = Positions(Queue());
  const auto batches = Queue().Batches().size();
  for (int f = 0; f < 5; ++f) {
    Frames(1);
    EXPECT_EQ(Positions(Queue()), first);
    EXPECT_EQ(Queue().Batches().size(), batches);
  }
}

// Solid draws come first even when they are farther away, because glass has to blend over what is
// already in the picture. The see-through ones follow from far to near, whatever their creation
// order.
TEST_F(RenderQueueTest, SeeThroughMaterialsComeLastFarthestFirst) {
  const Material glass({1, 1, 1, 0.5f}), redGlass({1, 0, 0, 0.5f});
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "NearGlass", {0, 0, 5}, glass);
    AddBox(s, "Solid", {0, 0, 30}, Material({1, 1, 1, 1}));
    AddBox(s, "FarGlass", {0, 0, 20}, glass);
    AddBox(s, "MidRedGlass", {0, 0, 12}, redGlass);
    // With alpha 0 there is nothing to see, so this box must not appear in the queue at all.
    AddBox(s, "Invisible", {1, 0, 20}, Material({1, 1, 1, 0.0f}));
  });
  const sp::RenderQueue& q = Queue();
  EXPECT_EQ(Positions(q), (std::vector<glm::vec3>{{0, 0, 30}, {0, 0, 20}, {0, 0, 12}, {0, 0, 5}}));
  // Clear glass lies at z = 20 and z = 5 with red glass at z = 12 between them. One batch for both
  // clear panes would draw them together, and the red pane would then be blended out of turn.
  ASSERT_EQ(q.Batches().size(), 4u) << "the two clear panes must not merge across the red one between them";
  EXPECT_FALSE(q.Batches()[0].transparent);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(q.Batches()[i].transparent);
}

TEST_F(RenderQueueTest, NeighbouringEqualSeeThroughDrawsShareABatch) {
  // Instances of one draw are blended in instance order, so far-to-near survives the merge.
  const Material glass({1, 1, 1, 0.5f});
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "Near", {0, 0, 5}, glass);
    AddBox(s, "Far", {0, 0, 20}, glass);
  });
  const sp::RenderQueue& q = Queue();
  ASSERT_EQ(q.Batches().size(), 1u);
  // The near pane was created first but comes out second, so the merged batch keeps distance order
  // rather than creation order.
  EXPECT_EQ(Positions(q), (std::vector<glm::vec3>{{0, 0, 20}, {0, 0, 5}}));
}

// The last number of each part picks its submesh, so the combined mesh has slots 0, 1 and 2 but
// the renderer ends up with two materials. Slot 0 is red, slot 1 is green, and slot 2 falls back
// to the last entry, green again.
TEST_F(RenderQueueTest, EachSubmeshDrawsWithItsSlotAndExtraSlotsUseTheLastMaterial) {
  const sp::MeshPtr soldier = sp::MeshFactory::Combine({{box_, glm::mat4(1.0f), 0},
                                                        {box_, glm::translate(glm::mat4(1.0f), {0, 1, 0}), 1},
                                                        {box_, glm::translate(glm::mat4(1.0f), {0, 2, 0}), 2}});
  Load([&](sp::Scene& s) {
    AddCamera(s);
    sp::MeshRenderer& r = AddBox(s, "Soldier", {0, 0, 10}, Material({1, 0, 0, 1}), soldier);
    r.materials.push_back(Material({0, 1, 0, 1}));
  });
  const sp::RenderQueue& q = Queue();
  // The two green parts look alike but are different submeshes, so they stay separate batches.
  ASSERT_EQ(q.Batches().size(), 3u) << "one draw per submesh";
  int greens = 0;
  for (const sp::DrawBatch& b : q.Batches())
    if (b.color == glm::vec4(0, 1, 0, 1)) greens += static_cast<int>(b.instanceCount);
  EXPECT_EQ(greens, 2) << "slot 2 has no material of its own and takes the last one";
}

// Both objects are active and switched on, yet there is nothing to draw. They must be counted as
// skipped and must not break the build through a null mesh or empty geometry.
TEST_F(RenderQueueTest, AMeshWithoutTrianglesOrARendererWithoutAMeshIsSkipped) {
  Load([&](sp::Scene& s) {
    AddCamera(s);
    s.CreateObject("NoMesh").AddComponent<sp::MeshRenderer>();
    AddBox(s, "Empty", {0, 0, 5}, Material{}, std::make_shared<sp::Mesh>());
  });
  const sp::RenderQueue& q = Queue();
  EXPECT_TRUE(q.Batches().empty());
  EXPECT_EQ(q.Stats().skipped, 2u);
}

TEST_F(RenderQueueTest, ANarrowerFieldOfViewZoomsIn) {
  sp::Camera* cam = nullptr;
  Load([&](sp::Scene& s) {
    cam = &AddCamera(s, 60.0f);
    // 20 degrees off the axis: inside a 60 degree view, outside a 20 degree one.
    AddBox(s, "Side", {0, std::tan(glm::radians(20.0f)) * 20.0f, 20}).transform().SetLocalScale(glm::vec3(0.2f));
  });
  // ProjectionMatrix returns a value, so this copy still describes the 60 degree view after the
  // field changes.
  const glm::mat4 wide = cam->ProjectionMatrix(16.0f / 9.0f);
  EXPECT_EQ(Queue().Stats().drawn, 1u);
  cam->fieldOfView = 20.0f;
  const glm::mat4 narrow = cam->ProjectionMatrix(16.0f / 9.0f);
  // The vertical scale is 1 / tan(fov / 2): about 1.73 at 60 degrees and 5.67 at 20, a factor of
  // 3.3. The box sits 7.3 up at z = 20, where the half height of the view shrinks from 11.5 to
  // 3.5.
  EXPECT_GT(narrow[1][1], wide[1][1] * 2.5f) << "the picture is magnified";
  EXPECT_NEAR(narrow[0][0] / narrow[1][1], 9.0f / 16.0f, 1e-5f) << "the aspect ratio is kept";
  EXPECT_EQ(Queue().Stats().drawn, 0u);
  EXPECT_EQ(Queue().Stats().culled, 1u);
}

TEST_F(RenderQueueTest, TheCameraKeepsItsRightOnTheRightOfThePicture) {
  // Turned to look back along -Z, the camera's right is world -X: that side must land on
  // screen right, or the whole picture would be mirrored.
  sp::Camera* cam = nullptr;
  Load([&](sp::Scene& s) {
    cam = &AddCamera(s);
    cam->transform().SetPosition({0, 0, 10});
    cam->transform().LookAt({0, 0, 0});
  });
  const sp::CameraView v = cam->TakeView(1.0f);
  // Projects a world point and divides by w, giving picture coordinates from -1 to 1 with +x to
  // the right and +y up.
  auto ndc = [&](glm::vec3 p) {
    const glm::vec4 c = v.viewProjection * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
  };
  EXPECT_NEAR(v.right.x, -1.0f, 1e-5f);
  // One unit to the right at a distance of 5 lands at 1 / (5 * tan(30)) = 0.35 in a square view,
  // so a mirrored projection would give -0.35 and fail clearly.
  EXPECT_GT(ndc(v.position + v.forward * 5.0f + v.right).x, 0.1f);
  EXPECT_GT(ndc(v.position + v.forward * 5.0f + v.up).y, 0.1f);
  const glm::vec3 ahead = ndc(v.position + v.forward * 5.0f);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f) << "in front of the camera lies inside the depth range";
}

// Weapon is created first but has depth 5, while World keeps the default depth and must still come
// first. Passes follow depth, not creation order.
TEST_F(RenderQueueTest, CamerasDrawInDepthOrderAndFollowTheirObjects) {
  Load([&](sp::Scene& s) {
    AddCamera(s, 60.0f, "Weapon").depth = 5.0f;
    sp::Camera& world = AddCamera(s, 60.0f, "World");
    world.transform().SetPosition({0, 0, 40});
    world.transform().LookAt({0, 0, 0});
    AddBox(s, "Box", {0, 0, 10});
    s.CreateObject("Off").AddComponent<sp::Camera>().SetEnabled(false);
  });
  renderer_->PrepareFrame();
  ASSERT_EQ(renderer_->PassCount(), 2u) << "a switched-off camera draws nothing";
  EXPECT_EQ(renderer_->Passes()[0].view.position, glm::vec3(0, 0, 40));
  EXPECT_NEAR(renderer_->Passes()[0].view.forward.z, -1.0f, 1e-5f);
  // World stands at z = 40 and looks back, so the box at z = 10 is 30 units in front of it.
  EXPECT_EQ(renderer_->Passes()[0].meshes.Stats().drawn, 1u);
  EXPECT_EQ(renderer_->Passes()[1].view.position, glm::vec3(0, 0, 0));
}

TEST_F(RenderQueueTest, TheStrongestSwitchedOnLightIsTheSun) {
  sp::Light* strong = nullptr;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    sp::Light& weak = s.CreateObject("Weak").AddComponent<sp::Light>();
    weak.intensity = 0.3f;
    strong = &s.CreateObject("Strong").AddComponent<sp::Light>();
    strong->intensity = 1.5f;
    strong->color = {1, 0.5f, 0.5f};
    strong->transform().LookAt({0, -1, 1});
  });
  renderer_->PrepareFrame();
  // The sun's colour arrives already multiplied by intensity: 1 * 1.5 for the red channel.
  EXPECT_NEAR(renderer_->Sun().color.r, 1.5f, 1e-5f);
  // The dot product of two unit vectors is 1 only when they point the same way, so this checks the
  // direction without comparing components.
  EXPECT_NEAR(glm::dot(renderer_->Sun().direction, glm::normalize(glm::vec3(0, -1, 1))), 1.0f, 1e-4f);
  strong->SetEnabled(false);
  renderer_->PrepareFrame();
  // With the strong light off, the weaker one takes over on the next prepared frame.
  EXPECT_NEAR(renderer_->Sun().color.r, 0.3f, 1e-5f);
}

TEST_F(RenderQueueTest, RenderersMadeBeforeTheRendererJoinedAreFound) {
  // A scene that woke before the renderer was added to a fresh engine.
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = dir_->path() / "late-data";
  config.cacheDir = dir_->path() / "late-cache";
  config.logToFile = false;
  // The old engine is destroyed before the new one is built. The fixture's renderer_ pointed into
  // it and must not be used from here on; the test works with `late` instead.
  engine_.reset();
  engine_ = std::make_unique<sp::Engine>(config);
  DefineScene(3, [](sp::Scene& s) {
    s.CreateObject("Camera").AddComponent<sp::Camera>();
    s.CreateObject("Box").AddComponent<sp::MeshRenderer>(sp::MeshFactory::Cube(), std::vector<Material>{Material{}});
    s.Find("Box")->transform().SetPosition({0, 0, 8});
  });
  engine().LoadSceneNow(3);
  // Added only after the scene is loaded, so the renderer has to pick up components that already
  // exist instead of hearing about them as they are made.
  auto& late = static_cast<sp::Renderer&>(engine().AddSystem(std::make_unique<sp::Renderer>(engine())));
  engine().Step(kFrame);
  ASSERT_EQ(late.PassCount(), 1u);
  EXPECT_EQ(late.Passes()[0].meshes.Stats().drawn, 1u);
  // Cleared so that nothing after the test body follows the pointer into the engine destroyed
  // above.
  renderer_ = nullptr;
}

} // namespace

namespace {

class ShadowCasterQueueTest : public sptest::RenderFixture {};

// Compares the two kinds of queue in one frame. Casters are chosen by the sun's volume and grouped
// by shape alone; the camera's queue also splits by look.
TEST_F(ShadowCasterQueueTest, CastersAreOpaqueSwitchedOnAndInsideTheSunsVolumeGroupedByShape) {
  sp::MeshRenderer* shy = nullptr;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    s.CreateObject("Sun").AddComponent<sp::Light>().transform().LookAt({0.3f, -1.0f, 0.5f});
    // Three colours of one shape: one batch in a shadow map, three in the camera's pass.
    AddBox(s, "Red", {0, 0, 8}, Material({1, 0, 0, 1}));
    AddBox(s, "Green", {2, 0, 8}, Material({0, 1, 0, 1}));
    AddBox(s, "Blue", {-2, 0, 8}, Material({0, 0, 1, 1}));
    AddBox(s, "Glass", {0, 2, 8}, Material({1, 1, 1, 0.4f}));
    shy = &AddBox(s, "NoShadow", {0, -2, 8});
    // At z = 900 this box is beyond the shadow distance and also beyond the camera's far plane of
    // 500, so it appears in neither queue.
    AddBox(s, "FarAway", {0, 0, 900});
  });
  shy->castShadows = false;
  renderer_->SetQualityOverride(sp::RenderQuality::High);
  renderer_->PrepareFrame();
  const sp::RenderPass& pass = renderer_->Passes().front();
  ASSERT_EQ(pass.shadows.count, 3);
  const sp::RenderQueue& near = pass.casters[0];
  ASSERT_EQ(near.Batches().size(), 1u) << "colour does not split a shadow batch";
  EXPECT_EQ(near.Instances().size(), 3u) << "the glass, the renderer that casts none and the far box are left out";
  // Red, green, blue, glass and the non-caster each have their own colour, which makes five
  // batches.
  EXPECT_EQ(pass.meshes.Batches().size(), 5u) << "the camera still draws glass and the non-caster";
  for (const sp::RenderQueue& q : pass.casters)
    for (const glm::mat4& m : q.Instances()) EXPECT_LT(m[3].z, 100.0f) << "nothing past the shadow distance casts";

  renderer_->SetQualityOverride(sp::RenderQuality::Low);
  renderer_->PrepareFrame();
  EXPECT_EQ(renderer_->Passes().front().shadows.count, 0) << "low draws no shadows";
  for (const sp::RenderQueue& q : renderer_->Passes().front().casters) EXPECT_TRUE(q.Batches().empty());
}

// At low quality the fog shortens the view. The box at z = 180 is inside both the fog end of 200
// and the far plane of 500, so only that shorter limit can remove it.
TEST_F(ShadowCasterQueueTest, LowQualityDrawsShortOfTheFogsEnd) {
  Load([&](sp::Scene& s) {
    AddCamera(s);
    AddBox(s, "Near", {0, 0, 20});
    AddBox(s, "InTheFog", {0, 0, 180});
  });
  renderer_->settings().fog = true;
  renderer_->settings().fogEnd = 200.0f;
  renderer_->SetQualityOverride(sp::RenderQuality::High);
  EXPECT_EQ(Queue().Instances().size(), 2u);
  renderer_->SetQualityOverride(sp::RenderQuality::Low);
  EXPECT_EQ(Queue().Instances().size(), 1u) << "a box almost lost in the fog is left out at low";
  EXPECT_EQ(Queue().Stats().culled, 1u);
  // Quality is still low here, which shows that the shorter limit depends on fog being on.
  renderer_->settings().fog = false;
  EXPECT_EQ(Queue().Instances().size(), 2u) << "without fog the camera's far clip decides";
}

} // namespace
