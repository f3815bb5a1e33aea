#pragma once
// The engine owns the saved-progress store for its whole life but knows it only through this
// interface: the store is a layer above core, and whoever assembles the engine says how to
// open it.

#include <filesystem>
#include <functional>
#include <memory>

namespace sp {

// A store the engine keeps open from before the first scene until after the last one.
class EngineStore {
public:
  virtual ~EngineStore() = default;
};

// Opens the store kept in the data folder; an empty opener leaves the engine without one.
using StoreOpener = std::function<std::unique_ptr<EngineStore>(const std::filesystem::path& dataDir)>;

} // namespace sp
