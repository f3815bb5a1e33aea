/*
 * Turns the JSON text of the level file into one LevelLayout per level index, gathering messages
 * instead of giving up at the first bad level. LoadLevelLayouts reads the file and hands its text
 * to ParseLevelLayouts, which finds each entry's index and passes the entry to Level. Level works
 * through small readers that each check one piece and throw a FieldError with the path of the bad
 * field. Such an error ends that level only, and the loop goes on with the next. A layout is
 * stored only after it has been read to its end, so a half-read level never reaches the result.
 */
#include "scenes/LevelLayout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/FileRead.hpp"
#include "core/JsonErrors.hpp"

namespace scenes {

namespace {
using Json = nlohmann::json;

// Both counts are one past the highest value: WholeIn is given the count minus 1, so 5 allows
// 0..4.
constexpr int kEnemyTypes = 5;
constexpr int kDestinations = 5;
constexpr int kMaxCrateRounds = 1000;   // a crate holds at most this many rounds a gun
constexpr int kMaxCrateExplosives = 20; // and at most this many grenades or rockets
// Positions count from the zone's centre, so a zone 160 wide allows x and z from -80 to 80.
constexpr float kZoneHalf = kZoneSize * 0.5f;
// Far above what a level needs, low enough that a level never stalls the frame or the memory.
constexpr std::size_t kMaxEnemiesPerLevel = 256;
constexpr std::size_t kMaxDrumsPerLevel = 128;
// Waves, triggers, checkpoints and cover, each.
constexpr std::size_t kMaxListPerLevel = 64;
// Past this many error lines a broken file is summed up in one more.
constexpr std::size_t kMaxErrorLines = 40;
// The shipped file is about 60 KB; a file this large is not a level layout.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

// Thrown with the path of the field that is wrong; caught per level.
struct FieldError {
  std::string field;
  std::string what;
};

// An empty path stands for the level itself, so "start" gets no leading dot, while "waves[1]" and
// "enemies" join to "waves[1].enemies".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

// A number that fits a float; `what` says what kind of number is expected.
float Real(const Json& j, const std::string& path, const char* what) {
  if (!j.is_number()) throw FieldError{path, std::string("expected ") + what};
  // Read as a double first: a value such as 1e300 is a valid double but fits no float, and has to
  // be refused before the cast.
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
    throw FieldError{path, fmt::format("{} is beyond the range of a number here", v)};
  return static_cast<float>(v);
}

glm::vec3 Vec3(const Json& j, const std::string& path) {
  if (!j.is_array() || j.size() != 3) throw FieldError{path, "expected [x, y, z]"};
  glm::vec3 v;
  // A bad element is reported under the path of the whole array, without its position in it.
  for (int k = 0; k < 3; ++k) v[k] = Real(j[static_cast<std::size_t>(k)], path, "three numbers");
  return v;
}

// A point that must lie inside the zone's square.
glm::vec3 Point(const Json& j, const std::string& path) {
  const glm::vec3 v = Vec3(j, path);
  // Only x and z are limited, since the zone is a square on the ground; y may be any height. A
  // point exactly on the edge, at 80, is accepted.
  if (std::abs(v.x) > kZoneHalf || std::abs(v.z) > kZoneHalf)
    throw FieldError{path, fmt::format("outside the zone (x and z must be within {})", kZoneHalf)};
  return v;
}

// Null means the key is absent, which callers take as "keep the default" or report as missing. A
// key written with a JSON null counts as present and then fails its reader's type check. The
// pointer leads into the parsed document and is good only as long as that lives.
const Json* Member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// Refuses unknown keys because most fields are optional: a misspelt "patroll" would otherwise be
// dropped and the default used without a word. It also makes sure that the value is an object
// before its members are looked up.
void CheckKeys(const Json& o, const std::string& path, std::initializer_list<const char*> known) {
  if (!o.is_object()) throw FieldError{path.empty() ? "level" : path, "expected an object"};
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) throw FieldError{Join(path, it.key()), "unknown field"};
  }
}

