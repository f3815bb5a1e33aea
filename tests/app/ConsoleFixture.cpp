#include "app/ConsoleFixture.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "core/SceneBuilder.hpp"
#include "core/Transform.hpp"
#include "store/PrefsStore.hpp"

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

void ConsoleFixture::SetUp() {
  // Tests provoke warnings on purpose; the history still receives them for log.* commands.
  mute_ = std::make_unique<sp::ScopedLogMute>();
  sp::DebugLog::Get().ClearHistory();
  dir_ = std::make_unique<ScratchDir>();
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = dir_->path() / "data";
  config.cacheDir = dir_->path() / "cache";
  config.seed = 11;
  config.headless = true;
  config.logToFile = false;
  engine_ = std::make_unique<sp::Engine>(config);
  engine_->RegisterScene(kConsoleScene, "ConsoleTest", [] { return std::make_unique<TestSceneBuilder>(); });
  console_ = std::make_unique<app::Console>(*engine_);
}

void ConsoleFixture::TearDown() {
  console_.reset();
  engine_.reset();
  dir_.reset();
  mute_.reset();
}

std::string ConsoleFixture::Ask(const std::string& line) { return console_->Execute(line).value_or(""); }

void ConsoleFixture::Expect(const std::vector<Exchange>& table) {
  for (const Exchange& e : table) {
    const std::optional<std::string> got = console_->Execute(e.command);
    if (e.answer.empty()) {
      EXPECT_FALSE(got.has_value()) << "`" << e.command << "` should answer nothing, answered " << got.value_or("");
      continue;
    }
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

void ConsoleFixture::LoadScene() { ASSERT_EQ(Ask("scene " + std::to_string(kConsoleScene)), "ok"); }

long ConsoleFixture::GetInt(const std::string& field) {
  const std::string answer = Ask("get " + field);
  long value = 0;
  std::size_t used = 0;
  if (answer.rfind("ok ", 0) == 0) {
    try {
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
    sp::Transform* t = root->transform().Find(path.substr(slash + 1));
    if (t) return t->gameObject();
  }
  ADD_FAILURE() << "no object at " << path;
  throw std::runtime_error("no object at " + path);
}

bool IsAnswerLine(const std::string& line) {
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return false;
  if (line == "ok") return true;
  auto hasText = [&](std::string_view prefix) {
    return line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0;
  };
  return hasText("ok ") || hasText("error ");
}

} // namespace apptest
