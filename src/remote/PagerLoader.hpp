#pragma once
// The data behind the more-games panel's three pages: the picture each page shows and the
// store link it opens. The feed (an XML document whose root carries the version as an
// attribute and whose children are the entries) gives each entry's picture address
// ("Large") and store link ("PlayStoreLink"); the first three entries are taken. Pictures
// are kept as PNG files in the data folder (SaveDataLargeFeatured0..2) and fetched again
// only when the feed announces a higher version than "MoreGamesVersion".
//
// A picture that fails to download or decode is noticed: its page keeps the picture it had,
// nothing is written for it, and the new version is stored only once all three pictures of
// that version are saved, so the next start tries again. A feed fetched from the network may
// not name files of this device as pictures.

#include <array>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Image.hpp"

namespace sp::ui {
class Image;
}

namespace remote {

// One game's large picture with its size (the size is what the console can read).
struct LargePicture {
  sp::ImagePtr texture; // the decoded picture; empty until one arrives
  int width = 0;        // pixels across
  int height = 0;       // pixels down
  // The size, for the console.
  static void Reflect(sp::RecordBuilder<LargePicture>& r) {
    r.Field("width", &LargePicture::width).Field("height", &LargePicture::height);
  }
};

class PagerLoader final : public sp::ComponentOf<PagerLoader> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PagerLoader";
  // The pages' pictures and links, the feed's version and counters, and the loading steps, for the console.
  static void Reflect(sp::TypeBuilder<PagerLoader>& t);

  // Games on the panel.
  static constexpr int kGames = 3;
  // Width of the part of a picture a page shows, pixels from its lower-left corner.
  static constexpr int kShownWidth = 600;
  // Height of the part shown; a smaller picture is not used.
  static constexpr int kShownHeight = 375;
  // Saved key: the feed version whose pictures are all in the cache.
  static constexpr const char* kVersionKey = "MoreGamesVersion";
  // Saved key: set to 0 once the third picture of a run has arrived.
  static constexpr const char* kDownloadedKey = "FeaturedGameDownloaded";

  // The picture of each page, by game index (set in the scene).
  std::vector<sp::Handle<sp::ui::Image>> FeaturedGames = std::vector<sp::Handle<sp::ui::Image>>(kGames);
  // Address of each game's large picture.
  std::vector<std::string> URL = std::vector<std::string>(kGames);
  // Store link of each game.
  std::vector<std::string> OpenURL = std::vector<std::string>(kGames);
  // The downloaded or cached picture of each game.
  std::vector<LargePicture> LargeGame = std::vector<LargePicture>(kGames);
  // The feed's version, a decimal number as text; empty until a feed is read.
  std::string VersionNumber;
  // Feed entries taken so far (never reset).
  int count = 0;
  // Picture downloads finished so far (never reset).
  int totalCount = 0;
  // Where the feed is fetched from when the panel starts (a setting; empty: no feed).
  std::string FeedURL;

  // Fetches the feed when FeedURL is set.
  void Start() override;
  // Fetch the feed, take its entries and version, then show the pictures.
  sp::Routine LoadFeed();
  // Take the feed's entry elements (their picture addresses relative to the feed's address).
  void ProcessGames(const std::vector<pugi::xml_node>& nodes);
  // Show the three pictures: from the cache, or by downloading when the feed is newer.
  void LoadAllData();
  // Start the three picture downloads side by side.
  void LoadDataInToLayouts();
  // Download one game's picture and show it.
  sp::Routine GetGamesLinks(int index);
  // Write the pictures fetched in this run to the cache files.
  void SaveAllData();
  // The cache file of a game: the data folder + "/SaveData" + "LargeFeatured" + index.
  [[nodiscard]] std::string CachePath(int index) const;

private:
  bool Show(int index, const sp::ImagePtr& picture);
  std::string feedBase_;                // address the feed came from
  std::optional<float> pendingVersion_; // stored once all three new pictures are saved
  std::array<bool, kGames> fetched_{};  // downloaded in this run
};

} // namespace remote
