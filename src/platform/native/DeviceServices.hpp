#pragma once
// What the device does for the game outside the game itself: open a web, store or mail
// address in the desktop's handler, put text on the clipboard and keep the screen awake.
// Headless runs only record.
//
// An address is opened only when it is an http, https, market or mailto link made of the characters
// a link may hold (no spaces, quotes, backquotes, angle brackets or control characters); it goes to the desktop opener
// as one argument of a direct program start (no shell ever sees it), and the game does not wait for the opener.

#include <string>
#include <vector>

#include "core/EngineSystem.hpp"

namespace sp::native {

class DeviceServices final : public sp::EngineSystem {
public:
  // The program that hands an address to the desktop's handler.
  static constexpr const char* kOpener = "xdg-open";

  // opener: the program started with the address as its one argument.
  explicit DeviceServices(bool headless, std::string opener = kOpener);
  ~DeviceServices() override;
  DeviceServices(const DeviceServices&) = delete;
  DeviceServices& operator=(const DeviceServices&) = delete;

  // Open the address; a refused one is logged and answers false.
  bool OpenUrl(const std::string& address);
  // Every address accepted and handed on (recorded only, headless), oldest first.
  [[nodiscard]] const std::vector<std::string>& Opened() const { return opened_; }
  // Ask the window not to blank while playing (recorded; the window reads it).
  void SetKeepScreenOn(bool on);
  [[nodiscard]] bool KeepScreenOn() const { return keepScreenOn_; }
  // Put text on the desktop's clipboard (through SDL while a window exists); always recorded.
  void SetClipboardText(const std::string& text);
  // The last text put on the clipboard by the game.
  [[nodiscard]] const std::string& ClipboardText() const { return clipboard_; }
  // The text with every byte but A-Z a-z 0-9 - . _ ~ written as %XX, for one part of a link.
  [[nodiscard]] static std::string UrlEncode(const std::string& text);
  // Whether an address passes the rules above (exposed for tests and callers that pre-check).
  [[nodiscard]] static bool Acceptable(const std::string& address);
  // Opener processes started and not yet reaped.
  [[nodiscard]] std::size_t RunningOpeners() const { return children_.size(); }

  // Wait for every opener started so far to finish (shutdown, tests).
  void WaitForOpeners() { Reap(true); }

  // Once a frame: reap openers that have finished so none lingers as a zombie.
  void Render() override;

private:
  bool Launch(const std::string& address);
  void Reap(bool wait);

  bool headless_;
  std::string opener_;
  bool keepScreenOn_ = false;
  std::string clipboard_;
  std::vector<std::string> opened_;
  std::vector<int> children_; // process ids of openers still running
};

} // namespace sp::native
