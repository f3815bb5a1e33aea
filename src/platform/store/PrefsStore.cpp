#include "store/PrefsStore.hpp"

#include <string>

#include "core/DebugLog.hpp"
#include "store/Prefs.hpp"

namespace sp {

namespace {
// The store's file name inside the data folder; existing saves rely on it.
constexpr const char* kStoreFileName = "prefs.db";
} // namespace

namespace {
// The lock is looked at before the store opens, so a folder in use is said first.
KeyValueStore::Access AccessFor(const DataFolderLock& lock, const std::filesystem::path& dataDir) {
  if (lock.Taken()) {
    const std::string owner = lock.Owner() > 0 ? "process " + std::to_string(lock.Owner()) : "another process";
    LogError(
        "data folder {} is in use by {}; this run reads the saved progress but saves nothing (quit the other "
        "game or pass another --data-dir)",
        dataDir.string(), owner);
    return KeyValueStore::Access::ReadOnly;
  }
  if (!lock.Problem().empty())
    LogWarning("data folder {}: {}; a second game on this folder would not be stopped", dataDir.string(),
               lock.Problem());
  return KeyValueStore::Access::ReadWrite;
}
} // namespace

PrefsStore::PrefsStore(const std::filesystem::path& dataDir)
    : lock_(dataDir), store_(dataDir / kStoreFileName, AccessFor(lock_, dataDir)) {
  Prefs::Bind(&store_);
}

PrefsStore::~PrefsStore() {
  if (Prefs::Bound() == &store_) Prefs::Bind(nullptr);
}

std::unique_ptr<EngineStore> PrefsStore::Open(const std::filesystem::path& dataDir) {
  return std::make_unique<PrefsStore>(dataDir);
}

} // namespace sp
