// The console's built-in commands: scenes and time, saved progress, fields and operations,
// objects, the debug log and the application state.

#include <cmath>
#include <limits>

#include "app/Console.hpp"
#include "app/ConsoleRefs.hpp"
#include "app/Game.hpp"
#include "app/JsonText.hpp"
#include "app/ObjectPaths.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace app {

namespace {
// Longer than any script needs, short enough that the frame count fits a long.
constexpr double kMaxAdvanceSeconds = 1e6;

using Answer = Console::Answer;
using Args = Console::Args;

// Answers an error unless the command got exactly n words.
std::optional<Answer> Arity(const Args& a, std::size_t n, const char* usage) {
  // An empty result means the count was right, so handlers write `if (auto e = Arity(...)) return
  // *e;` and go on otherwise.
  if (a.tokens.size() != n) return Answer::Error(std::string("usage: ") + usage);
  return std::nullopt;
}

// A word that may also be written as a JSON string literal (an object path whose names hold
// blanks, such as a tank named "JS 122", is written that way).
bool Word(const Token& t, std::string& out, std::string& error) {
  // Only a leading quote sends the word to the JSON parser. Any other word passes through as
  // written, so /Tank stays /Tank, while "JS 122" in quotes comes out as JS 122 without them.
  if (t.text.empty() || t.text.front() != '"') {
    out = t.text;
    return true;
  }
  auto v = ParseJson(t.text, error);
  if (!v || !v->IsString()) {
    // An empty error here means the text parsed but was not a string. A message from the parser is
    // kept, as it says more, so error has to be empty on entry.
    if (error.empty()) error = "expected a string, got " + t.text;
    return false;
  }
  out = v->AsString();
  return true;
}

// Whether a number converts to a finite float.
bool FitsFloat(double d) {
  // Converting a double outside the range of a float is undefined in C++, so callers test here
  // before they cast. The limit is about 3.4e38: 1e38 passes, while 1e39, infinities and NaN do
  // not.
  return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Reads the word as JSON and replaces any parser message with its own. The range is left to the
// caller, and out is written only on success.
bool Number(const Token& t, double& out, std::string& error) {
  auto v = ParseJson(t.text, error);
  if (!v || !v->IsNumber()) {
    error = "expected a number, got " + t.text;
    return false;
  }
  out = v->AsReal();
  return true;
}

// Like Number, but takes only values the parser holds as integers. The result is a long long, so a
// caller that needs a narrower type must check the range before casting.
bool Whole(const Token& t, long long& out, std::string& error) {
  auto v = ParseJson(t.text, error);
  if (!v || !v->IsInt()) {
    error = "expected a whole number, got " + t.text;
    return false;
  }
  out = v->AsInt();
  return true;
}

// The resolver keeps a reference to the scene, so one is made for each lookup and dropped with it;
// none is held from one command to the next.
ConsoleRefs Refs(Console& c) { return ConsoleRefs(c.engine().scene()); }

// Resolves the first word to an object and hands it to fn, or answers why it could not. It checks
// only that a first word exists; handlers that need an exact count call Arity before it. fn runs
// before this returns, so it may capture the handler's locals by reference.
Answer ObjectCommand(Console& c, const Args& a, const char* usage, const std::function<Answer(sp::GameObject&)>& fn) {
  if (a.tokens.empty()) return Answer::Error(std::string("usage: ") + usage);
  std::string ref, error;
  if (!Word(a.tokens[0], ref, error)) return Answer::Error(error);
  sp::GameObject* o = Refs(c).Object(ref, error);
  if (!o) return Answer::Error(error);
  return fn(*o);
}

std::string Vec(glm::vec3 v) { return FormatValue(sp::Value(v)); }
} // namespace

// The Register calls fill this console's own commands_ by assignment, so among them a repeated
// name would replace the earlier handler. The Add calls go to the subsystems, which bring their
// own commands.
void Console::RegisterBuiltins() {
  RegisterSceneCommands();
  RegisterPrefCommands();
  RegisterFieldCommands();
  RegisterObjectCommands();
  RegisterLogCommands();
  RegisterAppCommands();
  AddUiCommands(*this);
  AddAudioCommands(*this);
  AddServiceCommands(*this);
  AddPlayerCommands(*this);
}

// The commands of scenes, frames and time.
void Console::RegisterSceneCommands() {
  // The handlers capture nothing and get the console as an argument, so the stored functions hold
  // no pointer back to it.
  auto& cmd = commands_;
  cmd["scene"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "scene N")) return *e;
    long long n = 0;
    std::string error;
    if (!Whole(a.tokens[0], n, error)) return Answer::Error(error);
    // The range is tested before the cast, and || stops at the first failure, so HasScene sees
    // only numbers that fit an int. Without the test 4294967296 could wrap to 0 and load scene 0.
    if (n < 0 || n > std::numeric_limits<int>::max() || !c.engine().HasScene(static_cast<int>(n)))
      return Answer::Error("no scene " + a.tokens[0].text);
    c.engine().LoadSceneNow(static_cast<int>(n));
    // One frame runs before the answer, so the next command finds a scene that has been stepped
    // once. With a display set, it also gives `shot` a picture.
    c.RunFrames(1);
    return Answer::Ok();
  };
  cmd["frames"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "frames N")) return *e;
    long long n = 0;
    std::string error;
    if (!Whole(a.tokens[0], n, error)) return Answer::Error(error);
    // Zero is accepted and asks for no frames.
    if (n < 0) return Answer::Error("frames needs 0 or more");
    c.RunFrames(static_cast<long>(n));
    return Answer::Ok();
  };
  cmd["advance"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "advance S")) return *e;
    double s = 0;
    std::string error;
    if (!Number(a.tokens[0], s, error)) return Answer::Error(error);
    if (s < 0 || s > kMaxAdvanceSeconds) return Answer::Error("advance takes 0 to 1000000 seconds");
    // Rounds up, so a part of a frame costs a whole one: 60.5 frames become 61. Taking off 1e-6
    // first absorbs division error: a quotient of 60.0000000001 gives 60 frames, not 61. Zero
    // seconds gives ceil(-0.000001), which is 0 frames.
    c.RunFrames(static_cast<long>(std::ceil(s / kVirtualFrame - 1e-6)));
    return Answer::Ok();
  };
  cmd["timescale"] = [](Console& c, const Args& a) {
    if (a.tokens.size() > 1) return Answer::Error("usage: timescale [S]");
    if (a.tokens.size() == 1) {
      double s = 0;
      std::string error;
      if (!Number(a.tokens[0], s, error)) return Answer::Error(error);
      if (s < 0 || !FitsFloat(s)) return Answer::Error("the time scale is a number from 0 up");
      c.engine().time().SetTimeScale(static_cast<float>(s));
    }
    // Reached with or without an argument, so setting the scale also answers it. The value is read
    // back from the engine, and thus shows the float that was stored, not the text that was typed.
    return Answer::Ok(FormatFloat(c.engine().time().timeScale()));
  };
}

