/*
 * Builds the player out of scene objects and components, then the screen controls and display that
 * serve it. Build makes the templates the weapons spawn, the player with its components, the
 * camera with five weapons under it, and the named points a roster can record. BuildControls takes
 * that finished player, looks its components up and links the touch widgets, key hints, crosshair,
 * hit marker and hurt edges to them. Build has to run first, because the second step reads the
 * camera and the weapon list. Much of the wiring rests on matching positions and names: bank
 * numbers, weapon names and edge order.
 */
#include "scenes/PlayerTemplate.hpp"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>
#include <vector>

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/Crosshair.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/TimedRemoval.hpp"
#include "fps/TouchStick.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/Roster.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "player/AmmoBank.hpp"
#include "player/AreaExplosion.hpp"
#include "player/ControlOps.hpp"
#include "player/DeadBody_Player.hpp"
#include "player/DeathView.hpp"
#include "player/Gernade.hpp"
#include "player/HitscanShot.hpp"
#include "player/HoldButton.hpp"
#include "player/HurtIndicator.hpp"
#include "player/NewPlayerController.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerKeys.hpp"
#include "player/SoldierHealth.hpp"
#include "player/SoldierHud.hpp"
#include "player/SoldierInput.hpp"
#include "player/ThrownGrenade.hpp"
#include "player/TouchCharacter.hpp"
#include "player/TouchControlsSwitch.hpp"
#include "player/UpGrades.hpp"
#include "player/WeaponKick.hpp"
#include "render/Camera.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"
#include "scenes/GunModels.hpp"
#include "scenes/Layers.hpp"
#include "scenes/LoadoutCounts.hpp"
#include "scenes/Models.hpp"
#include "scenes/TextureLibrary.hpp"
#include "scenes/UiFactory.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace {
// A sound source placed in the world: panned and attenuated by its place, within `full`
// metres at full loudness, silent past `reach`.
sp::AudioSource& PlacedSound(sp::GameObject& o, float full, float reach) {
  // The source is left silent on creation; whichever component owns the event has to play it.
  auto& source = o.AddComponent<sp::AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1.0f;
  source.minDistance = full;
  source.maxDistance = reach;
  return source;
}

using sp::ui::TextAnchor;
constexpr glm::vec4 kHudColor{0.97f, 0.95f, 0.85f, 1};
// The small words that say what a HUD figure is.
constexpr glm::vec4 kHudCaptionColor{0.85f, 0.83f, 0.72f, 0.9f};
constexpr glm::vec4 kControlColor{0.1f, 0.12f, 0.1f, 0.45f};
// Size of the bright core of a muzzle flash, metres.
constexpr float kFlashCoreSize = 0.12f;

// A particle effect template that removes its copies after `seconds`.
sp::GameObject& Effect(sp::Scene& scene, const char* name, const sp::ParticleSettings& settings, double seconds) {
  sp::GameObject& t = scene.CreateTemplate(name);
  t.AddComponent<sp::ParticleEmitter>(settings);
  // The removal time must outlast the emission and the life of the last particles. Sparks emit for
  // 0.05 seconds and go after 1 second, dust emits for 0.1 and goes after 1.5.
  t.AddComponent<sp::fps::TimedRemoval>().After = seconds;
  return t;
}

// Plain pointers to the templates the weapons and the health component need; the scene creates the
// objects and nothing is owned here. The impact effects and the rocket's blast are left out, since
// the bullet and the rocket already refer to them.
struct Templates {
  sp::GameObject* bullet = nullptr;
  sp::GameObject* rocket = nullptr;
  sp::GameObject* grenade = nullptr;
  sp::GameObject* deadBody = nullptr;
};

