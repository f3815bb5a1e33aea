/*
 * Assembles the menu scene and defines the small widget helpers that its screen builders share.
 * Build sets up the 3D backdrop, the services and the remote loaders first, then the menu and shop
 * controllers, and finally the canvas. The screen builders receive those controllers by reference,
 * store the widgets they make in the controllers' fields and bind button clicks to the
 * controllers' objects. Both controllers must therefore exist before the canvas is filled, and the
 * order of the builder calls matters.
 */
#include "scenes/MenuSceneBuilder.hpp"

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/StoreLinks.hpp"
#include "frontend/shop.hpp"
#include "remote/CachingLoadExample.hpp"
#include "remote/DataLoader_Xml.hpp"
#include "remote/RemoteSettings.hpp"
#include "remote/Test_XML.hpp"
#include "render/Camera.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/MenuSceneParts.hpp"
#include "scenes/Models.hpp"
#include "scenes/ServiceObjects.hpp"
#include "scenes/TextureLibrary.hpp"
#include "scenes/UiFactory.hpp"
#include "scenes/ZoneWorld.hpp"
#include "services/IAPs.hpp"
#include "services/Share.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace menu {

sp::GameObject& Box(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset, glm::vec4 color) {
  // Btn and several screen builders fetch an Image from the result without checking it, so what is
  // returned here has to carry one.
  return UiFactory::Panel(scene, std::move(name), parent, anchor, size, offset, color);
}

// The alpha picks the kind of screen: the shop's 0.78 gives a coloured cover, while the mission
// list's {0, 0, 0, 0} gives a plain panel that lets the backdrop show.
sp::GameObject& Screen(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec4 color, bool shown) {
  sp::GameObject& o = color.a > 0 ? UiFactory::Cover(scene, std::move(name), parent, color)
                                  : UiFactory::Panel(scene, std::move(name), parent, {0.5f, 0.5f}, {0, 0});
  // The plain panel starts with zero size at the parent's centre. Without the stretch, children
  // anchored to corners or edges, such as a Back button at {0, 0}, would gather around the middle
  // of the screen.
  if (color.a <= 0) o.GetComponent<sp::ui::RectTransform>()->StretchToParent();
  return Shown(o, shown);
}

// Returns the Text rather than its object, so a builder can store it directly in a controller
// field, as the level stepper does with Level_D_No.
sp::ui::Text& Caption(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string text, float size,
                      glm::vec2 anchor, glm::vec2 box, glm::vec2 offset, glm::vec4 color, bool bold,
                      sp::ui::TextAnchor align) {
  sp::GameObject& o =
      UiFactory::Label(scene, std::move(name), parent, std::move(text), size, anchor, box, offset, align, color, bold);
  auto* t = o.GetComponent<sp::ui::Text>();
  // Captions are laid over buttons and cards; as raycast targets they could take the pointer from
  // what lies beneath.
  t->raycastTarget = false;
  return *t;
}

// Builds on Box for the background, makes that background the button's target graphic and
// stretches the caption over the whole area.
sp::GameObject& Btn(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 offset, glm::vec4 color, float fontSize) {
  sp::GameObject& o = Box(scene, std::move(name), parent, anchor, size, offset, color);
  auto& button = o.AddComponent<sp::ui::Button>();
  button.targetGraphic = o.GetComponent<sp::ui::Image>();
  sp::GameObject& text = scene.CreateObject("Text", &o.transform());
  text.AddComponent<sp::ui::RectTransform>().StretchToParent();
  auto& t = text.AddComponent<sp::ui::Text>();
  t.text = std::move(caption);
  // A fontSize of 0 or less derives the size from the button's height: 64 high gives 26.88, while
  // 86 high would give 36.12 and is capped at 34. Tall buttons that need larger text pass their
  // own size, as the stepper's arrows do with 60.
  t.fontSize = fontSize > 0 ? fontSize : std::min(size.y * 0.42f, 34.0f);
  t.alignment = sp::ui::TextAnchor::MiddleCenter;
  t.color = kSand;
  t.fontStyle = sp::ui::FontStyle::Bold;
  t.raycastTarget = false;
  return o;
}

// Needs an object that already has a Button, since the lookup is used unchecked. Returning the
// button lets calls nest to bind several operations to one click, as "+ COINS" does for the menu
// and the shop.
sp::GameObject& On(sp::GameObject& button, sp::GameObject& target, const sp::Message<>& operation) {
  button.GetComponent<sp::ui::Button>()->AddHandler(target, operation);
  return button;
}

// Hands back the same object so that a creation call can be wrapped in it and the result stored in
// one expression.
sp::GameObject& Shown(sp::GameObject& object, bool shown) {
  object.SetActive(shown);
  return object;
}

} // namespace menu