int WholeIn(const Json& j, const std::string& path, int lo, int hi) {
  // A number written with a decimal point is refused even when it is whole, such as 2.0, because
  // the JSON library stores it as a floating-point value. The range is tested on the wide type,
  // before the value is narrowed to int.
  if (!j.is_number_integer()) throw FieldError{path, "expected a whole number"};
  const auto v = j.get<long long>();
  if (v < lo || v > hi) throw FieldError{path, fmt::format("{} is outside {}..{}", v, lo, hi)};
  return static_cast<int>(v);
}

// Only "at" is required of every enemy; tanks and helicopters also need "model" and "combat". A
// field left out keeps the default from EnemyPlacement, so an entry with nothing but a position is
// a soldier of type 0.
EnemyPlacement Enemy(const Json& j, const std::string& path) {
  CheckKeys(j, path, {"kind", "model", "type", "at", "yaw", "destination", "combat", "patrol"});
  EnemyPlacement e;
  if (const Json* k = Member(j, "kind")) {
    static const char* const kKinds[] = {"soldier", "tank", "heli", "jet", "turret", "submarine"};
    const bool known =
        k->is_string() && std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* n) { return *k == n; });
    if (!known)
      throw FieldError{Join(path, "kind"),
                       "expected \"soldier\", \"tank\", \"heli\", \"jet\", \"turret\" or \"submarine\""};
    e.kind = k->get<std::string>();
  }
  // These two kinds each come in two named models, and the name must match exactly, including case
  // and spaces.
  if (e.kind == "tank" || e.kind == "heli") {
    const bool tank = e.kind == "tank";
    const Json* m = Member(j, "model");
    const char* first = tank ? "JS 122" : "Heli";
    const char* second = tank ? "T-90" : "Heli1";
    if (!m || !m->is_string() || (*m != first && *m != second))
      throw FieldError{Join(path, "model"), fmt::format("expected \"{}\" or \"{}\"", first, second)};
    e.model = m->get<std::string>();
    // Only the presence of the point is checked here; its value is read further down, together
    // with the optional combat position of the other kinds.
    if (!Member(j, "combat"))
      throw FieldError{Join(path, "combat"),
                       tank ? "a tank needs its stand-by point" : "a helicopter needs its hover point"};
  } else if (Member(j, "model")) {
    throw FieldError{Join(path, "model"), "only tanks and helicopters have a model"};
  }
  const Json* at = Member(j, "at");
  if (!at) throw FieldError{Join(path, "at"), "missing"};
  e.at = Point(*at, Join(path, "at"));
  if (const Json* t = Member(j, "type")) e.type = WholeIn(*t, Join(path, "type"), 0, kEnemyTypes - 1);
  if (const Json* y = Member(j, "yaw")) e.yaw = Real(*y, Join(path, "yaw"), "a number of degrees");
  if (const Json* d = Member(j, "destination"))
    e.destination = WholeIn(*d, Join(path, "destination"), 0, kDestinations - 1);
  if (const Json* c = Member(j, "combat")) {
    e.combat = Point(*c, Join(path, "combat"));
    // The flag is needed because the default 0, 0, 0 is itself a valid position, the zone's
    // centre.
    e.hasCombat = true;
  }
  if (const Json* p = Member(j, "patrol")) {
    if (!p->is_boolean()) throw FieldError{Join(path, "patrol"), "expected true or false"};
    e.patrol = p->get<bool>();
  }
  return e;
}

// What is left of a level's allowance of enemies and drums, over all its groups.
struct Budget {
  std::size_t enemies = kMaxEnemiesPerLevel;
  std::size_t drums = kMaxDrumsPerLevel;
};

// Takes n from what is left, or refuses the level naming the list that went over.
void Spend(std::size_t& left, std::size_t n, std::size_t most, const std::string& path, const char* what) {
  // Compared before subtracting because the count is unsigned and would wrap round to a huge
  // allowance. If the first group takes 200 of the 256 enemies, 56 are left: a wave of 56 still
  // fits and one of 57 is refused.
  if (n > left)
    throw FieldError{path, fmt::format("more {} than a level may hold (at most {} over all its groups)", what, most)};
  left -= n;
}