// Works from the inside out: effects come before the bullet and the blast before the rocket,
// because the later template stores a reference to the earlier one.
Templates BuildTemplates(sp::Scene& scene) {
  Templates out;
  sp::ParticleSettings sparks = sp::ParticlePresets::Sparks();
  sparks.duration = 0.05f;
  sp::ParticleSettings dust = sp::ParticlePresets::Dust();
  dust.duration = 0.1f;
  sp::ParticleSettings blood = sp::ParticlePresets::Blood();
  blood.duration = 0.1f;
  sp::GameObject& dustT = Effect(scene, "ImpactDust", dust, 1.5);
  sp::GameObject& sparkT = Effect(scene, "ImpactSparks", sparks, 1.0);
  sp::GameObject& bloodT = Effect(scene, "BloodDust", blood, 1.5);

  sp::GameObject& bullet = scene.CreateTemplate("PlayerBullet");
  auto& shot = bullet.AddComponent<player::HitscanShot>();
  shot.range = 300.0f;
  shot.layerMask = static_cast<int>(kShotLayers);
  shot.impactEffects = {sp::Handle<sp::GameObject>(&dustT)};
  shot.sparkEffect = &sparkT;
  shot.impactSound = sp::Synth::kBulletImpact;
  shot.BloodDust = &bloodT;
  PlacedSound(bullet, 3.0f, 120.0f); // impacts are heard where the round lands
  out.bullet = &bullet;

  // The launcher's rocket goes off on contact with a blast that hurts around it.
  sp::GameObject& blast = scene.CreateTemplate("RocketBlast");
  // Damage, sound, particles and push sit on one object, so the rocket needs a single
  // explosionTemplate to set off the lot.
  auto& area = blast.AddComponent<player::AreaExplosion>();
  area.radius = 6.0f;
  area.damage = 150.0f;
  area.force = 900.0f;
  area.explosionSound = sp::Synth::kExplosion;
  PlacedSound(blast, 15.0f, 250.0f);
  sp::ParticleSettings boom = sp::ParticlePresets::Explosion();
  blast.AddComponent<sp::ParticleEmitter>(boom);
  // Its push is what reaches vehicles and turrets ("Dg" to everything near).
  blast.AddComponent<enemies::BlastForce>().Power = PlayerTemplate::kBlastPower;
  sp::GameObject& rocket = scene.CreateTemplate("Rocket");
  rocket.SetLayer(kPlayerProjectileLayer);
  // Both parts are pitched 90 degrees and the cone sits 0.38 further along z, so the nose leads
  // along +Z. Both use slot 0, which is why one material is enough.
  Models::Place(
      scene, "Body",
      sp::MeshFactory::Combine({{sp::MeshFactory::Cylinder(0.06f, 0.6f), Models::At({0, 0, 0}, {90, 0, 0}), 0},
                                {sp::MeshFactory::Cone(0.07f, 0.18f), Models::At({0, 0, 0.38f}, {90, 0, 0}), 0}}),
      {sp::Material({0.35f, 0.4f, 0.3f, 1})}, {0, 0, 0}, 0, &rocket.transform());
  auto& rocketBody = rocket.AddComponent<sp::Rigidbody>();
  // Without gravity the rocket holds a straight line from the muzzle instead of dropping like the
  // grenade.
  rocketBody.SetUseGravity(false);
  rocket.AddComponent<sp::SphereCollider>().radius = 0.12f;
  auto& flight = rocket.AddComponent<sp::fps::ThrownProjectile>();
  // Contact sets the rocket off, not a fuse. One that hits nothing is bounded by maxLifetime: at
  // the launcher's speed of 45 it covers about 270 units in 6 seconds.
  flight.fuseTime = 0.0f;
  flight.explodeOnContact = true;
  flight.maxLifetime = 6.0f;
  flight.explosionTemplate = &blast;
  out.rocket = &rocket;

  // The hand grenade: its own blast kills soldiers in reach two seconds after the throw.
  sp::GameObject& grenade = scene.CreateTemplate("Grenade");
  grenade.SetLayer(kPlayerProjectileLayer);
  sp::GameObject& shell = Models::Place(scene, "GernadeShell", sp::MeshFactory::Sphere(0.07f, 12, 8),
                                        {sp::Material({0.3f, 0.36f, 0.24f, 1})}, {0, 0, 0}, 0, &grenade.transform());
  sp::GameObject& flash = scene.CreateObject("Explosion", &grenade.transform());
  flash.AddComponent<sp::ParticleEmitter>(boom);
  flash.AddComponent<enemies::BlastForce>().Power =
      PlayerTemplate::kBlastPower; // starts with the flash: vehicles in reach take "Dg"
  // Kept inactive until the blast is due. Left active, the particles and the push would start with
  // the throw, at the player's own feet.
  flash.SetActive(false);
  grenade.AddComponent<sp::Rigidbody>();
  grenade.AddComponent<sp::SphereCollider>().radius = 0.08f;
  auto& thrown = grenade.AddComponent<player::ThrownGrenade>();
  thrown.fuseTime = 0.0f; // the blast below times itself
  // Zeroed along with the fuse, so that no second timer competes with the one in Gernade.
  thrown.maxLifetime = 0.0f;
  auto& blastOf = grenade.AddComponent<player::Gernade>();
  blastOf.GernadeShell = &shell;
  blastOf.Explosion = &flash;
  blastOf.Sound = {sp::Synth::kGrenadePin, sp::Synth::kExplosion};
  PlacedSound(grenade, 10.0f, 200.0f);
  out.grenade = &grenade;

  sp::GameObject& dead = scene.CreateTemplate("DeadBody_Player");
  auto& deadBody = dead.AddComponent<sp::Rigidbody>();
  deadBody.SetMass(70.0f);
  auto& capsule = dead.AddComponent<sp::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  // Half the height, which puts the bottom of the capsule at the object's origin, so the body
  // spawns standing on its feet. The player's body capsule further down follows the same rule with
  // 1.7 and 0.85.
  capsule.SetCenter({0, 0.8f, 0});
  dead.AddComponent<player::DeadBody_Player>();
  dead.AddComponent<sp::fps::TimedRemoval>().After = 8.0;
  out.deadBody = &dead;
  return out;
}

