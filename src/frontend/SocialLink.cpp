/*
 * Hands an address to the device services and reports the outcome through a toast.
 */
#include "frontend/SocialLink.hpp"

#include "core/Engine.hpp"
#include "frontend/MenuToast.hpp"
#include "native/DeviceServices.hpp"

namespace frontend {

void SocialLink::Reflect(sp::TypeBuilder<SocialLink>& t) {
  t.Field("Address", &SocialLink::Address).Field("Message", &SocialLink::Message).Field("Toast", &SocialLink::Toast);
  t.Op(kOpen, &SocialLink::Open);
}

void SocialLink::Open() {
  auto* device = engine().System<sp::native::DeviceServices>();
  // A missing device service counts as a failed opening, so the press still gets the fallback
  // text.
  const bool opened = device && device->OpenUrl(Address);
  if (MenuToast* toast = Toast.Get()) toast->Show(opened ? Message : "That page cannot be opened right now.");
}

} // namespace frontend
