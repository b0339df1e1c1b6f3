/*
 * Formats shot samples and their enum values as text: a readable line, a key that names the
 * result, and a shorter check text that carries the result as a number.
 */
#include "scenes/plinko/plinko_types.h"

#include <fmt/format.h>

#include "core/base/number_text.h"

namespace tabla {

// The number is the enum's own value, so value 12 gives "Result12" with no table to maintain.
std::string PlinkoBallGame::Name(RewardResultType r) {
  int n = static_cast<int>(r);
  return n == 0 ? "Empty" : "Result" + std::to_string(n);
}

std::string PlinkoBallGame::Name(ForceDir d) {
  switch (d) {
    case ForceDir::Left:
      return "Left";
    case ForceDir::Right:
      return "Right";
    case ForceDir::Down:
      return "Down";
    default:
      return "Empty";
  }
}

std::string ShotTestDataS::GetStr() const {
  return fmt::format("ballId: {}  mId: {}  shotF: {}  efDir: {}  efForce: {}  contactTimes: {}  result: {}  duration: {}\n",
                     ballID, shotMachineId, shotForce, PlinkoBallGame::Name(efForceDir), efForceStrength,
                     contactTimes, PlinkoBallGame::Name(resultType), FloatText(durationTime));
}

std::string ShotTestDataS::GetKey() const {
  return fmt::format("{}-{}-{}={}", ballID, shotMachineId, contactTimes, PlinkoBallGame::Name(resultType));
}

// A sample with 7 contacts that landed in Result3 gives "7-3", where GetKey ends in "7=Result3".
std::string ShotTestDataS::CheckText() const {
  return fmt::format("{}-{}", contactTimes, static_cast<int>(resultType));
}

}  // namespace tabla