namespace {
void BuildBackdrop(sp::Scene& scene) {
  sp::GameObject& camera = scene.CreateObject("Main Camera");
  camera.transform().SetPosition({-2.5f, 1.9f, -8.0f});
  camera.transform().LookAt({1.0f, 1.1f, 2.0f});
  camera.AddComponent<sp::Camera>().fieldOfView = 50.0f;
  camera.AddComponent<sp::AudioListener>();

  sp::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<sp::Light>().intensity = 1.1f;

  Models::Place(scene, "Ground", sp::MeshFactory::Plane(300, 300, 30, 30, 40),
                {sp::Material({1, 1, 1, 1}, TextureLibrary::Sand(3))}, {0, 0, 0});
  // The den's dunes and ruined fort behind the squad.
  sp::GameObject& den = scene.CreateObject("Den");
  ZoneWorld::BuildSurroundings(scene, 0, &den.transform());
  Models::Place(scene, "Soldier", Models::Soldier(), Models::SoldierMaterials(sp::CamoPalette::Desert, 11),
                {0.6f, 0, 0.5f}, 200.0f);
  Models::Place(scene, "Soldier", Models::Soldier(), Models::SoldierMaterials(sp::CamoPalette::Woodland, 12),
                {1.8f, 0, 1.6f}, 215.0f);
  Models::Place(scene, "Tank", Models::Tank(), Models::TankMaterials(sp::CamoPalette::Desert, 5), {5.5f, 0, 9.0f},
                230.0f);
  const auto crate = sp::MeshFactory::Cube({1.2f, 1.2f, 1.2f});
  // The three crates share one mesh and differ in texture, place and turn: x runs -1.6, -0.35, 0.9
  // and the turn 0, 12, 24. The height 0.6 is half the 1.2 edge.
  for (int k = 0; k < 3; ++k)
    Models::Place(scene, "Crate", crate, {sp::Material({0.85f, 0.75f, 0.55f, 1}, TextureLibrary::Concrete(20 + k))},
                  {-1.6f + 1.25f * static_cast<float>(k), 0.6f, 3.5f}, 12.0f * static_cast<float>(k));
}
} // namespace

void MenuSceneBuilder::Build(sp::Scene& scene) {
  ZoneWorld::ApplyLook(scene.engine(), ZoneWorld::Look(0)); // the desert den behind the menu
  BuildBackdrop(scene);
  PlaceServices(scene);
  // The level-pack loader outlives the menu; the copy of a later menu load stays idle.
  const auto remoteSettings =
      remote::RemoteSettings::Load(scene.engine().config().contentDir, scene.engine().config().dataDir);
  auto& packs = scene.CreateObject("CachingLoadExample").AddComponent<remote::CachingLoadExample>();
  packs.BundleURL = remoteSettings.BundleURL;
  packs.AssetName = remoteSettings.AssetName;
  packs.version = remoteSettings.version;
  packs.Positions = remoteSettings.Positions;
  // Pads a short list with zero vectors up to kPackCount entries; a list that is already long
  // enough keeps all its entries.
  if (packs.Positions.size() < remote::CachingLoadExample::kPackCount)
    packs.Positions.resize(remote::CachingLoadExample::kPackCount, glm::vec3(0.0f));
  // The remote XML check runs each time the menu starts.
  sp::GameObject& xmlCheck = scene.CreateObject("XmlCheck");
  // Both checks sit on one object, but each gets its own address from the settings.
  xmlCheck.AddComponent<remote::DataLoader_Xml>().FileURL = remoteSettings.xmlData;
  xmlCheck.AddComponent<remote::Test_XML>().FileURL = remoteSettings.levelProgression;
  // The purchase buttons and the share button; the store is set up when IAPs starts.
  scene.CreateObject("IAPs").AddComponent<services::IAPs>();
  auto& share = scene.CreateObject("Share").AddComponent<services::Share>();
  share.title = "Share Strikepoint with";
  share.content = "Strikepoint";

  // The menu controller and its one audio source: the menu music and every click.
  sp::GameObject& menuObject = scene.CreateObject("MainMenu");
  auto& source = menuObject.AddComponent<sp::AudioSource>();
  source.clip = sp::Synth::kMenuTheme;
  source.loop = true;
  source.volume = 0.6f;
  source.music = true;
  auto& menu = menuObject.AddComponent<frontend::MainMenu>();
  menu.i = level::kLevelCount; // the grid answers every level until it is locked
  menu.MainMenuMusic = sp::Synth::kMenuTheme;
  menu.Btn_Click = sp::Synth::kUiClick;
  // Load the links before any screen is built: the more-games pager copies OtherGameUrls into its
  // loader during construction, so a later change to the menu's list would not reach it.
  const auto links = frontend::StoreLinks::Load(scene.engine().config().contentDir / "store_links.json");
  menu.GameStoreUrl = links.game;
  menu.OtherGameUrls = links.others;

  // The shop's controller stays active with the scene, so its level-pack waits outlive a
  // visit to another screen.
  sp::GameObject& shopObject = scene.CreateObject("ShopController");
  auto& shop = shopObject.AddComponent<frontend::shop>();

  sp::GameObject& canvas = UiFactory::Canvas(scene, "Canvas");
  // Goes first because the selection and shop builders search menu.Menu for its "Missions" and
  // "Store" buttons to link them up, and skip that step silently when menu.Menu is not set.
  menu::BuildMainScreens(scene, canvas, menuObject, menu);
  menu::BuildSelectionScreens(scene, canvas, menuObject, menu);
  // Ends by copying shop onto each sellable locker panel, so fields the copies depend on must be
  // set before that point; later changes to shop's plain values do not carry over.
  menu::BuildShopScreens(scene, canvas, menuObject, menu, shopObject, shop);
  menu::BuildOverlays(scene, canvas, menuObject, menu, shop);
  // Comes last so that the toast lies above the screens and pop-ups, as later siblings draw on
  // top.
  menu::BuildToast(scene, canvas, menu, links.social);
}

} // namespace scenes
