#pragma once
// The in-app purchase buttons: one operation per product of the grant table, two test
// purchases, a consume test and the set-up. It holds no state; everything goes through the
// run's PurchaseHandler, whose set-up runs when this component starts.

#include "core/Component.hpp"
#include "core/MessageName.hpp"

namespace services {

class IAPs final : public sp::ComponentOf<IAPs> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "IAPs";
  // The buttons' operations, for the console.
  static void Reflect(sp::TypeBuilder<IAPs>& t);
  static constexpr sp::Message<> kPurchase_CoinPackOne{"Purchase_CoinPackOne"};
  static constexpr sp::Message<> kPurchase_CoinPackTwo{"Purchase_CoinPackTwo"};
  static constexpr sp::Message<> kPurchase_CoinPackThree{"Purchase_CoinPackThree"};
  static constexpr sp::Message<> kPurchase_GoldPackOne{"Purchase_GoldPackOne"};
  static constexpr sp::Message<> kPurchase_GoldPackTwo{"Purchase_GoldPackTwo"};
  static constexpr sp::Message<> kPurchase_GoldPackThree{"Purchase_GoldPackThree"};
  static constexpr sp::Message<> kPurchase_AddsFree{"Purchase_AddsFree"};

  // Runs the purchase handler's set-up.
  void Start() override;

  // Run the purchase handler's set-up again.
  void init();
  void Purchase_CoinPackOne();   // buy "cp_1"
  void Purchase_CoinPackTwo();   // buy "cp_2"
  void Purchase_CoinPackThree(); // buy "cp_3"
  void Purchase_GoldPackOne();   // buy "gp_1"
  void Purchase_GoldPackTwo();   // buy "gp_2"
  void Purchase_GoldPackThree(); // buy "gp_3"
  void Purchase_AddsFree();      // buy "remove_ads"
  // Buy the store's always-successful test product.
  void TestPurchase();
  // Buy the store's always-unavailable test product.
  void FailPurchase();
  // Consume "cp_1" if owned, else say it is not.
  void ConsumeProduct();
};

} // namespace services
