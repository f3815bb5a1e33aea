// The vehicles of a real level through the automation console: every field and operation under
// its name, paths with blanks in them written as JSON strings, and a tank destroyed from the
// console counting as a kill.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/GameFixture.hpp"

namespace {

// Drives a running level purely through console text. Only finds an object's path from its
// component type, and Quoted makes that path fit to be put into the next command.
class VehicleConsoleTest : public sptest::GameFixture {
protected:
  // The last object carrying the component, as the console lists it.
  std::string Only(const std::string& type) {
    // The answer is "ok " followed by a JSON array of paths. Dropping the first three characters
    // leaves the array to parse.
    const std::string answer = Ask("objects " + type);
    EXPECT_EQ(answer.rfind("ok [", 0), 0u) << answer;
    const auto paths = nlohmann::json::parse(answer.substr(3)).get<std::vector<std::string>>();
    EXPECT_FALSE(paths.empty()) << type;
    // The expectation above does not end the function, so an empty list returns an empty string
    // instead of reading the last element of nothing.
    return paths.empty() ? std::string() : paths.back();
  }
  // Dumping as JSON adds the quotes and escapes, which keeps a path with blanks together as one
  // argument.
  static std::string Quoted(const std::string& ref) { return nlohmann::json(ref).dump(); }
};

TEST_F(VehicleConsoleTest, EveryVehicleFieldAndOperationAnswersUnderItsName) {
  PlayLevel(19);
  ASSERT_EQ(Ask("frames 2"), "ok");
  // The last wave brings the "JS 122".
  Expect({{"call Game_Manager.Call_Next_Wave", "ok"}, {"call Game_Manager.Call_Next_Wave", "ok"}, {"frames 2", "ok"}});
  const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
      {"TankController",
       {"Standby_Check", "Destroyed_Check", "Lets_Fire",       "IamIn",     "DieCheck",  "FirstTime",
        "FakeTurret",    "Turret",          "TankBullet",      "BulletPos", "Player",    "StandBy_Position",
        "MachineGun",    "Mg_Body",         "Mg_Bullet",       "Mg_Pos",    "Mg_Muzzle", "Gunner",
        "EnemyParts",    "Bodies",          "Mg_Sound",        "T_Sound",   "Tank_Nav",  "Tank_Life",
        "MG_Direction",  "Body_Direction",  "Turret_Direction"}},
      {"Heli",
       {"Player", "Player_Body", "HeliBullet", "HeliBulletPos", "HeliMuzzle", "HeliMissile", "Destination",
        "EnemyParts", "Fire", "Fire_Check", "MG_Sound", "C_Sound", "Direction"}},
      {"TurretGun", {"Player_Body", "EnemyParts", "Direction"}},
  };
  for (const auto& [type, fields] : table) {
    const std::string path = Only(type);
    for (const std::string& field : fields) {
      const std::string got = Ask("get " + Quoted(path + ":" + type + "." + field));
      EXPECT_EQ(got.rfind("ok", 0), 0u) << type << "." << field << " -> " << got;
    }
  }
  const std::string tank = Only("TankController");
  EXPECT_NE(tank.find(' '), std::string::npos) << "a tank's name holds a blank: " << tank;
  Expect({
      {"get " + Quoted(tank + ":TankController.Tank_Life"), "ok 50"},
      // A negative amount from outside saturates instead of overflowing; the tank lives on.
      {"call " + Quoted(tank + ":TankController.Dg") + " -2147483648", "ok"},
      {"get " + Quoted(tank + ":TankController.Tank_Life"), "ok 2147483647"},
      {"set " + Quoted(tank + ":TankController.Tank_Life") + " 50", "ok"},
      {"get " + Quoted(tank + ":TankController.Player"), "ok \"/Player/PlayerBody\""},
      {"get " + Quoted(tank + ":TankController.T_Sound"), "ok \"cannon_shot\""},
      {"get " + Quoted(tank + ":TankController.Bodies[1]") + "", "ok \"" + tank + "/Wreck\""},
      {"set " + Quoted(tank + ":TankController.IamIn") + " true", "ok"},
      {"get " + Quoted(tank + ":TankController.IamIn"), "ok true"},

      {"get Heli.Fire_Check", "ok false"},
      {"get Heli.C_Sound", "ok \"rocket_launch\""},
      {"get Tank_Bullet.check", "error"}, // no shell in flight yet
      {"call " + Quoted(tank + ":TankController.Nope"), "error"},
      {"get \"unclosed", "error"},
  });
  const long kills = GetInt("Game_Manager.EnemyKilled");
  Expect({
      {"call " + Quoted(tank + ":TankController.Dg") + " 50", "ok"},
      {"get " + Quoted(tank + ":TankController.Tank_Life"), "ok 0"},
      {"call " + Quoted(tank + ":TankController.Dg") + " 50", "ok"},
      {"get " + Quoted(tank + ":TankController.DieCheck"), "ok true"},
      {"active " + Quoted(tank + "/Wreck"), "ok true"},
  });
  EXPECT_EQ(GetInt("Game_Manager.EnemyKilled"), kills + 1);
  // The turret's hit counts nothing.
  ASSERT_EQ(Ask("call " + Quoted(Only("TurretGun") + ":TurretGun.Dg") + " 50"), "ok");
  EXPECT_EQ(GetInt("Game_Manager.EnemyKilled"), kills + 1);
}

} // namespace
