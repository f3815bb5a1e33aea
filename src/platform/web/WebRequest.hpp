#pragma once
// One web transfer (http, https or file) started by the WebClient. The transfer runs on the
// client's worker thread; its results are handed over on the main thread at a fixed place of
// the frame, and only then does IsDone answer true, so a routine can co_await the request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sp::web {

class WebRequest {
public:
  explicit WebRequest(std::string address) : address_(std::move(address)) {}

  // The address as it was asked for.
  [[nodiscard]] const std::string& address() const { return address_; }
  // The transfer has ended (with or without an error); results are valid from now on.
  [[nodiscard]] bool IsDone() const { return done_; }
  // The transfer ended with an error (network, status 400 and above, size cap, refused address).
  [[nodiscard]] bool Failed() const { return done_ && !error_.empty(); }
  // What went wrong, for the log; empty on success.
  [[nodiscard]] const std::string& error() const { return error_; }
  // The HTTP status of the last answer (0 for file addresses and transfers that never got one).
  [[nodiscard]] long status() const { return status_; }
  // The body received (on an error: whatever had arrived, for diagnosis only).
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The body as text.
  [[nodiscard]] std::string text() const { return {bytes_.begin(), bytes_.end()}; }

private:
  friend class WebClient;
  std::string address_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::vector<std::uint8_t> bytes_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

} // namespace sp::web
