// One run of the Plinko batch in this process: an engine world on the virtual clock at 30 frames per
// second, the app's board under a "UI Root", the preference "PlinkoRunData" set to 1 in the data
// folder, and frames until the generator's batch ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "scenes/plinko/plinko_ball_test_manager.h"

namespace tabla::plinkogen {

struct BatchOptions {
  std::filesystem::path app;
  std::filesystem::path out;  // the data folder; the tables go to out/Plinko
  std::optional<int> start_force;
  std::string board = "Assets/Arts/UI/Plinko/Prefab/PlinkoBoard.prefab";  // a content path
  bool quiet = false;  // only errors reach standard error
};

// The UI root of the tool's world and its scale (the board's root-space values ignore the scale).
inline constexpr float kRootScale = 0.0026f;

// 0 when the batch finished, 2 when the pass limit stopped it (files written), 1 on error.
int RunBatch(const BatchOptions& options, const PlinkoBatchHooks& hooks);

// Sets up what every run of the tool needs before its world: folders, preferences, types, and the
// content package over the app's loose content folder (the board templates).
class ToolEnvironment {
 public:
  ToolEnvironment(const std::filesystem::path& app, const std::filesystem::path& data);
  ~ToolEnvironment();
  ToolEnvironment(const ToolEnvironment&) = delete;
  ToolEnvironment& operator=(const ToolEnvironment&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace tabla::plinkogen
