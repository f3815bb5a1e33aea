#pragma once
// The device's share sheet, reached as the share plugin class through the native-class
// bridge: its static "share" call takes a chooser headline, a subject and a text. In the
// window it opens a sheet over the game showing all three, from which the player copies the
// message to the clipboard or opens a mail draft (a mailto: link with the subject and text
// URL-encoded, handed to the device services' address opening, never to a shell). The call
// returns nothing; every request is recorded, and headless runs only record.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace sp::native {

// One share request.
struct ShareRequest {
  std::string headline;
  std::string subject;
  std::string text;
};

class ShareSheet final : public sp::EngineSystem {
public:
  // The name the share plugin class is bound by.
  static constexpr const char* kClassName = "com.brimvale.share.SharePlugin";
  // The persistent object that carries the sheet.
  static constexpr const char* kSheetObject = "ShareSheet";
  // Requests the record keeps.
  static constexpr std::size_t kHistoryLength = 64;

  explicit ShareSheet(bool headless);

  // The plugin's static "share": open the sheet with the three parts.
  void share(const std::string& headline, const std::string& subject, const std::string& text);
  // The last n requests, oldest first.
  [[nodiscard]] std::vector<ShareRequest> Last(std::size_t n) const;
  // The request on screen, if any.
  [[nodiscard]] const std::optional<ShareRequest>& Open() const { return open_; }
  // The sheet's actions: copy subject and text to the clipboard, open a mail draft, close.
  void CopyToClipboard();
  void OpenMailDraft();
  void Close();
  // The mail link of a request.
  [[nodiscard]] static std::string MailLink(const ShareRequest& request);

  // Keep the drawn sheet matching the state (it survives scene loads).
  void SceneLoaded(sp::Scene& scene) override;
  void Render() override;

private:
  void SyncDrawing();
  // The message as it is copied: the subject, then the text.
  [[nodiscard]] static std::string Message(const ShareRequest& request);

  bool headless_;
  std::deque<ShareRequest> history_;
  std::optional<ShareRequest> open_;
  std::uint64_t opened_ = 0;              // requests opened so far; names the one on screen
  std::optional<std::uint64_t> drawnFor_; // the request whose texts the sheet shows
  sp::Handle<sp::GameObject> sheet_;
};

} // namespace sp::native
