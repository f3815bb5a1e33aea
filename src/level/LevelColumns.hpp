#pragma once
// The per-level columns that the level catalogue and the objective manager each hold, filled
// from one of the level tables (with the general catalogue's reward and the mode letters).

#include <array>
#include <string>

#include "core/Reflection.hpp"
#include "level/LevelTables.hpp"

namespace level {

struct LevelColumns {
  // The columns, one entry per level index.
  std::array<int, kLevelCount> LevelTime{}, TotalEnemies{}, TargetDistance{};
  std::array<int, kLevelCount> ET1{}, ET2{}, ET3{}, ET4{}, ET5{}, Reward{}; // enemies of types 1..5 and the reward
  std::array<std::string, kLevelCount> Levelmode{};                         // the mode letter

  // Copy the columns of a table whose rows carry levelTime, totalEnemies, targetDistance and
  // et1..et5.
  template <class Row>
  void Fill(const std::array<Row, kLevelCount>& rows) {
    for (std::size_t n = 0; n < rows.size(); ++n) {
      const Row& r = rows[n];
      LevelTime[n] = r.levelTime;
      TotalEnemies[n] = r.totalEnemies;
      TargetDistance[n] = r.targetDistance;
      ET1[n] = r.et1;
      ET2[n] = r.et2;
      ET3[n] = r.et3;
      ET4[n] = r.et4;
      ET5[n] = r.et5;
      Reward[n] = CatalogueTable()[n].reward;
      Levelmode[n] = PlayTable()[n].mode;
    }
  }

  // Declare the columns on a component type that carries them.
  template <class T>
  static void ReflectColumns(sp::TypeBuilder<T>& t) {
    t.Field("LevelTime", &LevelColumns::LevelTime)
        .Field("TotalEnemies", &LevelColumns::TotalEnemies)
        .Field("TargetDistance", &LevelColumns::TargetDistance)
        .Field("ET1", &LevelColumns::ET1)
        .Field("ET2", &LevelColumns::ET2)
        .Field("ET3", &LevelColumns::ET3)
        .Field("ET4", &LevelColumns::ET4)
        .Field("ET5", &LevelColumns::ET5)
        .Field("Reward", &LevelColumns::Reward)
        .Field("Levelmode", &LevelColumns::Levelmode);
  }
};

} // namespace level
