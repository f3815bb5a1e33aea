/*
 * Fills the more-games pages from an XML feed and keeps their pictures on disk. LoadFeed downloads
 * and checks the feed, ProcessGames turns its entries into picture and store addresses, and
 * LoadAllData compares the feed's version with the saved one to choose between the stored files
 * and new downloads. Each GetGamesLinks routine fetches and shows one picture, and SaveAllData
 * writes them out. The saved version is raised only once all pictures of that version are stored,
 * so an incomplete download is tried again at a later load.
 */
#include "remote/PagerLoader.hpp"

#include <cmath>

#include "core/Charconv.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "remote/XmlText.hpp"
#include "store/Prefs.hpp"
#include "ui/Image.hpp"
#include "web/FileStore.hpp"
#include "web/Png.hpp"
#include "web/WebClient.hpp"

namespace remote {

namespace {
// The version text as a number; nothing when it is not a plain decimal number.
std::optional<float> Decimal(const std::string& text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = sp::FromChars(text.data(), end, v);
  // The whole text must be used up, so "1.2" passes while "1.2b" and an empty text do not. The
  // finite test also drops infinity and not-a-number, which would upset the version comparison.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

template <class List>
bool Within(int index, const List& list) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}
} // namespace

void PagerLoader::Reflect(sp::TypeBuilder<PagerLoader>& t) {
  t.Field("FeaturedGames", &PagerLoader::FeaturedGames)
      .Field("URL", &PagerLoader::URL)
      .Field("OpenURL", &PagerLoader::OpenURL)
      .Field("LargeGame", &PagerLoader::LargeGame)
      .Field("VersionNumber", &PagerLoader::VersionNumber)
      .Field("count", &PagerLoader::count)
      .Field("totalCount", &PagerLoader::totalCount)
      .Field("FeedURL", &PagerLoader::FeedURL);
  t.Op("LoadFeed", &PagerLoader::LoadFeed)
      .Op("LoadAllData", &PagerLoader::LoadAllData)
      .Op("LoadDataInToLayouts", &PagerLoader::LoadDataInToLayouts)
      .Op("GetGamesLinks", &PagerLoader::GetGamesLinks)
      .Op("SaveAllData", &PagerLoader::SaveAllData);
}

void PagerLoader::Start() {
  if (!FeedURL.empty()) StartRoutine(LoadFeed());
}

std::string PagerLoader::CachePath(int index) const {
  // SaveData is the start of the file name, not a folder: index 2 gives SaveDataLargeFeatured2
  // directly in the data directory.
  return engine().config().dataDir.string() + "/SaveData" + "LargeFeatured" + std::to_string(index);
}

sp::Routine PagerLoader::LoadFeed() {
  auto* web = engine().System<sp::web::WebClient>();
  if (!web) {
    sp::LogError("more games: this build has no web client");
    co_return;
  }
  const std::string address = FeedURL;
  sp::web::WebRequestPtr request = web->Get(address, sp::web::kXmlCap);
  co_await request;
  if (request->Failed()) {
    sp::LogWarning("more games: the feed {} cannot be fetched ({}); the saved pictures are shown", address,
                   request->error());
    // With the stored version the pictures come from the cache (or are fetched when missing).
    VersionNumber = std::to_string(sp::Prefs::GetFloat(kVersionKey, 0.0f));
    LoadAllData();
    co_return;
  }
  pugi::xml_document doc;
  const std::string text = request->text();
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    sp::LogWarning("more games: the feed {} is not valid XML (offset {}: {})", address, parsed.offset,
                   parsed.description());
    co_return;
  }
  if (XmlDepth(doc) > kMaxXmlDepth) {
    sp::LogWarning("more games: the feed {} nests deeper than {} levels; it is refused", address, kMaxXmlDepth);
    co_return;
  }
  const pugi::xml_node root = doc.document_element();
  std::vector<pugi::xml_node> entries;
  // Comments and other non-element nodes are left out, so they do not end the reading in
  // ProcessGames.
  for (pugi::xml_node n : root.children())
    if (n.type() == pugi::node_element) entries.push_back(n);
  // Must be set before ProcessGames, which resolves relative picture addresses against it and
  // compares its scheme.
  feedBase_ = address;
  ProcessGames(entries);
  // A missing attribute gives an empty text, which LoadAllData does not accept as a version, so no
  // picture is loaded.
  VersionNumber = root.attribute("version").value();
  LoadAllData();
}

void PagerLoader::ProcessGames(const std::vector<pugi::xml_node>& nodes) {
  // Sized in full even for a short feed, so that every picture index has an entry to read or fill.
  URL.assign(kGames, {});
  OpenURL.assign(kGames, {});
  LargeGame.assign(kGames, {});
  for (const pugi::xml_node& entry : nodes) {
    if (count > kGames - 1) continue;
    const pugi::xml_node large = entry.child("Large");
    const pugi::xml_node link = entry.child("PlayStoreLink");
    // One incomplete entry ends the reading; the entries before it stay, and those after it are
    // not looked at.
    if (!large || !link) {
      sp::Log("Not Found");
      return;
    }
    const std::string text = large.text().get();
    const std::string picture = feedBase_.empty() ? text : sp::web::WebClient::Resolve(feedBase_, text);
    if (sp::web::WebClient::SchemeOf(picture) == "file" && sp::web::WebClient::SchemeOf(feedBase_) != "file") {
      // A feed from the network does not get to read files of this device.
      sp::LogWarning("more games: the feed names the local file {}; the picture is not fetched", picture);
    } else {
      URL[static_cast<std::size_t>(count)] = picture;
    }
    // Stored even when the picture was refused, and the count still moves on, so later links and
    // pictures keep matching page numbers.
    OpenURL[static_cast<std::size_t>(count)] = link.text().get();
    ++count;
  }
}

