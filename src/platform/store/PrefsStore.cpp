#include "store/PrefsStore.hpp"

#include "store/Prefs.hpp"

namespace sp {

namespace {
// The store's file name inside the data folder; existing saves rely on it.
constexpr const char* kStoreFileName = "prefs.db";
} // namespace

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : store_(dataDir / kStoreFileName) {
  Prefs::Bind(&store_);
}

PrefsStore::~PrefsStore() {
  if (Prefs::Bound() == &store_) Prefs::Bind(nullptr);
}

std::unique_ptr<EngineStore> PrefsStore::Open(const std::filesystem::path& dataDir) {
  return std::make_unique<PrefsStore>(dataDir);
}

} // namespace sp
