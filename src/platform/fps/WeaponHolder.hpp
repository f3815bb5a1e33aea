#pragma once
// The character's weapon list: which weapon is in hand, switching (next, by index, by name),
// and the trigger and reload logic that the attack and reload activities drive. Only the
// weapon in hand has its object shown. Rounds come from the Inventory on the same object.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/MessageName.hpp"
#include "fps/Activities.hpp"

namespace sp::fps {

class Inventory;
class Weapon;

class WeaponHolder : public ComponentOf<WeaponHolder>, public ActivityParticipant {
public:
  static constexpr const char* kTypeName = "FpsWeaponHolder";
  static void Reflect(TypeBuilder<WeaponHolder>& t);
  static constexpr Message<std::string> kSelectWeaponByName{"SelectWeaponByName"};

  // The weapons carried, in selection order; a weapon whose bank is removed leaves the list.
  std::vector<Handle<Weapon>> weapons;
  // Index of the weapon in hand in `weapons` (-1 with an empty list).
  int current = 0;
  // The name of the weapon in hand ("" with none); kept up to date for readers.
  std::string currentWeaponName;

  // --- Selection ---
  // The next weapon in the list, wrapping; refused by CanSwitch. Answers whether it switched.
  bool NextWeapon();
  // The previous weapon in the list (wrapping), under the same rule as NextWeapon.
  bool PreviousWeapon();
  // Select by index; an index outside the list changes nothing. Always allowed (death puts
  // the weapon away this way).
  bool SelectWeapon(int index);
  // Select the first weapon of that name; an unknown name changes nothing.
  bool SelectWeaponByName(const std::string& name);
  [[nodiscard]] Weapon* CurrentWeapon() const;
  [[nodiscard]] const std::string& CurrentWeaponName() const { return currentWeaponName; }

  // --- Ammunition of the weapon in hand ---
  [[nodiscard]] int MagazineUnits() const;
  [[nodiscard]] int ReserveUnits() const;

  // --- Hooks for the game ---
  // Whether NextWeapon may switch now; the default refuses while dead.
  [[nodiscard]] virtual bool CanSwitch();
  // After the weapon in hand changed.
  virtual void OnWeaponChanged() {}
  // Refill the magazine from the reserve at the end of a reload.
  virtual void FinishReload(Weapon& w);

  // The inventory told us a bank went: its weapons leave the list.
  void BankRemoved(int bank);

  // --- Activities ---
  [[nodiscard]] bool AllowStart(Activity a) override;
  void ActivityStarted(Activity a) override;
  void ActivityStopped(Activity a) override;

  void Start() override;
  void Update() override;

  // Named-operation forms.
  void NextWeaponOp() { NextWeapon(); }
  void SelectWeaponOp(int index) { SelectWeapon(index); }
  void SelectWeaponByNameOp(const std::string& name) { SelectWeaponByName(name); }

private:
  [[nodiscard]] Inventory* Inv() const;
  [[nodiscard]] Activities* Acts() const;
  // Show only the weapon in hand and update its name.
  void Apply();
  // Drop a running reload and the held trigger (switching, death).
  void Interrupt();
  void TryFire();

  double nextShot_ = 0.0;
  double reloadDone_ = 0.0;
  int shotsThisPull_ = 0;
  bool clicked_ = false;
};

} // namespace sp::fps
