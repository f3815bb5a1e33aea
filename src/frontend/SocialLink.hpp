#pragma once
// One of the menu's social buttons (page, share, like, invite): it hands its address to the
// device services, which open it in the browser, and says so in the menu's toast, so every
// press visibly does something.

#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace frontend {

class MenuToast;

class SocialLink final : public sp::ComponentOf<SocialLink> {
public:
  static constexpr const char* kTypeName = "SocialLink";
  static void Reflect(sp::TypeBuilder<SocialLink>& t);
  static constexpr sp::Message<> kOpen{"Open"};

  std::string Address;         // the page opened (a setting shipped with the build)
  std::string Message;         // what the toast says once it is handed on
  sp::Handle<MenuToast> Toast; // where the message goes (none: no message)

  // Open the address; the toast says it was opened, or that it could not be.
  void Open();
};

} // namespace frontend