// One gun on the camera: its model, muzzle point, flash and kick.
sp::fps::Weapon& Gun(sp::Scene& scene, sp::GameObject& eye, const char* objectName, const char* weaponName,
                     const GunModel& look) {
  // The model and the muzzle are siblings under the gun, with the flash under the muzzle and the
  // core under the flash. Moving the model for a kick therefore leaves the muzzle point and its
  // flash where they are.
  sp::GameObject& gun = scene.CreateObject(objectName, &eye.transform());
  gun.transform().SetLocalPosition(look.hand);
  // The parts become one mesh whose slots index look.materials, so the two lists of a GunModel
  // have to agree.
  sp::GameObject& model = Models::Place(scene, "Model", sp::MeshFactory::Combine(look.parts), look.materials, {0, 0, 0},
                                        0, &gun.transform());
  model.transform().SetLocalPosition({0, 0, 0}); // placed at the world origin: bring it into the hand
  model.transform().SetLocalEulerAngles({0, 0, 0});
  // A gun a hand's breadth from the eye would throw a shadow over half the view.
  model.GetComponent<sp::MeshRenderer>()->castShadows = false;
  sp::GameObject& muzzle = scene.CreateObject("Muzzle", &gun.transform());
  muzzle.transform().SetLocalPosition(look.muzzle);
  sp::GameObject& flash = scene.CreateObject("MuzzleFlash", &muzzle.transform());
  sp::ParticleSettings burst = sp::ParticlePresets::MuzzleFlash();
  // Start and end sizes take the same factor, so a bigger flash grows or shrinks in the same
  // proportion as the preset.
  burst.startSize *= look.flashScale;
  burst.endSize *= look.flashScale;
  flash.AddComponent<sp::ParticleEmitter>(burst);
  // A bright core that makes the flash read against a bright sky.
  sp::GameObject& core = scene.CreateObject("Core", &flash.transform());
  // Starts from a fresh preset, not from the scaled burst, and sets its sizes outright; copying
  // the burst would leave flashScale applied to values that are replaced below anyway.
  sp::ParticleSettings glow = sp::ParticlePresets::MuzzleFlash();
  glow.burstCount = 2;
  glow.startSpeed = 0.2f;
  glow.startSize = kFlashCoreSize * look.flashScale;
  // The core shrinks to 60 percent of its start: with a flashScale of 1 from 0.12 to 0.072 metres,
  // with 1.5 from 0.18 to 0.108.
  glow.endSize = glow.startSize * 0.6f;
  glow.startColor = {1.0f, 0.97f, 0.8f, 1.0f};
  core.AddComponent<sp::ParticleEmitter>(glow);
  // Switching off the parent covers the core too, so the weapon has one object to toggle per shot.
  flash.SetActive(false);
  auto& w = gun.AddComponent<sp::fps::Weapon>();
  w.weaponName = weaponName;
  w.muzzle = &muzzle.transform();
  w.muzzleFlash = &flash;
  auto& kick = gun.AddComponent<player::WeaponKick>();
  kick.Gun = &w;
  kick.Model = &model.transform();
  kick.Back = look.kickBack;
  kick.Rise = look.kickRise;
  // The root above the camera is the player. The camera must already be parented to it, and the
  // motor and activities already added, when a gun is made; otherwise the kick is left without
  // them.
  if (sp::Transform* root = &eye.transform().root()) {
    kick.Motor = root->gameObject().GetComponent<sp::fps::CharacterMotor>();
    kick.Acts = root->gameObject().GetComponent<sp::fps::Activities>();
  }
  return w;
}
} // namespace

