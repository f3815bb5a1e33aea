/*
 * Reads the menu's addresses from a JSON file on top of the built-in ones. Load starts from a
 * default StoreLinks and overwrites only the entries that pass a type check. An early return at
 * any stage therefore still hands back a complete set.
 */
#include "frontend/StoreLinks.hpp"

#include <nlohmann/json.hpp>

#include "core/DebugLog.hpp"
#include "core/FileRead.hpp"

namespace frontend {

namespace {
// Four short addresses; anything larger is not a store-links file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// A list of addresses under `key`; each missing or malformed entry keeps its built-in value.
template <std::size_t N>
void ReadList(const nlohmann::json& doc, const char* key, std::array<std::string, N>& out,
              const std::filesystem::path& file) {
  const auto it = doc.find(key);
  if (it == doc.end()) return;
  if (!it->is_array()) {
    sp::LogWarning("store links: {}: \"{}\" is not a list; keeping the built-in addresses", file.string(), key);
    return;
  }
  // Stops at the shorter list. For "others", which holds three, a file list of five has its last
  // two ignored, and a list of one leaves entries 1 and 2 built in.
  for (std::size_t k = 0; k < out.size() && k < it->size(); ++k) {
    if ((*it)[k].is_string()) out[k] = (*it)[k].get<std::string>();
    else
      sp::LogWarning("store links: {}: \"{}\"[{}] is not a string; keeping the built-in address", file.string(), key,
                     k);
  }
}
} // namespace

StoreLinks StoreLinks::Load(const std::filesystem::path& file) {
  StoreLinks links;
  std::string text, error;
  const sp::FileReadResult read = sp::ReadFileCapped(file, kMaxFileBytes, text, error);
  if (read == sp::FileReadResult::Missing) {
    sp::Log("store links: {} not found, using the built-in addresses", file.string());
    return links;
  }
  if (read != sp::FileReadResult::Ok) {
    sp::LogWarning("store links: {} {}; using the built-in addresses", file.string(), error);
    return links;
  }
  nlohmann::json doc;
  // Malformed text makes parse throw; it is caught here so that a bad file costs only its own
  // addresses.
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    sp::LogWarning("store links: {}: {}; using the built-in addresses", file.string(), e.what());
    return links;
  }
  if (!doc.is_object()) {
    sp::LogWarning("store links: {}: expected an object at the top; using the built-in addresses", file.string());
    return links;
  }
  // An absent key is passed over silently; only a wrong type is logged.
  if (const auto it = doc.find("game"); it != doc.end()) {
    if (it->is_string()) links.game = it->get<std::string>();
    else sp::LogWarning("store links: {}: \"game\" is not a string; keeping the built-in address", file.string());
  }
  ReadList(doc, "others", links.others, file);
  ReadList(doc, "social", links.social, file);
  return links;
}

} // namespace frontend
