// The fixture's golden run: the app's board, 60 shots (launch 1 to 3, side strengths 1 to 20 to
// alternating sides, 0.1 s apart), 25 s of engine time, the world's trajectory hash over every step.
// Any change to the fixed-point rules, the conversions or the board changes the hash and invalidates
// the shipped tables. With `paths`, every ball's body position after every step is collected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/base/vector.h"

namespace tabla::plinkogen {

struct GoldenRun {
  uint64_t hash = 0;
  uint64_t saturations = 0;
  int landed = 0;
  std::map<int, std::vector<engine::Vector3>> paths;  // by shot, in board space
};

GoldenRun RunGolden(const std::filesystem::path& app, const std::string& board, bool paths);

// Writes a picture of the board's bodies and the run's paths; false with an error log on failure.
bool RenderBoard(const std::filesystem::path& app, const std::string& board, const GoldenRun& run,
                 const std::filesystem::path& png);

}  // namespace tabla::plinkogen