void PagerLoader::LoadAllData() {
  const std::optional<float> version = Decimal(VersionNumber);
  if (!version) return;
  // With 1.2 saved, a feed at 1.3 starts downloads and one at 1.2 uses the stored files. Nothing
  // saved counts as 0.
  if (*version > sp::Prefs::GetFloat(kVersionKey, 0.0f)) {
    // Held back until SaveAllData has written every picture. Clearing the flags below keeps
    // pictures of an earlier version from counting towards this one.
    pendingVersion_ = *version;
    fetched_ = {};
    LoadDataInToLayouts();
    return;
  }
  for (int index = 0; index < kGames; ++index) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    sp::ImagePtr picture;
    if (sp::web::FileStore::ReadAll(CachePath(index), bytes, error, sp::web::kPictureCap))
      picture = sp::web::Png::Decode(bytes, error);
    // A single file that is missing, unreadable or too small makes all pictures be fetched again.
    // This path sets no pending version.
    if (!picture || !Show(index, picture)) {
      sp::Log("Data not found ");
      LoadDataInToLayouts();
      return;
    }
    LargeGame[static_cast<std::size_t>(index)] = {picture, picture->width, picture->height};
  }
}

void PagerLoader::LoadDataInToLayouts() {
  // The downloads overlap and may finish in any order, which is why each routine stores its result
  // by index.
  for (int index = 0; index < kGames; ++index) StartRoutine(GetGamesLinks(index));
}

sp::Routine PagerLoader::GetGamesLinks(int index) {
  auto* web = engine().System<sp::web::WebClient>();
  if (!web || !Within(index, URL)) co_return;
  // Copied because URL can be refilled by another feed load while this routine waits.
  const std::string address = URL[static_cast<std::size_t>(index)];
  sp::web::WebRequestPtr request = web->Get(address, sp::web::kPictureCap);
  co_await request;
  std::string error = request->error();
  sp::ImagePtr picture;
  if (error.empty()) picture = sp::web::Png::Decode(request->bytes(), error);
  if (picture && !Show(index, picture))
    error = "the picture is smaller than " + std::to_string(kShownWidth) + " x " + std::to_string(kShownHeight);
  if (!error.empty() || !picture) {
    sp::LogWarning("more games: picture {} from {} is not usable ({}); the page keeps its picture", index, address,
                   error);
    co_return;
  }
  // Reached only after Show accepted the picture, so a failed download leaves the earlier entry in
  // place.
  if (Within(index, LargeGame)) LargeGame[static_cast<std::size_t>(index)] = {picture, picture->width, picture->height};
  fetched_[static_cast<std::size_t>(index)] = true;
  // The test comes before the increment: counting from 0, the third usable picture is the first to
  // trigger a save, and each one after it saves again. Failed pictures return earlier and are not
  // counted.
  if (totalCount >= 2) {
    sp::Log("Saved");
    SaveAllData();
    sp::Prefs::SetInt(kDownloadedKey, 0);
  }
  ++totalCount;
}

void PagerLoader::SaveAllData() {
  bool allSaved = true;
  for (int index = 0; index < kGames; ++index) {
    const auto& picture = Within(index, LargeGame) ? LargeGame[static_cast<std::size_t>(index)].texture : nullptr;
    // Pictures still on their way are skipped but hold the version back, so an early call stores
    // what is there and a later one completes the set.
    if (!fetched_[static_cast<std::size_t>(index)] || !picture) {
      allSaved = false;
      continue;
    }
    std::string error;
    if (!sp::web::FileStore::WriteAtomic(CachePath(index), sp::web::Png::Encode(*picture), error)) {
      sp::LogWarning("more games: {}", error);
      allSaved = false;
    }
  }
  // The version goes last: if any write failed, the old number remains and the same feed still
  // counts as newer at the next load.
  if (allSaved && pendingVersion_) {
    sp::Prefs::SetFloat(kVersionKey, *pendingVersion_);
    pendingVersion_.reset();
  }
}

bool PagerLoader::Show(int index, const sp::ImagePtr& picture) {
  // Smaller pictures are refused because the fixed-size rectangle cut out below would reach past
  // their edges.
  if (!picture || picture->width < kShownWidth || picture->height < kShownHeight) return false;
  if (!Within(index, FeaturedGames)) return false;
  sp::ui::Image* image = FeaturedGames[static_cast<std::size_t>(index)].Get();
  if (!image) return false;
  auto sprite = std::make_shared<sp::ui::Sprite>();
  sprite->texture = picture;
  // The rectangle starts at the picture's lower-left corner; sprites count rows from the top.
  sprite->x = 0;
  // A picture 40 rows taller than the shown height gets y = 40, which leaves out its top 40 rows.
  sprite->y = picture->height - kShownHeight;
  sprite->width = kShownWidth;
  sprite->height = kShownHeight;
  sprite->pivot = {0.0f, 0.0f};
  image->sprite = std::move(sprite);
  return true;
}

} // namespace remote