// The commands of saved progress.
void Console::RegisterPrefCommands() {
  auto& cmd = commands_;
  cmd["pref.get"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "pref.get KEY")) return *e;
    std::string key, error;
    if (!Word(a.tokens[0], key, error)) return Answer::Error(error);
    sp::KeyValueStore* bound = sp::Prefs::Bound();
    if (!bound) return Answer::Error("no saved-progress store is open");
    auto& store = *bound;
    auto type = store.TypeOf(key);
    // A key that is not there answers ok with null, not an error, so a script can tell it from a
    // stored 0 or empty string.
    if (!type) return Answer::Ok("null");
    // The answer names the stored type beside the value, as in {"int":1}, so an int 1 and a float
    // 1 stay distinct. The type is looked up first because each type has its own getter.
    switch (*type) {
      case sp::KeyValueStore::ValueType::Int:
        return Answer::Ok("{\"int\":" + std::to_string(store.GetInt(key)) + "}");
      case sp::KeyValueStore::ValueType::Float:
        return Answer::Ok("{\"float\":" + FormatFloat(store.GetFloat(key)) + "}");
      case sp::KeyValueStore::ValueType::String:
        return Answer::Ok("{\"string\":" + Quote(store.GetString(key)) + "}");
    }
    return Answer::Ok("null");
  };
  // All checks come before the one Set call, so an error from any of them leaves the store as it
  // was. The type word is compared as written and takes no quotes.
  cmd["pref.set"] = [](Console& c, const Args& a) {
    if (a.tokens.size() < 3) return Answer::Error("usage: pref.set int|float|string KEY VALUE");
    std::string key, error;
    if (!Word(a.tokens[1], key, error)) return Answer::Error(error);
    // The value is the raw text from the third word to the end of the line, not the third token
    // alone, so whatever follows it reaches the parser too.
    auto v = ParseJson(a.Rest(2), error);
    if (!v) return Answer::Error(error);
    sp::KeyValueStore* bound = sp::Prefs::Bound();
    if (!bound) return Answer::Error("no saved-progress store is open");
    auto& store = *bound;
    // A value that cannot reach the file must not answer ok: the caller would count on it.
    if (!store.Saves())
      return Answer::Error(store.ReadOnly() ? "the saved-progress store is read-only this run (see the log); "
                                              "nothing was changed"
                                            : "the saved-progress store is not open on a file (see the log); "
                                              "nothing was changed");
    const std::string& type = a.tokens[0].text;
    // The limit counts bytes, not characters: a key with an é in UTF-8 spends two bytes on it.
    if (key.size() > sp::KeyValueStore::kMaxKeyBytes)
      return Answer::Error("a key is at most " + std::to_string(sp::KeyValueStore::kMaxKeyBytes) + " bytes");
    bool stored = false;
    if (type == "int") {
      // The bounds are tested on the wide value before the cast; 2147483648 is refused here
      // instead of turning into another number.
      if (!v->IsInt() || v->AsInt() > std::numeric_limits<int>::max() || v->AsInt() < std::numeric_limits<int>::min())
        return Answer::Error("an int value is a 32-bit whole number");
      stored = store.SetInt(key, static_cast<int>(v->AsInt()));
    } else if (type == "float") {
      if (!v->IsNumber()) return Answer::Error("a float value is a number");
      if (!FitsFloat(v->AsReal())) return Answer::Error("a float value lies within the range of a float");
      stored = store.SetFloat(key, static_cast<float>(v->AsReal()));
    } else if (type == "string") {
      if (!v->IsString()) return Answer::Error("a string value is a JSON string");
      if (v->AsString().size() > sp::KeyValueStore::kMaxValueBytes)
        return Answer::Error("a string value is at most " + std::to_string(sp::KeyValueStore::kMaxValueBytes) +
                             " bytes");
      stored = store.SetString(key, v->AsString());
    } else {
      return Answer::Error("the type is int, float or string, not " + type);
    }
    return stored ? Answer::Ok() : Answer::Error("the store refused the value (see the log)");
  };
  cmd["pref.has"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "pref.has KEY")) return *e;
    std::string key, error;
    if (!Word(a.tokens[0], key, error)) return Answer::Error(error);
    // Asks Prefs and not the bound store, so this command has no error of its own for a store that
    // is not open.
    return Answer::Ok(sp::Prefs::HasKey(key) ? "true" : "false");
  };
}

