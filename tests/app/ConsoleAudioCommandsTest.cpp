// The console's audio.last: the last N sounds heard, oldest first.

#include <gtest/gtest.h>

#include "app/Console.hpp"
#include "platform/audio/AudioTestSupport.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Plays named clips on the fixture's source and asks a console on the same engine which of them
// were heard. A clip counts only once a frame has run, so the order is always play, frame, ask.
// The second fixture has no audio, where the command must answer with an error instead.
class ConsoleAudioCommandsTest : public audiotest::AudioFixture {};

TEST_F(ConsoleAudioCommandsTest, AudioLastAnswersTheLastSoundsHeardOldestFirst) {
  LoadBasic();
  app::Console console(engine());
  EXPECT_EQ(console.Execute("audio.last 5"), "ok []");
  source->PlayOneShot("half", 1);
  source->PlayOneShot("quarter", 1);
  Frames(1);
  source->PlayOneShot("second", 1);
  EXPECT_EQ(console.Execute("audio.last 5"), "ok [\"half\",\"quarter\"]"); // not started until the frame runs
  EXPECT_EQ(console.Execute("frames 1"), "ok");
  // Three clips have been heard by now; asking for two drops "half", the oldest, and keeps the
  // order of hearing.
  EXPECT_EQ(console.Execute("audio.last 2"), "ok [\"quarter\",\"second\"]");
  EXPECT_EQ(console.Execute("audio.last 0"), "ok []");
  // With the listener off, nothing more is recorded.
  ears->SetEnabled(false);
  source->PlayOneShot("half", 1);
  EXPECT_EQ(console.Execute("frames 1"), "ok");
  // The "half" played with the listener off would be the newest entry had it been recorded.
  EXPECT_EQ(console.Execute("audio.last 1"), "ok [\"second\"]");
}

TEST_F(ConsoleAudioCommandsTest, BadArgumentsAreErrors) {
  LoadBasic();
  app::Console console(engine());
  for (const char* line : {"audio.last", "audio.last -1", "audio.last 1.5", "audio.last x", "audio.last 1 2"}) {
    auto answer = console.Execute(line);
    ASSERT_TRUE(answer) << line;
    EXPECT_EQ(answer->rfind("error ", 0), 0u) << line << " -> " << *answer;
  }
}

using ConsoleAudioCommandsNoAudioTest = sptest::EngineFixture;

TEST_F(ConsoleAudioCommandsNoAudioTest, WithoutAnAudioSystemTheCommandSaysSo) {
  app::Console console(engine());
  EXPECT_EQ(console.Execute("audio.last 3"), "error the game runs without audio");
}

} // namespace
