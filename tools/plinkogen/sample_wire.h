// The wire form of a generator's tables between tabla-plinkogen processes: one message per merge,
// lines of decimal integers (floats by their bits, so nothing is lost):
//   MERGE <final 0|1>
//   K <key> <count>     then <count> sample lines
//   E <count>           then <count> sample lines (the error samples)
//   END
// A sample line: ballID durationBits shotMachineId shotForce efForceDir efForceStrength contactTimes
// resultType dataId landingStep shotSequence.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "scenes/plinko/plinko_ball_test_manager.h"

namespace tabla::plinkogen {

struct MergeMessage {
  bool final = false;
  PlinkoBatchHooks::SampleTable table;
  PlinkoBatchHooks::SampleList errors;
};

std::string Encode(const MergeMessage& message);
// Reads one message; null at the end of the stream or on a malformed one.
std::optional<MergeMessage> Decode(FILE* in);

// Samples of one process's share: shot_sequence % workers == worker.
MergeMessage OwnShare(const MergeMessage& all, int worker, int workers);
// The processes' shares merged in the order one world lands them: (landing step, shot sequence);
// error samples keep the first of each key.
MergeMessage MergeShares(const std::vector<MergeMessage>& shares);

}  // namespace tabla::plinkogen
