// The console's audio command: which sounds were started (and could be heard) lately.

#include "app/Console.hpp"
#include "app/JsonText.hpp"
#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"

namespace app {

namespace {
using Answer = Console::Answer;
using Args = Console::Args;
} // namespace

void AddAudioCommands(Console&) {
  Console::Register("audio.last", [](Console& c, const Args& a) {
    if (a.tokens.size() != 1) return Answer::Error("usage: audio.last N");
    std::string error;
    auto v = ParseJson(a.tokens[0].text, error);
    if (!v || !v->IsInt()) return Answer::Error("expected a whole number, got " + a.tokens[0].text);
    if (v->AsInt() < 0) return Answer::Error("audio.last needs 0 or more");
    // The arguments are checked before this lookup, so a bad N is reported even when the engine
    // runs without audio. The system is fetched at each call and may be null.
    auto* audio = c.engine().System<sp::AudioSystem>();
    if (!audio) return Answer::Error("the game runs without audio");
    std::string out = "[";
    const auto names = audio->LastStarted(static_cast<std::size_t>(v->AsInt()));
    // The comma goes before each name but the first, so no names give [] and two give ["a","b"].
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + Quote(names[i]);
    return Answer::Ok(out + "]");
  });
}

} // namespace app