// A list of at most kMaxListPerLevel entries.
const Json& ShortList(const Json& j, const std::string& path) {
  if (!j.is_array()) throw FieldError{path, "expected a list"};
  if (j.size() > kMaxListPerLevel)
    throw FieldError{path, fmt::format("{} entries; a level holds at most {}", j.size(), kMaxListPerLevel)};
  return j;
}

// Reads the first group, a wave or a trigger's area alike. The budget comes by reference so that
// all of them draw on the same allowance.
EnemyGroup Group(const Json& j, const std::string& path, Budget& budget) {
  CheckKeys(j, path, {"enemies", "drums"});
  EnemyGroup g;
  if (const Json* list = Member(j, "enemies")) {
    if (!list->is_array()) throw FieldError{Join(path, "enemies"), "expected a list"};
    // Charged by the length of the list before any entry is read, so a list that is too long is
    // refused without building its enemies.
    Spend(budget.enemies, list->size(), kMaxEnemiesPerLevel, Join(path, "enemies"), "enemies");
    for (std::size_t i = 0; i < list->size(); ++i)
      g.enemies.push_back(Enemy((*list)[i], Index(Join(path, "enemies"), i)));
  }
  if (const Json* list = Member(j, "drums")) {
    if (!list->is_array()) throw FieldError{Join(path, "drums"), "expected a list"};
    Spend(budget.drums, list->size(), kMaxDrumsPerLevel, Join(path, "drums"), "drums");
    for (std::size_t i = 0; i < list->size(); ++i) g.drums.push_back(Point((*list)[i], Index(Join(path, "drums"), i)));
  }
  return g;
}

glm::vec3 Size(const Json& j, const std::string& path) {
  const glm::vec3 s = Vec3(j, path);
  // A box with a side of 0 or less would have no inside to walk into.
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) throw FieldError{path, "every side must be above 0"};
  return s;
}

CoverPlacement Cover(const Json& j, const std::string& path) {
  CheckKeys(j, path, {"kind", "at", "yaw"});
  CoverPlacement c;
  const Json* k = Member(j, "kind");
  // A missing kind, one that is not a string and an unknown name all end up as an empty optional,
  // and so share one error message.
  const auto kind = k && k->is_string() ? ZoneWorld::KindNamed(k->get<std::string>()) : std::nullopt;
  if (!kind) {
    std::string names;
    // The message lists the kinds from 0 up to Car, so a kind added after Car would be accepted by
    // name yet missing from this list unless the bound is moved.
    for (int n = 0; n <= static_cast<int>(ZoneProp::Kind::Car); ++n)
      names += fmt::format("{}\"{}\"", n ? ", " : "", ZoneWorld::KindName(static_cast<ZoneProp::Kind>(n)));
    throw FieldError{Join(path, "kind"), "expected one of " + names};
  }
  c.kind = *kind;
  const Json* at = Member(j, "at");
  if (!at) throw FieldError{Join(path, "at"), "missing"};
  c.at = Point(*at, Join(path, "at"));
  if (const Json* y = Member(j, "yaw")) c.yaw = Real(*y, Join(path, "yaw"), "a number of degrees");
  return c;
}

