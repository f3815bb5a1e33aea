// Downloads over a real loopback HTTP server and from files: bodies, statuses, limits,
// redirects, refused schemes, and the hand-over on the main thread.

#include <algorithm>
#include <fstream>

#include "core/DebugLog.hpp"
#include "platform/web/WebFixture.hpp"

namespace {

using sptest::TestHttpServer;

// Fetches from a local server and from a local directory and judges each transfer by its failure
// flag, error text, status and body. A route or file has to be set up before the request that uses
// it. Most tests use the fixture's Fetch, which returns a transfer they can examine at once, while
// the first calls Get itself to see the state before and after the frame that hands the result
// over. Address resolution is tested apart, as a static function with no transfer.
class WebClientTest : public sptest::WebFixture {};

TEST_F(WebClientTest, ABodyArrivesOnTheNextFrameWithItsStatus) {
  server_.Serve("/hello.txt", "hello, soldier", "text/plain");
  auto r = web_->Get(server_.Url("/hello.txt"), 1024);
  EXPECT_FALSE(r->IsDone()) << "results are handed over in the frame, not when asked";
  Frames(1);
  ASSERT_TRUE(r->IsDone());
  EXPECT_FALSE(r->Failed()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "hello, soldier");
  EXPECT_EQ(web_->Pending(), 0u);
}

// One way for a transfer to fail. A status of 0 means the status is not checked, as for the slow
// answer, which times out.
struct FailureCase {
  const char* name;
  TestHttpServer::Answer answer;
  // The largest body accepted, in bytes. The 2000-byte body fits under 4096 but not under 1000.
  std::size_t cap;
  const char* errorHas;
  long status;
};

TEST_F(WebClientTest, EachFailureEndsTheTransferWithItsReason) {
  // Used for both the truncated and the oversized answer. Both still report status 200, so a
  // caller has to ask Failed() and cannot go by the status alone.
  const std::string body(2000, 'x');
  const FailureCase cases[] = {
      {"not found", TestHttpServer::Answer::With(404, "gone"), 4096, "HTTP status 404", 404},
      {"server error", TestHttpServer::Answer::With(500, "boom"), 4096, "HTTP status 500", 500},
      {"slow answer", TestHttpServer::Answer::Slow("late", 2000), 4096, "imed out", 0},
      {"truncated body", TestHttpServer::Answer::Truncated(body, 500), 4096, "", 200},
      {"oversized body", TestHttpServer::Answer::With(200, body), 1000, "larger than 1000 bytes", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("/") + c.name;
    std::replace(path.begin(), path.end(), ' ', '_');
    server_.Route(path, c.answer);
    auto r = Fetch(server_.Url(path), c.cap);
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->Failed());
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
    if (c.status != 0) {
      EXPECT_EQ(r->status(), c.status);
    }
  }
}

TEST_F(WebClientTest, FiveRedirectsAreFollowedASixthIsNot) {
  // Each hop k points to hop k - 1, so starting at hop k costs exactly k redirects before hop 0
  // answers: five from hop 5, six from hop 6.
  for (int k = 1; k <= 6; ++k) {
    TestHttpServer::Answer hop;
    hop.status = 302;
    hop.redirectTo = "/hop" + std::to_string(k - 1);
    server_.Route("/hop" + std::to_string(k), hop);
  }
  server_.Serve("/hop0", "arrived");
  auto five = Fetch(server_.Url("/hop5"));
  EXPECT_FALSE(five->Failed()) << five->error();
  EXPECT_EQ(five->text(), "arrived");
  auto six = Fetch(server_.Url("/hop6"));
  EXPECT_TRUE(six->Failed());
}

TEST_F(WebClientTest, ARedirectToAFileIsRefused) {
  std::ofstream(files_ / "secret.txt") << "local";
  TestHttpServer::Answer hop;
  hop.status = 302;
  // The target exists and could be read if asked for directly by its file address. What must fail
  // is reaching it through an answer from a server.
  hop.redirectTo = "file://" + (files_ / "secret.txt").string();
  server_.Route("/sneaky", hop);
  auto r = Fetch(server_.Url("/sneaky"));
  EXPECT_TRUE(r->Failed());
  EXPECT_NE(r->text(), "local");
}

TEST_F(WebClientTest, FileAddressesReadUnderTheRootOrByAbsolutePath) {
  std::filesystem::create_directories(files_ / "sub dir");
  std::ofstream(files_ / "sub dir" / "a.txt") << "alpha";
  // The path is taken relative to the file root, and its space is accepted as it stands. No HTTP
  // exchange takes place, so the status stays 0 even though the read succeeds.
  auto relative = Fetch("file:sub dir/a.txt");
  EXPECT_FALSE(relative->Failed()) << relative->error();
  EXPECT_EQ(relative->text(), "alpha");
  EXPECT_EQ(relative->status(), 0);
  auto absolute = Fetch("file://" + (files_ / "sub dir" / "a.txt").string());
  EXPECT_EQ(absolute->text(), "alpha") << absolute->error();
  auto missing = Fetch("file:nothing.txt");
  EXPECT_TRUE(missing->Failed());
}

TEST_F(WebClientTest, OnlyHttpHttpsAndFileAreFetched) {
  sp::ScopedLogMute mute;
  // The last entry has an accepted scheme but names a host, which is refused; the absolute file
  // addresses that work have no host part. Even a refused address yields a finished, failed
  // transfer and not a null one.
  for (const char* address :
       {"ftp://127.0.0.1/x", "javascript:alert(1)", "", "no scheme at all", "file://elsewhere/x"}) {
    SCOPED_TRACE(address);
    auto r = Fetch(address);
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->Failed());
  }
}

TEST_F(WebClientTest, RelativeReferencesResolveAgainstTheirDocument) {
  struct Case {
    const char* base;
    const char* reference;
    const char* expected;
  };
  // A plain reference replaces the last segment of the base path, a leading slash replaces the
  // whole path but keeps the host, and a full address is taken unchanged. File bases follow the
  // first rule too, whether relative or absolute, and keep their prefix.
  const Case cases[] = {
      {"http://host/feeds/feed.xml", "pictures/a.png", "http://host/feeds/pictures/a.png"},
      {"http://host/feeds/feed.xml", "/top.png", "http://host/top.png"},
      {"http://host/feeds/feed.xml", "https://cdn/x.png", "https://cdn/x.png"},
      {"file:remote/feed.xml", "pictures/a.png", "file:remote/pictures/a.png"},
      {"file:feed.xml", "a.png", "file:a.png"},
      {"file:/srv/feed.xml", "a.png", "file:/srv/a.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(sp::web::WebClient::Resolve(c.base, c.reference), c.expected) << c.reference;
}

} // namespace
