#pragma once
// The saved-progress store as the engine owns it: the key-value file in the data folder,
// bound to Prefs while it is open. The first process on a data folder owns it (DataFolderLock);
// a second one is told which process that is and reads the saved progress without writing.

#include <filesystem>
#include <memory>

#include "core/EngineStore.hpp"
#include "store/DataFolderLock.hpp"
#include "store/KeyValueStore.hpp"

namespace sp {

class PrefsStore final : public EngineStore {
public:
  // Opens (or creates) the store file in dataDir and binds it to Prefs.
  explicit PrefsStore(const std::filesystem::path& dataDir);
  // Unbinds Prefs, then closes the file.
  ~PrefsStore() override;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The opener to put in an engine's configuration.
  [[nodiscard]] static std::unique_ptr<EngineStore> Open(const std::filesystem::path& dataDir);

  // The open store.
  [[nodiscard]] KeyValueStore& store() { return store_; }

private:
  // Taken before the store opens and released after it closes.
  DataFolderLock lock_;
  KeyValueStore store_;
};

} // namespace sp
