/*
 * Turns script lines into calls on the running engine and writes an answer line for each command.
 * Execute cuts a line into tokens, looks the first one up in this console's command table and
 * turns the handler's Answer, or an exception it threw, into text; Run repeats that until quit or
 * end of input. The table is filled once, in the constructor, so Register reaches only consoles
 * made afterwards.
 */
#include "app/Console.hpp"

#include <istream>
#include <ostream>

#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"

namespace app {

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    int depth = 0;
    bool inString = false;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (inString) {
        // Steps over the escaped character, so \" does not end the string.
        if (c == '\\') ++i;
        else if (c == '"') inString = false;
        continue;
      }
      if (c == '"') inString = true;
      else if (c == '[') ++depth;
      else if (c == ']') --depth;
      else if (blank(c) && depth <= 0) break;
    }
    if (inString) {
      error = "unclosed string";
      return false;
    }
    if (depth > 0) {
      error = "unclosed bracket";
      return false;
    }
    out.push_back({std::string(line.substr(start, i - start)), start});
  }
  return true;
}

// Function-local, so the table exists at first use even if Register runs during static
// initialisation.
std::map<std::string, Console::Command, std::less<>>& Console::Extra() {
  static std::map<std::string, Command, std::less<>> extra;
  return extra;
}

void Console::Register(std::string name, Command command) { Extra()[std::move(name)] = std::move(command); }

Console::Console(sp::Engine& engine) : engine_(engine) {
  RegisterBuiltins();
  // Has to follow RegisterBuiltins, which itself calls Register; try_emplace lets a built-in win
  // over an extra of the same name.
  for (const auto& [name, command] : Extra()) commands_.try_emplace(name, command);
}

void Console::RunFrames(long n) {
  for (long i = 0; i < n; ++i) {
    if (display_.step) display_.step();
    else engine_.Step(kVirtualFrame);
  }
}

std::optional<std::string> Console::Execute(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  line = line.substr(first);
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(line, tokens, error)) return "error malformed line: " + error;
  const std::string name = tokens.front().text;
  auto it = commands_.find(name);
  if (it == commands_.end()) return "error unknown command " + name;
  Args args;
  args.tokens.assign(tokens.begin() + 1, tokens.end());
  // Token offsets count from this trimmed line, command name included, so Rest needs exactly this
  // view.
  args.line = line;
  Answer answer;
  try {
    answer = it->second(*this, args);
  } catch (const std::exception& e) {
    answer = Answer::Error(std::string("failed: ") + e.what());
  }
  if (!answer.ok) {
    // One line per answer, whatever the message holds.
    for (char& c : answer.text)
      if (c == '\n' || c == '\r') c = ' ';
    return "error " + answer.text;
  }
  return answer.text.empty() ? std::string("ok") : "ok " + answer.text;
}

void Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    if (auto answer = Execute(line)) out << *answer << '\n' << std::flush;
  }
}

} // namespace app