// The order of the steps matters: templates, then the player's components, then the camera, then
// the weapons, since each stage takes pointers to what came before. The scene keeps the objects;
// the caller gets a reference to the player to pass on to BuildControls.
sp::GameObject& PlayerTemplate::Build(sp::Scene& scene, level::Roster* roster) {
  const Templates templates = BuildTemplates(scene);
  // These two stand on objects of their own, outside the player's tree, so a component lookup on
  // the player does not find them.
  scene.CreateObject("UpGrades").AddComponent<player::UpGrades>();
  scene.CreateObject("NewPlayerController").AddComponent<player::NewPlayerController>();

  sp::GameObject& player = scene.CreateObject("Player");
  player.AddComponent<sp::CapsuleCollider>();
  player.AddComponent<sp::fps::Activities>();
  auto& motor = player.AddComponent<sp::fps::CharacterMotor>();
  auto& look = player.AddComponent<sp::fps::FirstPersonLook>();
  auto& input = player.AddComponent<player::SoldierInput>();
  // The same text names the grenade weapon below and is sent by the grenade button. Changing it in
  // one place breaks selection by name in the others.
  input.grenadeWeapon = "4Grenade";
  auto& inventory = player.AddComponent<player::AmmoBank>();
  // The order is a contract: a weapon's bank number is a position in this list, so 0 is the
  // pistol, 1 the rifle and 2 the shotgun. AmmoBank::kGrenades and AmmoBank::kRocketLauncher have
  // to name the throwable and launcher entries. Insert new banks at the end, or renumber the guns.
  // Magazine sizes are taken from UpGrades, so a change there carries over.
  inventory.weaponBanks = {
      {"gun", "pistol", 0, player::UpGrades::kPistol.magazine, false},
      {"gun", "assault rifle", 0, player::UpGrades::kAssaultRifle.magazine, false},
      {"gun", "shotgun", 0, player::UpGrades::kShotgun.magazine, false},
      {"throwable", "", 0, sp::fps::kUnlimited, false},
      {"launcher", "", 0, sp::fps::kUnlimited, false},
  };
  // Indexed by reserveBank in the same gun order: 0, 1 and 2 for pistol, rifle and shotgun.
  // Grenades and rockets have no entry and use -1.
  inventory.reserveBanks = {
      {"9mm", 0, sp::fps::kUnlimited}, {"5.56", 0, sp::fps::kUnlimited}, {"12 gauge", 0, sp::fps::kUnlimited}};
  auto& holder = player.AddComponent<sp::fps::WeaponHolder>();
  auto& health = player.AddComponent<player::SoldierHealth>();
  // Sets both values, so the player starts at full health.
  health.maxHealth = health.health = kMaxHealth;
  health.deathSound = sp::Synth::kDeathGrunt;
  health.deathSpawns = {sp::Handle<sp::GameObject>(templates.deadBody)};
  player.AddComponent<player::SoldierHud>();
  player.AddComponent<player::PlayerController>();
  player.AddComponent<player::TouchCharacter>();
  player.AddComponent<sp::AudioSource>().playOnAwake = false;
  // The listener is on the player's root, not on the camera 1.6 above it. Local movement of the
  // camera, such as the sink and roll at death, therefore does not shift what is heard.
  player.AddComponent<sp::AudioListener>();

  sp::GameObject& eye = scene.CreateObject("Main Camera", &player.transform());
  eye.transform().SetLocalPosition({0, 1.6f, 0});
  auto& camera = eye.AddComponent<sp::Camera>();
  camera.fieldOfView = 60.0f;
  // The motor and the look share this one pivot, and the weapons hang from it as well, so whatever
  // moves it carries the view and the guns together.
  motor.cameraPivot = &eye.transform();
  look.cameraPivot = &eye.transform();
  look.camera = &camera;

  // One row per gun with a magazine. The model is a function pointer, called in the loop below.
  // Rows are filled by position, and rate, spread, recoil and reload are four floats in a row, so
  // two swapped values still compile.
  struct GunSetup {
    const char* object;
    const char* name;
    GunModel (*model)();
    int bank, reserve;
    bool automatic;
    float rate, spread, recoil, reload;
    int pellets;
    const char* sound;
  };
  // Read by position, the shotgun row says bank 2, reserve 2, not automatic, rate 1.2, spread 6,
  // recoil 4, reload 2.2 and 6 pellets.
  const GunSetup guns[] = {
      {"Pistol", "1Pistol", &PistolModel, 0, 0, false, 4.0f, 0.6f, 1.5f, 1.2f, 1, sp::Synth::kPistolShot},
      {"AssaultRifle", "2AssaultRifle", &RifleModel, 1, 1, true, 10.0f, 1.2f, 0.8f, 1.8f, 1, sp::Synth::kRifleShot},
      {"Shotgun", "3Shotgun", &ShotgunModel, 2, 2, false, 1.2f, 6.0f, 4.0f, 2.2f, 6, sp::Synth::kShotgunShot},
  };
  for (const GunSetup& s : guns) {
    sp::fps::Weapon& w = Gun(scene, eye, s.object, s.name, s.model());
    w.bank = s.bank;
    w.reserveBank = s.reserve;
    w.automatic = s.automatic;
    w.fireRate = s.rate;
    w.spread = s.spread;
    w.recoil = s.recoil;
    w.reloadTime = s.reload;
    w.pellets = s.pellets;
    w.fireSound = s.sound;
    w.reloadSound = sp::Synth::kReload;
    w.emptySound = sp::Synth::kEmptyClick;
    // The three guns share one bullet template, so its range, layers and impact effects are common
    // to them; what sets the guns apart is on the Weapon.
    w.bulletTemplate = templates.bullet;
    // The order of insertion is the slot order: pistol, rifle, shotgun, then grenades and
    // launcher. It matches the digits that lead the weapon names and the keys 1-5 in the hints.
    holder.weapons.emplace_back(&w);
  }
  sp::fps::Weapon& grenades = Gun(scene, eye, "Grenades", "4Grenade", GrenadeModel());
  grenades.bank = player::AmmoBank::kGrenades;
  // With no reserve to draw from there is nothing to reload, so -1 goes together with autoReload
  // off. The launcher below does the same.
  grenades.reserveBank = -1;
  grenades.autoReload = false;
  grenades.fireRate = 1.0f;
  grenades.bulletTemplate = templates.grenade;
  // With a level aim, 12 degrees upward splits the speed of 14 into about 13.7 forward and 2.9 up,
  // which gives the throw its arc.
  grenades.launchSpeed = 14.0f;
  grenades.launchUpAngle = 12.0f;
  grenades.fireSound = sp::Synth::kGrenadeThrow;
  holder.weapons.emplace_back(&grenades);
  sp::fps::Weapon& launcher = Gun(scene, eye, "RocketLauncher", "5RocketLauncher", LauncherModel());
  launcher.bank = player::AmmoBank::kRocketLauncher;
  launcher.reserveBank = -1;
  launcher.autoReload = false;
  launcher.fireRate = 0.8f;
  launcher.recoil = 5.0f;
  launcher.bulletTemplate = templates.rocket;
  launcher.launchSpeed = 45.0f;
  launcher.fireSound = sp::Synth::kRocketLaunch;
  // Going from the camera's 60 degrees to 25 enlarges the middle of the view about 2.6 times, the
  // ratio of the tangents of the half angles.
  launcher.zoomFieldOfView = 25.0f;
  holder.weapons.emplace_back(&launcher);

  // The named points others look for: the body (checkpoints, shells), the chest soldiers aim
  // at, the head height helicopters turn to.
  sp::GameObject& body = scene.CreateObject(kBodyPoint, &player.transform());
  // This capsule is separate from the one on the player's root: it belongs to the child that the
  // roster hands out as the body.
  auto& bodyCapsule = body.AddComponent<sp::CapsuleCollider>();
  bodyCapsule.SetRadius(0.35f);
  bodyCapsule.SetHeight(1.7f);
  bodyCapsule.SetCenter({0, 0.85f, 0});
  sp::GameObject& aim = scene.CreateObject(kAimPoint, &player.transform());
  aim.transform().SetLocalPosition({0, 1.3f, 0});
  sp::GameObject& high = scene.CreateObject(kHighPointName, &player.transform());
  high.transform().SetLocalPosition({0, PlayerTemplate::kHighPoint, 0});
  // Without a roster the points still exist in the scene and can be found by name; they are just
  // not recorded.
  if (roster) {
    roster->Player = &player;
    roster->PlayerBody = &body;
    roster->PlayerAim = &aim;
    roster->PlayerBodyHigh = &high;
  }
  return player;
}