// "index" is listed as known only so that CheckKeys lets it pass; ParseLevelLayouts has already
// read it. "start" is the one field this function itself insists on.
LevelLayout Level(const Json& j) {
  CheckKeys(j, "",
            {"index", "start", "startYaw", "distanceTarget", "firstGroup", "waves", "triggers", "checkpoints", "crates",
             "cover"});
  LevelLayout l;
  // Made anew on each call, so one level's enemies and drums never count against another's.
  Budget budget;
  const Json* start = Member(j, "start");
  if (!start) throw FieldError{"start", "missing"};
  l.start = Point(*start, "start");
  if (const Json* y = Member(j, "startYaw")) l.startYaw = Real(*y, "startYaw", "a number of degrees");
  // Without a distanceTarget of its own, the level puts the target at the player's start.
  l.distanceTarget = l.start;
  if (const Json* d = Member(j, "distanceTarget")) l.distanceTarget = Point(*d, "distanceTarget");
  if (const Json* g = Member(j, "firstGroup")) l.firstGroup = Group(*g, "firstGroup", budget);
  if (const Json* w = Member(j, "waves")) {
    ShortList(*w, "waves");
    for (std::size_t i = 0; i < w->size(); ++i) l.waves.push_back(Group((*w)[i], Index("waves", i), budget));
  }
  if (const Json* t = Member(j, "triggers")) {
    ShortList(*t, "triggers");
    for (std::size_t i = 0; i < t->size(); ++i) {
      const std::string path = Index("triggers", i);
      CheckKeys((*t)[i], path, {"center", "size", "area"});
      TriggerVolume v;
      const Json* c = Member((*t)[i], "center");
      if (!c) throw FieldError{Join(path, "center"), "missing"};
      v.center = Point(*c, Join(path, "center"));
      // The size may be left out, which keeps the default of 4 on each side, but a box without a
      // centre is an error.
      if (const Json* s = Member((*t)[i], "size")) v.size = Size(*s, Join(path, "size"));
      // A trigger without an area is allowed and simply has an empty group.
      if (const Json* a = Member((*t)[i], "area")) v.area = Group(*a, Join(path, "area"), budget);
      l.triggers.push_back(std::move(v));
    }
  }
  if (const Json* c = Member(j, "checkpoints")) {
    ShortList(*c, "checkpoints");
    for (std::size_t i = 0; i < c->size(); ++i) {
      const std::string path = Index("checkpoints", i);
      CheckKeys((*c)[i], path, {"center", "size"});
      CheckpointVolume v;
      const Json* at = Member((*c)[i], "center");
      if (!at) throw FieldError{Join(path, "center"), "missing"};
      v.center = Point(*at, Join(path, "center"));
      if (const Json* s = Member((*c)[i], "size")) v.size = Size(*s, Join(path, "size"));
      l.checkpoints.push_back(v);
    }
  }
  if (const Json* c = Member(j, "crates")) {
    if (!c->is_array()) throw FieldError{"crates", "expected a list"};
    for (std::size_t i = 0; i < c->size(); ++i) {
      const std::string path = Index("crates", i);
      CheckKeys((*c)[i], path, {"at", "rounds", "grenades", "missiles"});
      CrateSpot v;
      const Json* at = Member((*c)[i], "at");
      if (!at) throw FieldError{Join(path, "at"), "missing"};
      v.at = Point(*at, Join(path, "at"));
      // Each count is optional, but a crate holds something.
      auto count = [&](const char* key, int most) {
        const Json* n = Member((*c)[i], key);
        if (!n) return 0;
        if (!n->is_number_integer() || n->get<int>() < 0 || n->get<int>() > most)
          throw FieldError{Join(path, key), fmt::format("expected a whole number from 0 to {}", most)};
        return n->get<int>();
      };
      v.rounds = count("rounds", kMaxCrateRounds);
      v.grenades = count("grenades", kMaxCrateExplosives);
      v.missiles = count("missiles", kMaxCrateExplosives);
      // The error names the crate as a whole, since no single count is to blame.
      if (v.rounds + v.grenades + v.missiles == 0) throw FieldError{path, "an empty crate"};
      l.crates.push_back(v);
    }
  }
  if (const Json* c = Member(j, "cover")) {
    ShortList(*c, "cover");
    for (std::size_t i = 0; i < c->size(); ++i) l.cover.push_back(Cover((*c)[i], Index("cover", i)));
  }
  return l;
}
} // namespace

// Zone 0 lies at z 0 and zone 2 at z 800. As zones are 160 wide and 400 apart, 240 units lie
// between the edges of neighbours.
glm::vec3 ZoneOrigin(int zone) { return {0.0f, 0.0f, static_cast<float>(zone) * kZoneSpacing}; }

