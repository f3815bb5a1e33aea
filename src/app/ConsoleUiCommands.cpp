// The console's UI commands: press a button as a pointer would, read a text, read a fill.

#include "app/Console.hpp"
#include "app/ConsoleRefs.hpp"
#include "app/JsonText.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
using Answer = Console::Answer;
using Args = Console::Args;

// Resolve the single OBJ argument (a path, a JSON string of one, or an object-valued field).
Answer OnObject(Console& c, const Args& a, const char* usage, const std::function<Answer(sp::GameObject&)>& fn) {
  // The shared front half of the commands below: it checks the argument, decodes it and finds the
  // object, so fn runs only with an object that was found.
  if (a.tokens.size() != 1) return Answer::Error(std::string("usage: ") + usage);
  std::string ref = a.tokens[0].text, error;
  // Quotes let a reference be given as a JSON string; they are decoded here because the resolver
  // expects the plain text.
  if (!ref.empty() && ref.front() == '"') {
    auto v = ParseJson(ref, error);
    if (!v || !v->IsString()) return Answer::Error(error.empty() ? "expected a string, got " + ref : error);
    ref = v->AsString();
  }
  // The resolver lives for this one statement, and the object it finds is used at once and not
  // kept.
  sp::GameObject* o = ConsoleRefs(c.engine().scene()).Object(ref, error);
  if (!o) return Answer::Error(error);
  return fn(*o);
}
} // namespace

void AddUiCommands(Console&) {
  Console::Register("press", [](Console& c, const Args& a) {
    // Capturing c by reference is enough because OnObject calls the lambda before it returns.
    return OnObject(c, a, "press OBJ", [&](sp::GameObject& o) {
      auto* ui = c.engine().System<sp::ui::UiSystem>();
      if (!ui) return Answer::Error("the game runs without a UI");
      std::string error;
      return ui->Press(o, error) ? Answer::Ok() : Answer::Error(error);
    });
  });
  Console::Register("text", [](Console& c, const Args& a) {
    return OnObject(c, a, "text OBJ", [](sp::GameObject& o) {
      const auto* t = o.GetComponent<sp::ui::Text>();
      // The text is answered as a JSON string, so an empty text remains distinct from an object
      // without a Text component, which is an error.
      return t ? Answer::Ok(Quote(t->text)) : Answer::Error(o.name() + " has no text");
    });
  });
  Console::Register("fill", [](Console& c, const Args& a) {
    return OnObject(c, a, "fill OBJ", [](sp::GameObject& o) {
      const auto* i = o.GetComponent<sp::ui::Image>();
      return i ? Answer::Ok(FormatFloat(i->fillAmount())) : Answer::Error(o.name() + " has no image");
    });
  });
}

} // namespace app
