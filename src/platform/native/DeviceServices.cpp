/*
 * Passes links and text from the game to the system around it. OpenUrl filters the address through
 * Acceptable, then either records it (headless) or gives it to Launch, which starts the opener
 * program as a child process, or opens a browser tab in an Emscripten build. Each child's process
 * id stays in children_ until Reap collects it, which Render tries without blocking.
 */
#include "native/DeviceServices.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <SDL.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "core/DebugLog.hpp"

// POSIX leaves this declaration to the program; it hands the game's environment on to the opener.
extern char** environ;

namespace sp::native {

namespace {
// Longest address handed to the opener; anything longer is refused rather than cut.
constexpr std::size_t kMaxAddressLength = 2048;

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only s is lowered, so the prefix must be given in lower case.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Whether the character may appear in a link at all (unreserved, reserved or a %-escape).
bool LinkCharacter(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  if (std::isalnum(u)) return true;
  static constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
  return kOthers.find(ch) != std::string_view::npos;
}
} // namespace

DeviceServices::DeviceServices(bool headless, std::string opener) : headless_(headless), opener_(std::move(opener)) {}

DeviceServices::~DeviceServices() { Reap(false); }

bool DeviceServices::Acceptable(const std::string& address) {
  if (address.empty() || address.size() > kMaxAddressLength) return false;
  // Spaces, quotes and control characters have no place in a link and could split it in a
  // handler further down the line.
  if (!std::all_of(address.begin(), address.end(), LinkCharacter)) return false;
  static constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "market://", "mailto:"};
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](std::string_view s) { return StartsWithNoCase(address, s) && address.size() > s.size(); });
}

bool DeviceServices::OpenUrl(const std::string& address) {
  if (!Acceptable(address)) {
    sp::LogWarning("open address: refused '{}' (only http, https, market and mailto links are opened)", address);
    return false;
  }
  if (headless_) {
    opened_.push_back(address);
    sp::Log("open address: {} (headless, not opened)", address);
    return true;
  }
  if (!Launch(address)) return false;
  opened_.push_back(address);
  return true;
}

bool DeviceServices::Launch(const std::string& address) {
#if defined(__EMSCRIPTEN__)
  // The page opens the address in a new tab; the address goes as a string, never as code.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  sp::Log("open address: {}", address);
  return true;
#else
  // Copies, because argv needs writable char pointers that last through the call.
  std::string program = opener_;
  std::string arg = address;
  std::array<char*, 3> argv = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH and returns the error number itself instead of setting errno. Zero means the
  // child was started, not that the address was opened.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    sp::LogWarning("open address: could not start {} for {} (error {})", program, address, rc);
    return false;
  }
  children_.push_back(pid);
  sp::Log("open address: {}", address);
  return true;
#endif
}

void DeviceServices::SetKeepScreenOn(bool on) {
  if (keepScreenOn_ == on) return;
  keepScreenOn_ = on;
  sp::Log("device: keep screen on {}", on ? "on" : "off");
}

void DeviceServices::SetClipboardText(const std::string& text) {
  // Stored first, so ClipboardText() has the text even when SDL fails.
  clipboard_ = text;
  if (headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    sp::Log("clipboard: {} characters (recorded only)", text.size());
    return;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) sp::LogWarning("clipboard: {}", SDL_GetError());
  else sp::Log("clipboard: {} characters copied", text.size());
}

std::string DeviceServices::UrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (std::isalnum(u) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += ch;
    } else {
      out += '%';
      // High four bits, then low four: a space (0x20) becomes %20, and é in UTF-8 becomes %C3%A9.
      // The unsigned copy keeps bytes above 0x7F from giving a negative index.
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

void DeviceServices::Render() { Reap(false); }

void DeviceServices::Reap(bool wait) {
  std::erase_if(children_, [wait](int pid) {
    int status = 0;
    // WNOHANG returns 0 for a child still running, which keeps its entry. A negative result, such
    // as for a child that is no longer there, drops the entry as well, so it is not asked about
    // every frame.
    const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
    return done == pid || done < 0;
  });
}

} // namespace sp::native
