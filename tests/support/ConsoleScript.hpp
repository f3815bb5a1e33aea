#pragma once
// Console lines with the answers they must give, checked one convention for every test that
// drives the game through its console.

#include <cstddef>
#include <string>
#include <vector>

namespace app {
class Console;
}

namespace sptest {

// One command and the answer it must give: the exact line, "error" for any error answer, or
// "" when it must answer nothing at all.
struct Exchange {
  std::string command;
  std::string answer;
};
// Exchanges run in order.
using Script = std::vector<Exchange>;

// Run the script on the console; every answer must be a single well-formed line and match.
void ExpectAnswers(app::Console& console, const Script& script);
// Whether a line has the form of a console answer: "ok", "ok VALUE" or "error MESSAGE".
[[nodiscard]] bool IsAnswerLine(const std::string& line);
// How many times a quoted name appears in a console list answer.
[[nodiscard]] std::size_t QuotedCount(const std::string& answer, const std::string& name);

} // namespace sptest
