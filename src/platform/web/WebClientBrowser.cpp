// The browser build's WebClient: http and https addresses and addresses relative to the page
// (no scheme: what the browser build's remote settings give, so packs, the feed and the XML
// check come from the page's own site) go to the browser's fetch; file addresses are read
// from the page's file system.
// Everything runs on the main thread; fetch calls back between frames, and what has ended is
// handed over in the next input step as on the desktop. A page cannot wait for the network
// inside a frame, so waitForTransfers hands over only what has ended by then.
#if defined(__EMSCRIPTEN__)

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>

#include "core/DebugLog.hpp"
#include "web/WebClient.hpp"

namespace sp::web {

struct WebClient::Transfer {
  WebRequestPtr request;
  std::size_t maxBytes = 0;
  std::vector<std::uint8_t> body;
  std::string error;
  long status = 0;
  emscripten_fetch_t* fetch = nullptr;
  WebClient* client = nullptr;
};

namespace {
// Reads a file of the page's file system with the size cap; the error names what went wrong.
void ReadFile(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& body,
              std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return;
  }
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(in.tellg());
  if (size > maxBytes) {
    error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    return;
  }
  in.seekg(0);
  body.resize(size);
  in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(size));
  if (!in) error = "cannot read " + path.string();
}
} // namespace

WebClient::WebClient(std::filesystem::path fileRoot, WebLimits limits, bool waitForTransfers)
    : fileRoot_(std::move(fileRoot)), limits_(limits), waitForTransfers_(waitForTransfers) {}

WebClient::~WebClient() {
  // Transfers still running are dropped (their requests never finish).
  for (auto& t : incoming_) emscripten_fetch_close(t->fetch);
}

std::string WebClient::Resolve(const std::string& base, const std::string& reference) {
  if (auto own = ResolveOwn(base, reference)) return *own;
  // An http(s) base: the browser's own URL rules.
  char* resolved = reinterpret_cast<char*>(
      EM_ASM_INT({ return Module.spResolve(UTF8ToString($0), UTF8ToString($1)); }, base.c_str(), reference.c_str()));
  if (!resolved) return reference;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

std::string WebClient::CurlAddress(const std::string& address, std::string& error) const {
  const auto file = FilePathOf(address, error);
  if (!error.empty()) return {};
  if (!file) return address;
  const std::string& path = *file;
  if (path[0] == '/') return "file:" + path;
  return "file:" + (fileRoot_ / path).lexically_normal().generic_string();
}

WebRequestPtr WebClient::Get(const std::string& address, std::size_t maxBytes) {
  auto request = std::make_shared<WebRequest>(address);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->maxBytes = maxBytes;
  t->client = this;
  pending_.push_back(request);
  ++started_;
  // An address without a scheme is relative to the page: the browser's fetch resolves it.
  const std::string target = SchemeOf(address).empty() && !address.empty() ? address : CurlAddress(address, t->error);
  if (t->error.empty() && target.rfind("file:", 0) == 0) ReadFile(target.substr(5), maxBytes, t->body, t->error);
  if (!t->error.empty() || target.rfind("file:", 0) == 0) {
    finished_.push_back(std::move(t));
    ++ended_;
    return request;
  }

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
  attr.userData = t.get();
  const auto ended = [](emscripten_fetch_t* fetch) {
    auto* done = static_cast<Transfer*>(fetch->userData);
    WebClient& client = *done->client;
    done->status = fetch->status;
    if (fetch->numBytes > done->maxBytes) {
      done->error = "the answer is larger than " + std::to_string(done->maxBytes) + " bytes";
    } else {
      const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
      done->body.assign(data, data + fetch->numBytes);
      if (fetch->status == 0) done->error = "the network request failed";
      else if (fetch->status >= 400) done->error = "HTTP status " + std::to_string(fetch->status);
    }
    emscripten_fetch_close(fetch);
    done->fetch = nullptr;
    auto it = std::find_if(client.incoming_.begin(), client.incoming_.end(),
                           [done](const auto& a) { return a.get() == done; });
    if (it == client.incoming_.end()) return;
    client.finished_.push_back(std::move(*it));
    client.incoming_.erase(it);
    ++client.ended_;
  };
  attr.onsuccess = ended;
  attr.onerror = ended;
  t->fetch = emscripten_fetch(&attr, target.c_str());
  incoming_.push_back(std::move(t));
  return request;
}

void WebClient::Input() {
  std::deque<std::unique_ptr<Transfer>> done;
  done.swap(finished_);
  for (auto& t : done) {
    WebRequest& r = *t->request;
    r.bytes_ = std::move(t->body);
    r.error_ = std::move(t->error);
    r.status_ = t->status;
    r.done_ = true;
    std::erase(pending_, t->request);
  }
}

void WebClient::Run() {}

} // namespace sp::web

#endif
