/*
 * Serves canned answers over loopback HTTP from a background thread started by the constructor.
 * One catch-all GET handler looks the path up in a route table that tests may change meanwhile, so
 * a mutex guards the routes and the hit counts. The destructor stops the server and waits for its
 * thread.
 */
#include "support/TestHttpServer.hpp"

#include <httplib.h>

#include <chrono>

namespace sptest {

struct TestHttpServer::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::map<std::string, Answer> routes;
  std::map<std::string, int> hits;
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.server.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) {
    Answer a;
    {
      std::lock_guard lock(s.mutex);
      // Counted before the lookup, so requests that end in 404 count too.
      ++s.hits[req.path];
      auto it = s.routes.find(req.path);
      if (it == s.routes.end()) {
        res.status = 404;
        res.set_content("no such file", "text/plain");
        return;
      }
      // Copied so the lock can be released before the delay; a slow route then holds up neither
      // Route, Hits nor other requests, and a later Route call does not alter this answer.
      a = it->second;
    }
    if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
    res.status = a.status;
    if (!a.redirectTo.empty()) {
      // A redirect takes precedence over truncation and the body, and set_redirect replaces the
      // status set above.
      res.set_redirect(a.redirectTo);
      return;
    }
    if (a.truncateTo >= 0) {
      const std::string body = a.body;
      const auto cut = static_cast<std::size_t>(a.truncateTo);
      // With a 10-byte body and a cut of 4, 10 is announced, the first call writes 4 bytes, and
      // the next, at offset 4, returns false. The cut must not exceed the body size. The lambda
      // owns its copy of the body because it runs after this handler has returned.
      res.set_content_provider(body.size(), a.contentType,
                               [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset < cut) {
                                   sink.write(body.data() + offset, cut - offset);
                                   return true;
                                 }
                                 return false; // hang up with the rest of the announced body missing
                               });
      return;
    }
    res.set_content(a.body, a.contentType);
  });
  // Binding before the thread starts fixes the port that Url needs; the wait below ensures the
  // server is running before the constructor returns.
  s.port = s.server.bind_to_any_port("127.0.0.1");
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  impl_->server.stop();
  // Joining is required: destroying a joinable std::thread ends the program.
  impl_->thread.join();
}

void TestHttpServer::Route(const std::string& path, Answer answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(answer);
}

void TestHttpServer::Serve(const std::string& path, std::string body, std::string contentType) {
  Answer a;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  Route(path, std::move(a));
}

void TestHttpServer::Serve(const std::string& path, const std::vector<std::uint8_t>& body) {
  Serve(path, std::string(body.begin(), body.end()));
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

int TestHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  // Uses find because operator[] would insert an entry and cannot be called on a const map.
  auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

} // namespace sptest