// The commands of fields and operations.
void Console::RegisterFieldCommands() {
  auto& cmd = commands_;
  cmd["get"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "get FIELD")) return *e;
    FieldTarget t;
    std::string ref, error;
    // Field runs only if Word succeeded, and both leave their reason in the same error.
    if (!Word(a.tokens[0], ref, error) || !Refs(c).Field(ref, t, error)) return Answer::Error(error);
    // The enabled flag is reached through the component, so it must be handled before address and
    // type are used.
    if (t.enabledPseudoField) return Answer::Ok(t.component->enabled() ? "true" : "false");
    return Answer::Ok(FormatReflected(t.address, *t.type));
  };
  cmd["set"] = [](Console& c, const Args& a) {
    if (a.tokens.size() < 2) return Answer::Error("usage: set FIELD VALUE");
    FieldTarget t;
    std::string ref, error;
    if (!Word(a.tokens[0], ref, error) || !Refs(c).Field(ref, t, error)) return Answer::Error(error);
    auto v = ParseJson(a.Rest(1), error);
    if (!v) return Answer::Error(error);
    if (t.enabledPseudoField) {
      if (!v->IsBool()) return Answer::Error("enabled is true or false");
      t.component->SetEnabled(v->AsBool());
      return Answer::Ok();
    }
    // A string given to a reference field names an object, so it is resolved and replaced by a
    // reference before the type's setter sees it. Other values, such as null, go to the setter
    // unchanged. A string for a field of another kind stays a string.
    if (t.type->kind == sp::TypeKind::Reference && v->IsString()) {
      sp::GameObject* o = Refs(c).Object(v->AsString(), error);
      if (!o) return Answer::Error(error);
      v = sp::Value(sp::refs::RefTo(o));
    }
    // A type may come without a setter; calling the empty function would throw, so the answer
    // points to its parts instead.
    if (!t.type->set) return Answer::Error("set an element or a field of it, not the whole " + t.type->name);
    // The setter returns its complaint as text, and an empty text means the value was taken.
    error = t.type->set(t.address, *v);
    return error.empty() ? Answer::Ok() : Answer::Error(error);
  };
  cmd["call"] = [](Console& c, const Args& a) {
    if (a.tokens.empty()) return Answer::Error("usage: call Type.operation [ARG ...]");
    // These are views that SplitMember cuts from ref, so ref must stay alive and unchanged while
    // they are in use.
    std::string_view owner, member;
    std::string ref, error;
    if (!Word(a.tokens[0], ref, error)) return Answer::Error(error);
    if (!ConsoleRefs::SplitMember(ref, owner, member, error)) return Answer::Error(error);
    sp::Component* comp = Refs(c).Component(owner, error);
    if (!comp) return Answer::Error(error);
    const sp::OpInfo* op = comp->Type().FindOp(member);
    if (!op) return Answer::Error(comp->Type().name + " has no operation " + std::string(member));
    sp::ValueList args;
    // Each word is parsed as one argument, unlike `set`, which parses the rest of the line.
    // Strings and brackets are whole tokens, so `call Type.op 1 "a b"` passes two arguments.
    for (std::size_t i = 1; i < a.tokens.size(); ++i) {
      auto v = ParseJson(a.tokens[i].text, error);
      if (!v) return Answer::Error(error);
      args.push_back(std::move(*v));
    }
    sp::CallResult r = op->invoke(*comp, args);
    if (!r.error.empty()) return Answer::Error(r.error);
    // An operation may hand back a routine instead of finishing at once. The console then has to
    // start it on the component, and whether there is one is known only after invoke. No frames
    // are run here, so ok does not mean the routine has ended; `frames` or `advance` moves time
    // on.
    if (r.routine.Valid()) {
      if (!comp->gameObject().activeInHierarchy()) return Answer::Error("a routine cannot start on an inactive object");
      comp->StartRoutine(std::move(r.routine));
    }
    return Answer::Ok();
  };
}

