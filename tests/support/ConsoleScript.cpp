/*
 * Runs scripted commands through a console one after another and reports each mismatch as a
 * GoogleTest failure quoting the command. An expected answer means silence, any error, or exact
 * text. Answers that are not silent also go through the line-form check.
 */
#include "support/ConsoleScript.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/Console.hpp"

namespace sptest {

void ExpectAnswers(app::Console& console, const Script& script) {
  for (const Exchange& e : script) {
    const std::optional<std::string> got = console.Execute(e.command);
    if (e.answer.empty()) {
      EXPECT_FALSE(got.has_value()) << "`" << e.command << "` should answer nothing, answered " << got.value_or("");
      continue;
    }
    // Fatal because the checks below dereference the answer; it leaves this function, so the
    // remaining exchanges are not run.
    ASSERT_TRUE(got.has_value()) << "`" << e.command << "` answered nothing";
    EXPECT_TRUE(IsAnswerLine(*got)) << "`" << e.command << "` answered a malformed line: " << *got;
    if (e.answer == "error") {
      // Only the form is fixed for errors; messages are for people.
      EXPECT_EQ(got->rfind("error ", 0), 0u) << "`" << e.command << "` answered " << *got;
    } else {
      EXPECT_EQ(*got, e.answer) << "`" << e.command << "`";
    }
  }
}

bool IsAnswerLine(const std::string& line) {
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return false;
  if (line == "ok") return true;
  auto hasText = [&](std::string_view prefix) {
    // The strict size test rejects a bare prefix: "ok " with no value is malformed.
    return line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0;
  };
  return hasText("ok ") || hasText("error ");
}

// Including the quotes stops partial matches: Gun is counted once in "Gun","Gun2".
std::size_t QuotedCount(const std::string& answer, const std::string& name) {
  const std::string quoted = '"' + name + '"';
  std::size_t count = 0;
  for (auto at = answer.find(quoted); at != std::string::npos; at = answer.find(quoted, at + 1)) ++count;
  return count;
}

} // namespace sptest
