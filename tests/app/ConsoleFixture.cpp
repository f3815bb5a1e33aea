/*
 * Builds a small fixed scene and drives a console over it, so tests can state exact answers to
 * command lines. SetUp only registers the scene; LoadScene asks the console to load it, and Build
 * then places the objects. LoadScene and GetInt send their commands through Ask, while At walks
 * the scene graph without the console. The console refers to the engine, so it is made after the
 * base SetUp and dropped before the base TearDown.
 */
#include "app/ConsoleFixture.hpp"

#include "core/SceneBuilder.hpp"
#include "core/Transform.hpp"

namespace apptest {

namespace {
class TestSceneBuilder final : public sp::SceneBuilder {
public:
  void Build(sp::Scene& s) override {
    sp::GameObject& managers = s.CreateObject("Managers");
    sp::GameObject& first = s.CreateObject("Probe", &managers.transform());
    first.AddComponent<Console_Probe>().Life = 1;
    sp::GameObject& mainObject = s.CreateObject("Main", &managers.transform());
    auto& main = mainObject.AddComponent<Console_Probe>();
    main.Life = 100;
    // The shared instance is the second probe made, so a lookup that took the first one would
    // answer Life 1 instead of 100.
    Console_Probe::Instance = &main;

    sp::GameObject& squad = s.CreateObject("Squad");
    squad.transform().SetPosition({10, 0, 0});
    squad.transform().SetLocalScale({2, 2, 2});
    auto soldier = [&s](sp::GameObject& parent, int level) -> sp::GameObject& {
      sp::GameObject& o = s.CreateObject("Soldier", &parent.transform());
      o.SetTag("Enemy");
      o.AddComponent<Console_Helper>().Level = level;
      return o;
    };
    soldier(squad, 1).transform().SetLocalPosition({1, 0, 0});
    // This soldier is made between levels 1 and 3 of the first Squad, so creation order and tree
    // order differ.
    sp::GameObject& squad2 = s.CreateObject("Squad");
    soldier(squad2, 2);
    sp::GameObject& third = soldier(squad, 3);
    soldier(squad, 4).SetActive(false);

    sp::GameObject& hidden = s.CreateObject("Hidden");
    sp::GameObject& child = s.CreateObject("Child", &hidden.transform());
    child.AddComponent<Console_Probe>().Life = 5;
    child.AddComponent<Console_Helper>().Level = 5;
    hidden.SetActive(false);

    sp::GameObject& player = s.CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({1, 2, 3});
    player.transform().SetLocalScale({2, 2, 2});

    main.Target = &player;
    main.Helper = third.GetComponent<Console_Helper>();
  }
};
} // namespace

void ConsoleFixture::Configure(sp::EngineConfig& config) {
  config.seed = 11;
  config.headless = true;
}

void ConsoleFixture::SetUp() {
  // Tests provoke warnings on purpose; the history still receives them for log.* commands.
  mute_ = std::make_unique<sp::ScopedLogMute>();
  // The history outlives a single test, so old lines would spoil log.count. Clearing before the
  // base SetUp keeps what the engine logs while starting.
  sp::DebugLog::Get().ClearHistory();
  EngineFixture::SetUp();
  engine_->RegisterScene(kConsoleScene, "ConsoleTest", [] { return std::make_unique<TestSceneBuilder>(); });
  console_ = std::make_unique<app::Console>(*engine_);
}

void ConsoleFixture::TearDown() {
  console_.reset();
  EngineFixture::TearDown();
  mute_.reset();
}

std::string ConsoleFixture::Ask(const std::string& line) { return console_->Execute(line).value_or(""); }

void ConsoleFixture::Expect(const sptest::Script& table) { sptest::ExpectAnswers(*console_, table); }

void ConsoleFixture::LoadScene() { ASSERT_EQ(Ask("scene " + std::to_string(kConsoleScene)), "ok"); }

long ConsoleFixture::GetInt(const std::string& field) {
  const std::string answer = Ask("get " + field);
  long value = 0;
  std::size_t used = 0;
  if (answer.rfind("ok ", 0) == 0) {
    try {
      // For "ok 42" both used and the remaining length are 2. For "ok 2.5" stol stops after 1 of 3
      // characters, so the check below fails.
      value = std::stol(answer.substr(3), &used);
    } catch (const std::exception&) {
      used = 0;
    }
  }
  EXPECT_TRUE(used > 0 && used == answer.size() - 3) << "get " << field << " answered " << answer;
  return value;
}

sp::GameObject& ConsoleFixture::At(const std::string& path) {
  const std::size_t slash = path.find('/', 1);
  const std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (sp::GameObject* root : scene().Roots()) {
    if (root->name() != rootName) continue;
    if (slash == std::string::npos) return *root;
    // When this root lacks the child, the loop goes on to the next root of the same name. A "#1"
    // suffix is not parsed here.
    sp::Transform* t = root->transform().Find(path.substr(slash + 1));
    if (t) return t->gameObject();
  }
  ADD_FAILURE() << "no object at " << path;
  throw std::runtime_error("no object at " + path);
}

} // namespace apptest
