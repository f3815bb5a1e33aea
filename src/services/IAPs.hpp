#pragma once
// The in-app purchase buttons: one operation per product of the grant table, two test
// purchases, a consume test and the set-up. It holds no state; everything goes through the
// run's PurchaseHandler, whose set-up runs when this component starts.

#include "core/Component.hpp"

namespace services {

class IAPs final : public sp::ComponentOf<IAPs> {
public:
  static constexpr const char* kTypeName = "IAPs";
  static void Reflect(sp::TypeBuilder<IAPs>& t);

  void Start() override;

  // Run the purchase handler's set-up again.
  void init();
  void Purchase_CoinPackOne();
  void Purchase_CoinPackTwo();
  void Purchase_CoinPackThree();
  void Purchase_GoldPackOne();
  void Purchase_GoldPackTwo();
  void Purchase_GoldPackThree();
  void Purchase_AddsFree();
  // Buy the store's always-successful test product.
  void TestPurchase();
  // Buy the store's always-unavailable test product.
  void FailPurchase();
  // Consume "cp_1" if owned, else say it is not.
  void ConsumeProduct();
};

} // namespace services
