#include "store/Prefs.hpp"

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"

namespace sp {

namespace {

// The engine's one store binding; main thread only, so no locking.
KeyValueStore* gStore = nullptr;
// Reads before the engine binds its store are usually a start-up ordering slip that repeats
// every frame; one line is enough to find it.
bool gUnboundReadReported = false;

// The bound store, or nullptr after logging the first read without one.
KeyValueStore* StoreForRead(std::string_view key) {
  if (gStore == nullptr && !gUnboundReadReported) {
    gUnboundReadReported = true;
    LogWarning("prefs: \"{}\" read with no store bound; reads answer their defaults until one is", key);
  }
  return gStore;
}

// The bound store, or nullptr after logging the dropped write.
KeyValueStore* StoreForWrite(std::string_view key) {
  if (gStore == nullptr) LogWarning("prefs: no store bound; the write of \"{}\" is dropped", key);
  return gStore;
}

} // namespace

void Prefs::Bind(KeyValueStore* store) {
  gStore = store;
  gUnboundReadReported = false;
}

KeyValueStore* Prefs::Bound() { return gStore; }

int Prefs::GetInt(std::string_view key, int def) {
  KeyValueStore* store = StoreForRead(key);
  return store != nullptr ? store->GetInt(key, def) : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
  KeyValueStore* store = StoreForRead(key);
  return store != nullptr ? store->GetFloat(key, def) : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  KeyValueStore* store = StoreForRead(key);
  return store != nullptr ? store->GetString(key, def) : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  KeyValueStore* store = StoreForRead(key);
  return store != nullptr && store->HasKey(key);
}

} // namespace sp
