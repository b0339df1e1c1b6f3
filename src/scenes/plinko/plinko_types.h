// The Plinko board's enumerations and the shot sample that a ball fills and the generator stores.
#pragma once

#include <string>

namespace tabla {

namespace PlinkoBallGame {
enum class PlinkoBallNodeType { NormalNode = 0, EFNode = 1, ResultNode = 2, RechargePowerNode = 3, Filtrate = 4 };
enum class RewardResultType {
  Empty = 0, Result1, Result2, Result3, Result4, Result5, Result6, Result7, Result8, Result9,
  Result10, Result11, Result12, Result13, Result14, Result15, Result16, Result17
};
enum class ForceDir { Empty = 0, Left = 1, Right = 2, Down = 3 };

std::string Name(RewardResultType r);
std::string Name(ForceDir d);
}  // namespace PlinkoBallGame

// PlinkoBallTestManager.ShotTestDataS
struct ShotTestDataS {
  int ballID = 0;
  float durationTime = 0;
  int shotMachineId = 0;
  int shotForce = 0;
  PlinkoBallGame::ForceDir efForceDir = PlinkoBallGame::ForceDir::Empty;
  int efForceStrength = 0;
  int contactTimes = 0;
  PlinkoBallGame::RewardResultType resultType = PlinkoBallGame::RewardResultType::Empty;
  int dataId = 0;
  // Where the sample stands in landing order (the world's step count at landing, the batch shot
  // number); never written to files.
  unsigned long long landing_step = 0;
  long shot_sequence = 0;

  // "ballId: {0}  mId: {1}  shotF: {2}  efDir: {3}  efForce: {4}  contactTimes: {5}  result: {6}  duration: {7}\n"
  std::string GetStr() const;
  // "{ballID}-{shotMachineId}-{contactTimes}={result name}"
  std::string GetKey() const;
  // "{contactTimes}-{resultType as an integer}": what a ball's check text is compared with.
  std::string CheckText() const;
};

}  // namespace tabla
