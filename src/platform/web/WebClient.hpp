#pragma once
// Web downloads on libcurl: one multi handle driven by a worker thread; finished transfers are
// handed to their requests on the main thread in the frame's input step (before Update), so
// game code never sees a request change under it. Only http, https and file addresses are
// fetched; redirects may lead to http and https only. Each request carries a size cap that
// ends the transfer with an error once the body grows past it.
//
// A file address with a relative path ("file:packs/bunker.spk") names a file under the
// client's file root (the game's built content folder); "file:/abs/path" and
// "file:///abs/path" name an absolute path.
//
// Virtual-clock runs (tests, the console, bots) ask the client to wait: then every transfer
// started before a frame is handed over in that frame's input step, however long the network
// takes (within the time limits), so such runs replay exactly.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/EngineSystem.hpp"
#include "web/WebRequest.hpp"

namespace sp::web {

// Size caps by kind of download.
inline constexpr std::size_t kPictureCap = 8u << 20;
inline constexpr std::size_t kXmlCap = 1u << 20;
inline constexpr std::size_t kBundleCap = 64u << 20;

// Time and redirect limits of every transfer.
struct WebLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 60'000;
  long maxRedirects = 5;
};

class WebClient final : public sp::EngineSystem {
public:
  explicit WebClient(std::filesystem::path fileRoot, WebLimits limits = {}, bool waitForTransfers = false);
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Start fetching the address; the body may hold at most maxBytes. A refused address gives
  // a request that fails at the next hand-over.
  WebRequestPtr Get(const std::string& address, std::size_t maxBytes);
  // Hand finished transfers to their requests (the frame's input step).
  void Input() override;
  // Transfers started and not yet handed over.
  [[nodiscard]] std::size_t Pending() const { return pending_.size(); }
  [[nodiscard]] const std::filesystem::path& fileRoot() const { return fileRoot_; }

  // The scheme of an address in lower case ("http"), or empty when it has none.
  [[nodiscard]] static std::string SchemeOf(const std::string& address);
  // A reference read from a document fetched from base, made absolute: a reference with a
  // scheme stays as it is; otherwise it is taken relative to base as a browser would.
  [[nodiscard]] static std::string Resolve(const std::string& base, const std::string& reference);
  // The part of Resolve both clients share: an absolute reference as it is, and a reference
  // against one of our own file: documents; none for a reference the network's rules resolve.
  [[nodiscard]] static std::optional<std::string> ResolveOwn(const std::string& base, const std::string& reference);

private:
  struct Transfer;
  void Run();
  [[nodiscard]] std::string CurlAddress(const std::string& address, std::string& error) const;
  // The file a file: address names (absolute, or relative to the file root); none for an
  // http(s) address, and none with `error` set for anything else the clients do not fetch.
  [[nodiscard]] static std::optional<std::string> FilePathOf(const std::string& address, std::string& error);

  std::filesystem::path fileRoot_;
  WebLimits limits_;
  bool waitForTransfers_;
  std::vector<WebRequestPtr> pending_; // main thread only
  std::uint64_t started_ = 0;          // main thread only

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::deque<std::unique_ptr<Transfer>> finished_;
  std::condition_variable handedOver_;
  std::uint64_t ended_ = 0; // transfers that reached finished_
  bool stop_ = false;
  void* multi_ = nullptr; // CURLM*, used by the worker (wakeup is thread-safe)
  std::thread worker_;
};

} // namespace sp::web