// Expects a player made by Build. The controls go under the given object, while the display gets a
// canvas of its own. Call it once per player, as it also adds the death view and the hurt
// indicator to the player.
void PlayerTemplate::BuildControls(sp::Scene& scene, sp::GameObject& controls, sp::GameObject& player) {
  auto* pc = player.GetComponent<player::PlayerController>();
  auto* hud = player.GetComponent<player::SoldierHud>();
  controls.AddComponent<player::PlayerKeys>();

  // The movement stick, bottom left.
  sp::GameObject& stickArea =
      UiFactory::Panel(scene, "MoveStick", controls, {0.0f, 0.0f}, {260, 260}, {170, 215}, kControlColor);
  stickArea.AddComponent<sp::ui::ScrollRect>();
  auto& stick = stickArea.AddComponent<sp::fps::TouchStick>();
  sp::GameObject& knob =
      UiFactory::Panel(scene, "Knob", stickArea, {0.5f, 0.5f}, {90, 90}, {0, 0}, {0.9f, 0.9f, 0.85f, 0.55f});
  stick.knob = knob.GetComponent<sp::ui::RectTransform>();
  if (auto* touch = player.GetComponent<player::TouchCharacter>()) touch->Stick = &stick;

  // The touch controls show once the screen is touched (or the setting asks); key hints
  // stand in for them until then.
  auto& touchSwitch = controls.AddComponent<player::TouchControlsSwitch>();
  // Each touch widget made below has to be added to this list too. One left out would stay on
  // screen next to the key hints.
  touchSwitch.TouchOnly.emplace_back(&stickArea);

  // Held buttons: fire and run. Everything stays above the bottom strip banners use.
  auto hold = [&](const char* name, const char* caption, glm::vec2 size, glm::vec2 offset, const sp::Message<>& press,
                  const sp::Message<>& release) {
    sp::GameObject& b = UiFactory::Button(scene, name, controls, caption, {1.0f, 0.0f}, size, offset);
    touchSwitch.TouchOnly.emplace_back(&b);
    // The caption scales with the button: 47.6 for the 170 high fire button, 16.8 for the 60 high
    // run button.
    b.GetComponentInChildren<sp::ui::Text>()->fontSize = size.y * 0.28f;
    auto& h = b.AddComponent<player::HoldButton>();
    h.Target = pc;
    // Press and release are stored by name and must form a pair, such as kFire with kStopFire;
    // otherwise the action would go on after the finger lifts.
    h.PressOperation = std::string(press.name);
    h.ReleaseOperation = std::string(release.name);
  };
  hold("Fire", "FIRE", {170, 170}, {-140, 215}, player::kFire, player::kStopFire);
  hold("Run", "RUN", {120, 60}, {-340, 95}, player::kRun, player::kStopRun);
  // Click buttons call the player controller's handlers.
  auto click = [&](const char* name, const char* caption, glm::vec2 offset, sp::GameObject& target,
                   const sp::Message<>& op) -> sp::GameObject& {
    // The operation is addressed to a game object, not to one component as in the held buttons.
    // That lets the medkit button use an operation declared by SoldierHud.
    sp::GameObject& b = UiFactory::Button(scene, name, controls, caption, target, op, {1.0f, 0.0f}, {120, 60}, offset);
    b.GetComponentInChildren<sp::ui::Text>()->fontSize = 20;
    touchSwitch.TouchOnly.emplace_back(&b);
    return b;
  };
  // Run, reload and crouch form a column at x -340 with offsets 95, 168 and 241. Steps of 73 for
  // buttons 60 high leave gaps of 13.
  click("Reload", "RELOAD", {-340, 168}, player, player::kReload);
  click("Crouch", "CROUCH", {-340, 241}, player, player::kCrouch);
  click("WeaponChange", "WEAPON", {-140, 340}, player, player::kWeaponChange);
  click("Zoom", "ZOOM", {-270, 340}, player, player::kZoom_In_Out);
  // The grenade button takes the grenade in hand; firing throws it.
  sp::GameObject& grenade =
      UiFactory::Button(scene, "Grenade", controls, "GRENADE", {1.0f, 0.0f}, {120, 60}, {-140, 412});
  grenade.GetComponentInChildren<sp::ui::Text>()->fontSize = 20;
  touchSwitch.TouchOnly.emplace_back(&grenade);
  // Built by hand instead of through click, because this handler carries an argument: the name of
  // the weapon to select.
  grenade.GetComponent<sp::ui::Button>()->AddHandler(player, sp::fps::WeaponHolder::kSelectWeaponByName, "4Grenade");
  click("HealthPack", "MEDKIT", {-270, 412}, player, player::SoldierHud::kUseHealthPack);
  (void)hud;
  sp::GameObject& hints =
      UiFactory::Panel(scene, "KeyHints", controls, {0.5f, 0.0f}, {1240, 30}, {0, 72}, {0.03f, 0.04f, 0.03f, 0.45f});
  // The hints are for reading only; as a raycast target the wide strip would catch presses meant
  // for what lies beneath it.
  hints.GetComponent<sp::ui::Image>()->raycastTarget = false;
  sp::GameObject& hintText =
      UiFactory::Label(scene, "Text", hints,
                       "WASD move  MOUSE look  LMB fire  RMB zoom  SPACE jump  R reload  C crouch  SHIFT run  "
                       "Q/WHEEL next gun  1-5 pick  G grenade  H medkit  ESC pause",
                       15, {0.5f, 0.5f}, {1240, 30}, {0, 0}, TextAnchor::MiddleCenter, {0.95f, 0.92f, 0.8f, 1.0f});
  hintText.GetComponent<sp::ui::Text>()->raycastTarget = false;
  touchSwitch.KeyHints = &hints;

  // The heads-up display over the level: health with its "%" apart, ammunition, consumables.
  sp::GameObject& canvas = UiFactory::Canvas(scene, "PlayerHUD", 5);
  auto* soldierHud = player.GetComponent<player::SoldierHud>();
  // Dark plates under the figures keep them readable over snow and bright sky.
  constexpr glm::vec4 kPlate{0.03f, 0.04f, 0.03f, 0.4f};
  // They, the consumables and their counts go and come with the figures (paused, at the end).
  std::vector<sp::Handle<sp::GameObject>> panels;
  // The plates are created before the figures so that they are drawn under them. Both hang from a
  // top corner, so the negative y offsets lead down into the screen.
  for (const auto& [name, anchor, size, offset] :
       {std::tuple{"StatsPlate", glm::vec2{0, 1}, glm::vec2{330, 160}, glm::vec2{170, -88}},
        std::tuple{"AmmoPlate", glm::vec2{1, 1}, glm::vec2{200, 86}, glm::vec2{-200, -57}}}) {
    sp::GameObject& plate = UiFactory::Panel(scene, name, canvas, anchor, size, offset, kPlate);
    plate.GetComponent<sp::ui::Image>()->raycastTarget = false;
    panels.emplace_back(&plate);
  }
  // The number is aligned right and the percent sign left, so they meet at a fixed place: when 100
  // drops to 7 the digits shrink toward the sign and the sign stays put.
  sp::GameObject& healthText = UiFactory::Label(scene, "Health", canvas, "100", 44, {0.0f, 1.0f}, {130, 56}, {90, -45},
                                                TextAnchor::MiddleRight, kHudColor, true);
  sp::GameObject& percent = UiFactory::Label(scene, "Percent", canvas, "%", 30, {0.0f, 1.0f}, {40, 56}, {178, -47},
                                             TextAnchor::MiddleLeft, kHudColor, true);
  // Each word rides on its figure, so it shows and hides with it.
  UiFactory::Label(scene, "HealthCaption", percent, "HEALTH", 18, {0.5f, 0.5f}, {100, 30}, {90, -2},
                   TextAnchor::MiddleLeft, kHudCaptionColor);
  // Ammunition top right, beside the pause button: the bottom right belongs to the gun and
  // the fire controls. The magazine and the reserve each have their word under them.
  sp::GameObject& ammo = UiFactory::Label(scene, "Ammo", canvas, "0", 44, {1.0f, 1.0f}, {110, 56}, {-260, -45},
                                          TextAnchor::MiddleRight, kHudColor, true);
  sp::GameObject& reserve = UiFactory::Label(scene, "Reserve", canvas, "0", 28, {1.0f, 1.0f}, {90, 56}, {-160, -47},
                                             TextAnchor::MiddleLeft, {0.85f, 0.83f, 0.75f, 1});
  UiFactory::Label(scene, "MagazineCaption", ammo, "MAG", 15, {0.5f, 0.5f}, {110, 20}, {-10, -41},
                   TextAnchor::MiddleRight, kHudCaptionColor);
  UiFactory::Label(scene, "ReserveCaption", reserve, "RESERVE", 15, {0.5f, 0.5f}, {90, 20}, {10, -39},
                   TextAnchor::MiddleLeft, kHudCaptionColor);
  // This word hangs from the canvas, not from its figure, so it needs an entry in panels to hide
  // with the rest.
  panels.emplace_back(&UiFactory::Label(scene, "MedkitsCaption", canvas, "Medkits", 26, {0.0f, 1.0f}, {110, 40},
                                        {75, -95}, TextAnchor::MiddleLeft, kHudColor));
  sp::GameObject& packs = UiFactory::Label(scene, "No_of_MK", canvas, "0", 26, {0.0f, 1.0f}, {80, 40}, {170, -95},
                                           TextAnchor::MiddleLeft, kHudColor);
  sp::GameObject& counts = UiFactory::Label(scene, "Loadout", canvas, "", 22, {0.0f, 1.0f}, {300, 40}, {170, -135},
                                            TextAnchor::MiddleLeft, kHudColor);
  // The crosshair: four arms with dark edges behind them (made first, so drawn under), and a
  // centre dot for the styles that have one; the component lays them out each frame.
  sp::GameObject& cross = UiFactory::Panel(scene, "Crosshair", canvas, {0.5f, 0.5f}, {80, 80}, {0, 0}, {0, 0, 0, 0});
  auto& crosshair = cross.AddComponent<sp::fps::Crosshair>();
  crosshair.activities = player.GetComponent<sp::fps::Activities>();
  crosshair.motor = player.GetComponent<sp::fps::CharacterMotor>();
  crosshair.weapons = player.GetComponent<sp::fps::WeaponHolder>();
  // Each piece starts as a 2 by 2 square at the centre; its size here is a placeholder until the
  // crosshair lays it out.
  const auto piece = [&](const std::string& name) -> sp::ui::RectTransform* {
    sp::GameObject& p = UiFactory::Panel(scene, name, cross, {0.5f, 0.5f}, {2, 2}, {0, 0}, {1, 1, 1, 1});
    p.GetComponent<sp::ui::Image>()->raycastTarget = false;
    return p.GetComponent<sp::ui::RectTransform>();
  };
  constexpr std::array<const char*, 4> kArmNames{"Up", "Down", "Left", "Right"};
  // Two loops on purpose: the dark edges must exist before the first bright arm, or a later edge
  // would cover an earlier arm. Both use the order of kArmNames, so edges[k] stays behind arms[k].
  for (std::size_t k = 0; k < 4; ++k) crosshair.edges[k] = piece(std::string(kArmNames[k]) + "Edge");
  crosshair.dotEdge = piece("DotEdge");
  for (std::size_t k = 0; k < 4; ++k) crosshair.arms[k] = piece(kArmNames[k]);
  crosshair.dot = piece("Dot");
  // The hit marker: four diagonal ticks round the crosshair, coloured by the kind of hit.
  sp::GameObject& marker = UiFactory::Panel(scene, "HitMarker", canvas, {0.5f, 0.5f}, {34, 34}, {0, 0}, {0, 0, 0, 0});
  for (const glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{0, 1}, glm::vec2{1, 1}}) {
    // Per axis this is 0.5 or -0.5. From the corner (0, 0) the three dabs land at 0, 3 and 6 on
    // both axes; from (1, 0) they go to -3 and -6 on x. At 4 wide and 3 apart they overlap by 1
    // and read as one diagonal tick.
    const glm::vec2 inward = glm::vec2{0.5f, 0.5f} - corner; // toward the centre, per axis
    for (int step = 0; step < 3; ++step) {
      sp::GameObject& dab = UiFactory::Panel(scene, "Tick", marker, corner, {4, 4},
                                             inward * (3.0f * static_cast<float>(step) * 2.0f), {1, 1, 1, 0.95f});
      dab.GetComponent<sp::ui::Image>()->raycastTarget = false;
    }
  }
  marker.SetActive(false);
  // Death sinks and rolls the view while a red shade comes over it.
  sp::GameObject& shade = UiFactory::Cover(scene, "DeathShade", canvas, {0.35f, 0.0f, 0.0f, 0.0f});
  shade.GetComponent<sp::ui::Image>()->raycastTarget = false;
  shade.SetActive(false);
  // Added here and not in Build because it needs the shade, which exists only once the canvas
  // does. The hurt indicator waits for its edges in the same way.
  auto& death = player.AddComponent<player::DeathView>();
  death.Health = player.GetComponent<player::SoldierHealth>();
  if (auto* eye = player.GetComponentInChildren<sp::Camera>()) death.Eye = &eye->transform();
  death.Shade = shade.GetComponent<sp::ui::Image>();
  // Handles that no longer resolve are skipped, so Guns can be shorter than the weapon list and
  // its positions need not match the slots.
  if (auto* holder = player.GetComponent<sp::fps::WeaponHolder>())
    for (const auto& w : holder->weapons)
      if (sp::fps::Weapon* gun = w.Get()) death.Guns.emplace_back(&gun->transform());

  // Being hurt glows red along the edge on the side the shot came from.
  auto& hurt = player.AddComponent<player::HurtIndicator>();
  hurt.Health = player.GetComponent<player::SoldierHealth>();
  struct EdgeLook {
    const char* name;
    glm::vec2 anchorMin, anchorMax;
    glm::vec2 size;
  };
  constexpr float kEdgeDepth = 70.0f;
  // Clockwise from the front, with the front along the top of the screen. The index is carried
  // over to hurt.Edges, so the order here has to stay the one HurtIndicator counts in.
  const std::array<EdgeLook, 4> edges{{{"HurtFront", {0, 1}, {1, 1}, {0, kEdgeDepth}},
                                       {"HurtRight", {1, 0}, {1, 1}, {kEdgeDepth, 0}},
                                       {"HurtBack", {0, 0}, {1, 0}, {0, kEdgeDepth}},
                                       {"HurtLeft", {0, 0}, {0, 1}, {kEdgeDepth, 0}}}};
  for (std::size_t k = 0; k < edges.size(); ++k) {
    // Panel takes a single anchor point, so the strip is made as a small centred square and then
    // stretched through separate minimum and maximum anchors.
    sp::GameObject& edge =
        UiFactory::Panel(scene, edges[k].name, canvas, {0.5f, 0.5f}, {1, 1}, {0, 0}, {0.85f, 0.05f, 0.03f, 0.5f});
    auto* rect = edge.GetComponent<sp::ui::RectTransform>();
    rect->anchorMin = edges[k].anchorMin;
    rect->anchorMax = edges[k].anchorMax;
    // Where both anchors agree, the pivot goes to that same edge; on the stretched axis it is the
    // middle. HurtRight gets (1, 0.5), so its 70 units of width grow inward from the right border
    // and not off the screen.
    rect->pivot = {edges[k].anchorMin.x == edges[k].anchorMax.x ? edges[k].anchorMin.x : 0.5f,
                   edges[k].anchorMin.y == edges[k].anchorMax.y ? edges[k].anchorMin.y : 0.5f};
    rect->anchoredPosition = {0, 0};
    // On the stretched axis a size of 0 adds nothing to the span between the anchors, so the strip
    // runs the full length of its side.
    rect->sizeDelta = edges[k].size;
    edge.GetComponent<sp::ui::Image>()->raycastTarget = false;
    edge.SetActive(false);
    hurt.Edges[k] = &edge;
  }
  if (soldierHud) {
    soldierHud->healthText = healthText.GetComponent<sp::ui::Text>();
    soldierHud->percentText = percent.GetComponent<sp::ui::Text>();
    soldierHud->ammoText = ammo.GetComponent<sp::ui::Text>();
    soldierHud->reserveText = reserve.GetComponent<sp::ui::Text>();
    soldierHud->crosshair = &crosshair;
    soldierHud->hitMarker = &marker;
    soldierHud->hitSound = sp::Synth::kHitTick;
    soldierHud->headSound = sp::Synth::kHeadShot;
    soldierHud->killSound = sp::Synth::kKillConfirm;
    soldierHud->No_of_MK = packs.GetComponent<sp::ui::Text>();
    // These two join the list just before it is moved into the HUD component; panels must not be
    // used after that move.
    panels.emplace_back(&packs);
    panels.emplace_back(&counts);
    soldierHud->panels = std::move(panels);
  }
  // Sits on the label's own object and is given the same AmmoBank that the weapons' bank numbers
  // refer to.
  auto& loadout = counts.AddComponent<LoadoutCounts>();
  loadout.Inventory = player.GetComponent<player::AmmoBank>();
}

} // namespace scenes
