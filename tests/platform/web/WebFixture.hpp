#pragma once
// A headless engine with the web client (waiting for its transfers, so a request started in
// one frame is handed over in the next) and the asset-bundle cache, beside a loopback server.

#include <memory>
#include <string>

#include "support/EngineFixture.hpp"
#include "support/TestHttpServer.hpp"
#include "web/AssetBundleCache.hpp"
#include "web/WebClient.hpp"

namespace sptest {

class WebFixture : public EngineFixture {
protected:
  // Short limits so the timeout cases finish quickly.
  static constexpr long kTestTotalTimeoutMs = 700;
  static constexpr long kTestConnectTimeoutMs = 500;
  static constexpr std::size_t kTestBundleCap = 64 * 1024;

  void SetUp() override {
    EngineFixture::SetUp();
    files_ = dir_->path() / "files";
    std::filesystem::create_directories(files_);
    AddWeb();
  }
  void AddWeb() {
    sp::web::WebLimits limits;
    limits.totalTimeoutMs = kTestTotalTimeoutMs;
    limits.connectTimeoutMs = kTestConnectTimeoutMs;
    auto client = std::make_unique<sp::web::WebClient>(files_, limits, true);
    web_ = client.get();
    engine().AddSystem(std::move(client));
    auto cache = std::make_unique<sp::web::AssetBundleCache>(*web_, engine().config().cacheDir, kTestBundleCap);
    cache_ = cache.get();
    engine().AddSystem(std::move(cache));
  }
  // Start a download and run frames until it is handed over.
  sp::web::WebRequestPtr Fetch(const std::string& address, std::size_t cap = sp::web::kXmlCap) {
    auto r = web_->Get(address, cap);
    Frames(1);
    return r;
  }

  TestHttpServer server_;
  std::filesystem::path files_;
  sp::web::WebClient* web_ = nullptr;
  sp::web::AssetBundleCache* cache_ = nullptr;
};

} // namespace sptest
