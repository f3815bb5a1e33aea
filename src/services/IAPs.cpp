/*
 * Forwards each purchase button to the shared PurchaseHandler, passing one of that class's product
 * constants to Buy. The component starts the handler's set-up once in Start, and the init
 * operation can run it again on the same handler. No call here returns a result, so a button
 * cannot tell from here whether the purchase went through.
 */
#include "services/IAPs.hpp"

#include "services/PurchaseHandler.hpp"

namespace services {

void IAPs::Reflect(sp::TypeBuilder<IAPs>& t) {
  // The seven product operations take their names from the header's message constants, so a
  // renamed constant changes the registered name too. The other four are plain strings and must be
  // edited here.
  t.Op("init", &IAPs::init)
      .Op(kPurchase_CoinPackOne, &IAPs::Purchase_CoinPackOne)
      .Op(kPurchase_CoinPackTwo, &IAPs::Purchase_CoinPackTwo)
      .Op(kPurchase_CoinPackThree, &IAPs::Purchase_CoinPackThree)
      .Op(kPurchase_GoldPackOne, &IAPs::Purchase_GoldPackOne)
      .Op(kPurchase_GoldPackTwo, &IAPs::Purchase_GoldPackTwo)
      .Op(kPurchase_GoldPackThree, &IAPs::Purchase_GoldPackThree)
      .Op(kPurchase_AddsFree, &IAPs::Purchase_AddsFree)
      .Op("TestPurchase", &IAPs::TestPurchase)
      .Op("FailPurchase", &IAPs::FailPurchase)
      .Op("ConsumeProduct", &IAPs::ConsumeProduct);
}

void IAPs::Start() { init(); }

void IAPs::init() { PurchaseHandler::Get().init(); }

void IAPs::Purchase_CoinPackOne() { PurchaseHandler::Get().Buy(PurchaseHandler::CoinPackOne_PURCHASED); }
void IAPs::Purchase_CoinPackTwo() { PurchaseHandler::Get().Buy(PurchaseHandler::CoinPackTwo_PURCHASED); }
void IAPs::Purchase_CoinPackThree() { PurchaseHandler::Get().Buy(PurchaseHandler::CoinPackThree_PURCHASED); }
void IAPs::Purchase_GoldPackOne() { PurchaseHandler::Get().Buy(PurchaseHandler::GoldPackOne_PURCHASED); }
void IAPs::Purchase_GoldPackTwo() { PurchaseHandler::Get().Buy(PurchaseHandler::GoldPackTwo_PURCHASED); }
void IAPs::Purchase_GoldPackThree() { PurchaseHandler::Get().Buy(PurchaseHandler::GoldPackThree_PURCHASED); }
void IAPs::Purchase_AddsFree() { PurchaseHandler::Get().Buy(PurchaseHandler::AddsFree_PURCHASED); }
// The test products take the same Buy path as the real ones.
void IAPs::TestPurchase() { PurchaseHandler::Get().Buy(PurchaseHandler::ANDROID_TEST_PURCHASED); }
void IAPs::FailPurchase() { PurchaseHandler::Get().Buy(PurchaseHandler::ANDROID_TEST_ITEM_UNAVAILABLE); }
void IAPs::ConsumeProduct() { PurchaseHandler::Get().ConsumeProduct(); }

} // namespace services
