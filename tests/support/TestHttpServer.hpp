#pragma once
// A real HTTP server on the loopback interface for the tests of downloads: routes are added
// before Start, each answered on the server's own threads; it counts the requests per path.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sptest {

class TestHttpServer {
public:
  // What a route answers: status, body and content type; `delayMs` waits before answering;
  // `truncateTo` announces the whole body but sends only that many bytes, then hangs up.
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    int delayMs = 0;
    long truncateTo = -1;
    std::string redirectTo;

    // A plain answer with this status and body.
    static Answer With(int status, std::string body) {
      Answer a;
      a.status = status;
      a.body = std::move(body);
      return a;
    }
    // 200 with the body after a wait.
    static Answer Slow(std::string body, int delayMs) {
      Answer a = With(200, std::move(body));
      a.delayMs = delayMs;
      return a;
    }
    // 200 announcing the whole body and sending only `sent` bytes of it.
    static Answer Truncated(std::string body, long sent) {
      Answer a = With(200, std::move(body));
      a.truncateTo = sent;
      return a;
    }
  };

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Answer GET path with this (may be changed while running).
  void Route(const std::string& path, Answer answer);
  // Shorthand: 200 with the body.
  void Serve(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
  void Serve(const std::string& path, const std::vector<std::uint8_t>& body);
  // The full address of a path on this server.
  [[nodiscard]] std::string Url(const std::string& path) const;
  // Requests answered for the path so far.
  [[nodiscard]] int Hits(const std::string& path) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace sptest
