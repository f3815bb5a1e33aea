// Opening an address: only web and store links pass, and what passes reaches the opener as
// one argument of a direct program start, never through a shell.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "native/DeviceServices.hpp"
#include "support/EngineFixture.hpp"

namespace {

using sp::native::DeviceServices;

TEST(DeviceServicesTest, OnlyWebStoreAndMailLinksAreAccepted) {
  struct Case {
    std::string address;
    bool accepted;
  };
  // The scheme is matched without regard to case and needs something after it. Spaces, line
  // breaks, quotes, backticks, angle brackets and pipes are refused, while percent-encoded forms
  // of such characters pass. The last entry is 3008 characters long and is refused for its length.
  const std::vector<Case> cases = {
      {"http://example.com", true},
      {"https://example.com/path?a=1&b=2#top", true},
      {"market://details?id=com.example.game", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://example.com/a%20b", true},
      {"mailto:?subject=Hi%20there&body=a%26b", true},
      {"mailto:", false},
      {"mailto:?subject=a b", false},
      {"", false},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"ftp://example.com", false},
      {"example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/`id`", false},
      {"https://example.com/\"x\"", false},
      {"https://example.com/<x>", false},
      {"https://example.com/a|b", false},
      {"https://" + std::string(3000, 'a'), false},
  };
  sp::ScopedLogMute mute;
  // One headless device serves every case, so its record must match the accepted addresses in
  // table order.
  DeviceServices device(true);
  std::vector<std::string> expectedOpened;
  for (const auto& c : cases) {
    // The check is made directly and again through OpenUrl, so the two cannot drift apart.
    EXPECT_EQ(DeviceServices::Acceptable(c.address), c.accepted) << c.address;
    EXPECT_EQ(device.OpenUrl(c.address), c.accepted) << c.address;
    if (c.accepted) expectedOpened.push_back(c.address);
  }
  // Headless only records, and records only what it accepted.
  EXPECT_EQ(device.Opened(), expectedOpened);
  EXPECT_EQ(device.RunningOpeners(), 0u);
}

TEST(DeviceServicesTest, ARefusedAddressIsLogged) {
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  DeviceServices device(true);
  EXPECT_FALSE(device.OpenUrl("file:///etc/shadow"));
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("refused 'file:///etc/shadow'"), 1u);
}

TEST(DeviceServicesTest, ShellCharactersReachTheOpenerVerbatimAsOneArgument) {
  sp::ScopedLogMute mute;
  sptest::TempDir dir;
  const auto out = dir.path() / "args";
  // This file would appear only if a shell ran the touch command hidden in an address.
  const auto marker = dir.path() / "pwned";
  // The stand-in opener writes its argument count and its arguments, one per line.
  const auto opener = dir.path() / "opener";
  {
    // The inner block closes the file before it is started: until then the text may still be
    // buffered, and Linux refuses to run a program that is open for writing. The quoted "$@" keeps
    // each argument whole, so a split address would show up as a higher count and extra lines.
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
  }
  ::chmod(opener.c_str(), 0700);
  // Each would run a command if a shell ever read the address.
  const std::vector<std::string> addresses = {
      "https://example.com/;touch$IFS" + marker.string(),
      "https://example.com/$(touch$IFS" + marker.string() + ")",
      "https://example.com/?a=1&touch$IFS" + marker.string() + "&b='x'",
  };
  for (const auto& address : addresses) {
    // The addresses use $IFS where a command needs a space, because a real space would be refused
    // here and the opener would never be reached.
    ASSERT_TRUE(DeviceServices::Acceptable(address)) << address;
    DeviceServices device(false, opener.string());
    ASSERT_TRUE(device.OpenUrl(address)) << address;
    // The opener runs as a separate process, so its output can be read only after it has ended. It
    // overwrites the file each time, leaving just the current address.
    device.WaitForOpeners();
    EXPECT_EQ(device.RunningOpeners(), 0u);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + address + "\n") << address;
    EXPECT_FALSE(std::filesystem::exists(marker)) << address;
  }
}

TEST(DeviceServicesTest, AnOpenerThatCannotStartIsReportedAndNotRecorded) {
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  // The address itself is acceptable, so the failure comes from starting the program. OpenUrl
  // reports it at once, and neither a running opener nor an opened address is counted.
  DeviceServices device(false, "/nonexistent/opener-program");
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  EXPECT_EQ(device.RunningOpeners(), 0u);
  EXPECT_TRUE(device.Opened().empty());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("could not start /nonexistent/opener-program"), 1u);
}

} // namespace