// The commands of objects.
void Console::RegisterObjectCommands() {
  auto& cmd = commands_;
  cmd["active"] = [](Console& c, const Args& a) {
    return ObjectCommand(c, a, "active OBJ",
                         [](sp::GameObject& o) { return Answer::Ok(o.activeInHierarchy() ? "true" : "false"); });
  };
  cmd["active.self"] = [](Console& c, const Args& a) {
    return ObjectCommand(c, a, "active.self OBJ",
                         [](sp::GameObject& o) { return Answer::Ok(o.activeSelf() ? "true" : "false"); });
  };
  cmd["setactive"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 2, "setactive OBJ true|false")) return *e;
    const std::string& flag = a.tokens[1].text;
    // The flag is checked before the object is looked up, and only the bare words count: "true" in
    // quotes is refused.
    if (flag != "true" && flag != "false") return Answer::Error("setactive takes true or false");
    return ObjectCommand(c, a, "setactive OBJ true|false", [&](sp::GameObject& o) {
      o.SetActive(flag == "true");
      return Answer::Ok();
    });
  };
  cmd["pos"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "pos OBJ")) return *e;
    return ObjectCommand(c, a, "pos OBJ", [](sp::GameObject& o) { return Answer::Ok(Vec(o.transform().position())); });
  };
  cmd["scale"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "scale OBJ")) return *e;
    return ObjectCommand(c, a, "scale OBJ",
                         [](sp::GameObject& o) { return Answer::Ok(Vec(o.transform().localScale())); });
  };
  cmd["move"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 4, "move OBJ X Y Z")) return *e;
    double xyz[3];
    std::string error;
    // All three numbers are read and checked before the object is touched, so a bad Z does not
    // leave it half moved. Word 0 is the object, hence i + 1.
    for (int i = 0; i < 3; ++i) {
      if (!Number(a.tokens[i + 1], xyz[i], error)) return Answer::Error(error);
      if (!FitsFloat(xyz[i]))
        return Answer::Error("a position lies within the range of a float, not " + a.tokens[i + 1].text);
    }
    return ObjectCommand(c, a, "move OBJ X Y Z", [&](sp::GameObject& o) {
      o.transform().SetPosition({static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])});
      return Answer::Ok();
    });
  };
  cmd["count.tag"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "count.tag TAG")) return *e;
    std::string tag, error;
    if (!Word(a.tokens[0], tag, error)) return Answer::Error(error);
    return Answer::Ok(std::to_string(c.engine().scene().CountWithTag(tag)));
  };
  cmd["count.name"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "count.name NAME")) return *e;
    std::string name, error;
    if (!Word(a.tokens[0], name, error)) return Answer::Error(error);
    return Answer::Ok(std::to_string(c.engine().scene().CountWithName(name)));
  };
  cmd["objects"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "objects Type")) return *e;
    const sp::TypeInfo* type = sp::TypeRegistry::Find(a.tokens[0].text);
    if (!type) return Answer::Error("unknown type " + a.tokens[0].text);
    std::string out = "[";
    bool first = true;
    for (const auto& o : c.engine().scene().Objects()) {
      // Inactive objects and those already being destroyed are left out, so the list can be
      // shorter than the scene's own.
      if (!o->activeInHierarchy() || o->IsDestroying()) continue;
      bool has = false;
      // Folds the matches into one flag, so an object with two components of the type is listed
      // once.
      for (const auto& comp : o->Components()) has = has || comp->Type().Is(*type);
      if (!has) continue;
      out += (first ? "" : ",") + Quote(PathOf(*o));
      first = false;
    }
    return Answer::Ok(out + "]");
  };
}