LevelLayouts ParseLevelLayouts(std::string_view text, std::string_view fileName) {
  LevelLayouts out;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // Syntax errors and numbers too large for any type (1e999) alike.
    out.errors.push_back(fmt::format("{}: not valid JSON: {}", fileName, sp::DescribeJsonError(text, e)));
    return out;
  }
  // The top level must be an object holding "levels"; a bare list is refused like a missing one.
  const Json* levels = root.is_object() ? Member(root, "levels") : nullptr;
  if (!levels || !levels->is_array()) {
    out.errors.push_back(fmt::format("{}: levels: expected a list of levels", fileName));
    return out;
  }
  std::array<bool, level::kLevelCount> seen{};
  for (std::size_t k = 0; k < levels->size(); ++k) {
    const Json& j = (*levels)[k];
    const Json* index = j.is_object() ? Member(j, "index") : nullptr;
    // The index is settled before the rest because every later message and the storage slot depend
    // on it. An entry without a valid one can only be reported by its position in the list.
    if (!index || !index->is_number_integer() || index->get<long long>() < 0 ||
        index->get<long long>() >= level::kLevelCount) {
      out.errors.push_back(
          fmt::format("{}: levels[{}]: index: expected a whole number 0..{}", fileName, k, level::kLevelCount - 1));
      continue;
    }
    const int n = index->get<int>();
    if (seen[static_cast<std::size_t>(n)]) {
      out.errors.push_back(fmt::format("{}: level {}: index: given twice; the second is ignored", fileName, n));
      continue;
    }
    // Marked before the level is read, so a level that then fails is not also reported as missing,
    // and a second entry with its index is still refused as a repeat.
    seen[static_cast<std::size_t>(n)] = true;
    try {
      LevelLayout l = Level(j);
      // The first group is wave 0 and is not in the list, so a level with 4 waves in the table
      // releases 3 from here. Extra waves only bring a warning, and they stay in the layout.
      const int released = level::PlayTable()[static_cast<std::size_t>(n)].waves - 1;
      if (static_cast<int>(l.waves.size()) > released)
        out.warnings.push_back(fmt::format("{}: level {}: waves: {} given but the level releases only {}", fileName, n,
                                           l.waves.size(), released));
      // Reached only when Level has not thrown; otherwise the slot keeps its default layout.
      out.levels[static_cast<std::size_t>(n)] = std::move(l);
    } catch (const FieldError& e) {
      out.errors.push_back(fmt::format("{}: level {}: {}: {}; the level is left empty", fileName, n, e.field, e.what));
    } catch (const Json::exception& e) {
      out.errors.push_back(fmt::format("{}: level {}: {}; the level is left empty", fileName, n, e.what()));
    }
  }
  for (int n = 0; n < level::kLevelCount; ++n)
    if (!seen[static_cast<std::size_t>(n)]) out.errors.push_back(fmt::format("{}: level {}: missing", fileName, n));
  // With 45 errors the first 40 stay and one line says "and 5 more error(s)", so the list never
  // exceeds 41 lines. Warnings are not cut.
  if (out.errors.size() > kMaxErrorLines) {
    const std::size_t more = out.errors.size() - kMaxErrorLines;
    out.errors.resize(kMaxErrorLines);
    out.errors.push_back(fmt::format("{}: and {} more error(s)", fileName, more));
  }
  return out;
}

LevelLayouts LoadLevelLayouts(const std::filesystem::path& file) {
  std::string text, error;
  const sp::FileReadResult read = sp::ReadFileCapped(file, kMaxFileBytes, text, error);
  // Whatever went wrong while reading becomes a single error and the levels stay at their
  // defaults, so the caller gets the same kind of result as from a parse.
  if (read != sp::FileReadResult::Ok) {
    LevelLayouts out;
    out.errors.push_back(fmt::format("{}: cannot be read ({})", file.string(),
                                     read == sp::FileReadResult::Missing ? "not found" : error));
    return out;
  }
  // Parse messages carry just the file's name to stay short, while the read error above gives the
  // path that was tried.
  return ParseLevelLayouts(text, file.filename().string());
}

} // namespace scenes
