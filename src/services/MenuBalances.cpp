/*
 * Writes coin and gold numbers into the live main menu without including its header: the registry
 * finds the type by name, the type yields its instance, and the field's address leads to the text.
 * A step that finds nothing ends in false and changes nothing.
 */
#include "services/MenuBalances.hpp"

#include <string>

#include "core/Component.hpp"
#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "ui/Text.hpp"

namespace services {

namespace {
constexpr const char* kMenuType = "MainMenu";

sp::Component* LiveMenu() {
  const sp::TypeInfo* type = sp::TypeRegistry::Find(kMenuType);
  if (!type || !type->instance) return nullptr;
  sp::Component* menu = type->instance();
  return menu && !menu->gameObject().IsDestroying() ? menu : nullptr;
}
} // namespace

bool MenuBalances::MenuLoaded() { return LiveMenu() != nullptr; }

bool MenuBalances::ShowCoins(int coins) { return SetText("Cash_Text", coins); }

bool MenuBalances::ShowGold(int gold) { return SetText("Gold_Text", gold); }

bool MenuBalances::SetText(std::string_view field, int value) {
  sp::Component* menu = LiveMenu();
  if (!menu) return false;
  const sp::FieldInfo* info = menu->Type().FindField(field);
  // The field must be a handle to a text; anything else means the menu changed shape.
  if (!info || info->type != &sp::TypeOf<sp::Handle<sp::ui::Text>>()) return false;
  // The cast from the raw field address is valid only because the type was compared just above.
  auto* handle = static_cast<sp::Handle<sp::ui::Text>*>(info->address(menu));
  sp::ui::Text* text = handle->Get();
  if (!text) return false;
  text->text = std::to_string(value);
  return true;
}

} // namespace services
