// The desktop's client on libcurl; the browser build has its own (WebClientBrowser.cpp).
#if !defined(__EMSCRIPTEN__)

#include "web/WebClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "core/DebugLog.hpp"

namespace sp::web {

namespace {
// How long the worker sleeps in one poll when nothing wakes it.
constexpr int kPollMs = 100;
// Accepted schemes, for curl (first transfer and redirects).
constexpr const char* kProtocols = "http,https,file";
// Leaves out file, so a server's redirect cannot point curl at a file on this machine.
constexpr const char* kRedirectProtocols = "http,https";

// Shared by all clients, so curl's global setup runs once per process, before the first multi
// handle is made.
std::once_flag gCurlInit;

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/'; }

// Works byte by byte: a space (0x20) becomes %20 and a # (0x23) becomes %23. A % in the path is
// encoded too, so the path is taken literally and must not be escaped already.
std::string PercentEncodePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
} // namespace

// Owned by one unique_ptr that moves from incoming_ to the worker's active list, to finished_ and
// then to Input. Only the holder touches it, which is why its fields need no lock. It stays at one
// heap address throughout, as curl keeps raw pointers to it and to errorBuffer.
struct WebClient::Transfer {
  WebRequestPtr request; // touched on the main thread only
  std::string url;       // what curl fetches
  std::size_t maxBytes = 0;
  std::vector<std::uint8_t> body;
  std::string error;
  long status = 0;
  // Tells a refusal by size from other write errors, which curl reports with the same code.
  bool overCap = false;
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

WebClient::WebClient(std::filesystem::path fileRoot, WebLimits limits, bool waitForTransfers)
    : fileRoot_(std::move(fileRoot)), limits_(limits), waitForTransfers_(waitForTransfers) {
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Run(); });
}

// The worker must be joined before the multi handle is cleaned up, since Run takes its remaining
// easy handles off it on the way out. The wakeup spares waiting for the poll to time out.
WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Our own file references are settled first. For the rest curl merges the second URL set into the
// first, so z.png against a base path /x/y.xml gives /x/z.png on the same host. If curl rejects
// either one, reference comes back unchanged.
std::string WebClient::Resolve(const std::string& base, const std::string& reference) {
  if (auto own = ResolveOwn(base, reference)) return *own;
  CURLU* u = curl_url();
  std::string out = reference;
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) out = full;
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out;
}

std::string WebClient::CurlAddress(const std::string& address, std::string& error) const {
  const auto file = FilePathOf(address, error);
  // Tested before file, because FilePathOf returns nothing both for a refusal and for http or
  // https. The caller must therefore pass error in empty.
  if (!error.empty()) return {};
  if (!file) return address;
  const std::string& path = *file;
  if (path[0] == '/') return "file://" + PercentEncodePath(path);
  const std::filesystem::path full = std::filesystem::absolute(fileRoot_ / path).lexically_normal();
  return "file://" + PercentEncodePath(full.generic_string());
}

WebRequestPtr WebClient::Get(const std::string& address, std::size_t maxBytes) {
  auto request = std::make_shared<WebRequest>(address);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->maxBytes = maxBytes;
  t->url = CurlAddress(address, t->error);
  pending_.push_back(request);
  ++started_;
  {
    std::lock_guard lock(mutex_);
    // A refused address goes straight to the hand-over queue.
    if (t->error.empty()) {
      incoming_.push_back(std::move(t));
    } else {
      finished_.push_back(std::move(t));
      // Counted here because the worker never sees this one; otherwise a waiting Input would not
      // reach started_.
      ++ended_;
    }
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return request;
}

void WebClient::Input() {
  std::deque<std::unique_ptr<Transfer>> done;
  {
    std::unique_lock lock(mutex_);
    // With 3 started and 2 ended this sleeps until the third is queued; failed transfers count as
    // ended too.
    if (waitForTransfers_) handedOver_.wait(lock, [this] { return ended_ >= started_ || stop_; });
    done.swap(finished_);
  }
  for (auto& t : done) {
    WebRequest& r = *t->request;
    r.bytes_ = std::move(t->body);
    r.error_ = std::move(t->error);
    r.status_ = t->status;
    r.done_ = true;
    std::erase(pending_, t->request);
  }
}

// Each round takes over new transfers, lets curl move data, hands back the finished ones and then
// sleeps in the poll. The easy handles are created, used and freed on this thread alone.
void WebClient::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  using WriteFn = std::size_t (*)(char*, std::size_t, std::size_t, void*);
  const WriteFn onBody = [](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The chunk that would cross the cap is dropped whole: with a cap of 100 and 90 bytes held, 20
    // more end the transfer.
    if (t->body.size() + n > t->maxBytes) {
      t->overCap = true;
      return 0; // curl ends the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
  };
  std::vector<std::unique_ptr<Transfer>> active;
  int running = 0;
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> starting;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      starting.swap(incoming_);
    }
    for (auto& owned : starting) {
      Transfer* t = owned.get();
      CURL* e = curl_easy_init();
      t->easy = e;
      curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
      curl_easy_setopt(e, CURLOPT_PRIVATE, t);
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
      curl_easy_setopt(e, CURLOPT_USERAGENT, "strikepoint");
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      // Lets curl refuse early when the size is announced; onBody catches the rest. Zero is
      // skipped because curl reads it as no limit.
      if (static_cast<curl_off_t>(t->maxBytes) > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
      curl_multi_add_handle(multi, e);
      active.push_back(std::move(owned));
    }
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &t->status);
      if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        t->error = "the answer is larger than " + std::to_string(t->maxBytes) + " bytes";
      } else if (code != CURLE_OK) {
        t->error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
      } else if (t->status >= 400) {
        // Without being told to fail on them, curl counts HTTP error answers as successes, so the
        // status is checked here. The body is still handed over beside the error.
        t->error = "HTTP status " + std::to_string(t->status);
      }
      if (t->url.rfind("file:", 0) == 0) t->status = 0;
      curl_multi_remove_handle(multi, msg->easy_handle);
      curl_easy_cleanup(msg->easy_handle);
      t->easy = nullptr;
      auto it = std::find_if(active.begin(), active.end(), [t](const auto& a) { return a.get() == t; });
      std::unique_ptr<Transfer> owned = std::move(*it);
      active.erase(it);
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(owned));
      ++ended_;
      handedOver_.notify_all();
    }
    // Returns early on socket activity or on the wakeup from Get or the destructor, so kPollMs is
    // only the longest idle wait.
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Shutting down: transfers still running are dropped (their requests never finish).
  for (auto& t : active) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
}

} // namespace sp::web

#endif
