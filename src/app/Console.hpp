#pragma once
// The automation console: one command per line, one answer line per command ("ok",
// "ok VALUE" or "error MESSAGE"). Its grammar is a contract with scripts outside the repo:
// commands are added, never changed.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {
class Engine;
}

namespace app {

// One blank-separated word of a command line; strings and brackets stay whole.
struct Token {
  std::string text;       // as written, quotes and brackets included
  std::size_t offset = 0; // where it starts in the line
};

// Split a line into tokens; answers false with `error` set on an unclosed string or bracket.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

class Console {
public:
  // What a command answers: ok with an optional JSON value, or an error message.
  struct Answer {
    bool ok = true;   // false for an error
    std::string text; // the value or the message, without the "ok"/"error" word
    static Answer Ok(std::string value = {}) { return {true, std::move(value)}; }    // "ok", or "ok VALUE"
    static Answer Error(std::string message) { return {false, std::move(message)}; } // "error MESSAGE"
  };
  // The words after the command name, and the raw text after the command name.
  struct Args {
    std::vector<Token> tokens; // the words, in order
    std::string_view line;     // the text after the command name
    // The raw text from token i to the end of the line.
    [[nodiscard]] std::string_view Rest(std::size_t i) const {
      return i < tokens.size() ? line.substr(tokens[i].offset) : std::string_view{};
    }
  };
  // A command's handler.
  using Command = std::function<Answer(Console&, const Args&)>;

  // A console that drives this engine; it must outlive the console.
  explicit Console(sp::Engine& engine);

  // Answer one line; nothing for blank lines and comments.
  std::optional<std::string> Execute(std::string_view line);
  // Read lines until end of input or quit, writing one answer per command.
  void Run(std::istream& in, std::ostream& out);
  // Whether "quit" was given.
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  // The engine driven.
  [[nodiscard]] sp::Engine& engine() { return engine_; }

  // Add a command for every console made from now on (subsystems add theirs).
  static void Register(std::string name, Command command);
  // Run n frames of the virtual clock.
  void RunFrames(long n);

  // A window the console's frames are drawn in, for `shot`.
  struct Display {
    std::function<void()> step;                               // one virtual-clock frame, drawn
    std::function<std::string(const std::string& file)> shot; // write the frame; "" or why not
  };
  // Draw every frame from now on and answer `shot` through `display`.
  void SetDisplay(Display display) { display_ = std::move(display); }
  [[nodiscard]] const Display& display() const { return display_; }

private:
  static std::map<std::string, Command, std::less<>>& Extra();
  void RegisterBuiltins();
  // The built-in commands by group, in the order RegisterBuiltins adds them.
  void RegisterSceneCommands();
  void RegisterPrefCommands();
  void RegisterFieldCommands();
  void RegisterObjectCommands();
  void RegisterLogCommands();
  void RegisterAppCommands();

  sp::Engine& engine_;
  std::map<std::string, Command, std::less<>> commands_;
  bool quit_ = false;
  Display display_;
};

// Add the UI commands (press, text, fill) to every console made from now on.
void AddUiCommands(Console& console);
// Add the audio command (audio.last) to every console made from now on.
void AddAudioCommands(Console& console);
// Add the service commands (ads.last, analytics.last) to every console made from now on.
void AddServiceCommands(Console& console);
// Add the player commands (player.weapon, player.bank, player.health, ...) to every console made from now on.
void AddPlayerCommands(Console& console);

} // namespace app