// The commands of the debug log.
void Console::RegisterLogCommands() {
  auto& cmd = commands_;
  cmd["log.last"] = [](Console&, const Args& a) {
    if (auto e = Arity(a, 1, "log.last N")) return *e;
    long long n = 0;
    std::string error;
    if (!Whole(a.tokens[0], n, error)) return Answer::Error(error);
    if (n < 0) return Answer::Error("log.last needs 0 or more");
    std::string out = "[";
    // The sign was checked above because the cast would turn -1 into a huge count.
    const auto lines = sp::DebugLog::Get().Last(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "," : "") + Quote(lines[i]);
    return Answer::Ok(out + "]");
  };
  cmd["log.count"] = [](Console&, const Args& a) {
    if (a.tokens.empty()) return Answer::Error("usage: log.count TEXT");
    std::string error;
    auto v = ParseJson(a.Rest(0), error);
    // The text must be a quoted JSON string even when it is a single word, unlike names read
    // through Word. This message replaces the parser's.
    if (!v || !v->IsString()) return Answer::Error("log.count takes a JSON string");
    return Answer::Ok(std::to_string(sp::DebugLog::Get().CountContaining(v->AsString())));
  };
}

// The commands of the application.
void Console::RegisterAppCommands() {
  auto& cmd = commands_;
  cmd["app.pause"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 0, "app.pause")) return *e;
    // Changes the state without running a frame, as app.resume does.
    c.engine().SetApplicationPaused(true);
    return Answer::Ok();
  };
  cmd["app.resume"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 0, "app.resume")) return *e;
    c.engine().SetApplicationPaused(false);
    return Answer::Ok();
  };
  cmd["shot"] = [](Console& c, const Args& a) {
    if (auto e = Arity(a, 1, "shot FILE")) return *e;
    std::string file;
    std::string error;
    if (!Word(a.tokens[0], file, error)) return Answer::Error(error);
    // Without SetDisplay the function is empty, and calling it would throw std::bad_function_call.
    if (!c.display().shot) return Answer::Error("there is no window (the console runs headless; --windowed shows one)");
    // An empty text means the picture was written; anything else is the reason it was not, and
    // becomes the error.
    if (std::string why = c.display().shot(file); !why.empty()) return Answer::Error(why);
    return Answer::Ok();
  };
  cmd["quit"] = [](Console& c, const Args& a) {
    // Only raises the flag that QuitRequested reports, so this command still gets its own ok. The
    // lambda may touch the private member because it is written inside a member function.
    c.quit_ = true;
    return Answer::Ok();
  };
}

} // namespace app
