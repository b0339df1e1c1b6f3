// PlinkoBallTestManager: the Plinko way-table generator. It receives the bookkeeping of every landed
// ball, sweeps shots over launch points, forces and side strengths on the real board, re-shoots the
// samples to drop paths that do not repeat, filters them by flight time and writes the replay tables
// (plinko_exports.h) under the persistent data folder.
//
// The unattended batch (JenKinsRunData) starts when the preference "PlinkoRunData" is 1 as the
// component starts. It stops at a pass limit: once startShotForce + k exceeds maxShotForce, the
// results still short are logged and what exists is exported (batch_outcome() says so).
//
// BatchHooks let a tool split one batch over processes: every process runs the whole timeline,
// shoots only its share of the shots, and merges the samples at the stop-rule points.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/singleton_component.h"
#include "engine/scene/routine.h"
#include "scenes/plinko/plinko_types.h"

namespace tabla {

class PlinkoBallItem;

// BatchHooks let a tool split one batch over processes (see PlinkoBallTestManager).
struct PlinkoBatchHooks {
  using SampleList = std::vector<ShotTestDataS>;
  using SampleTable = std::map<int, SampleList>;
  // Whether this process fires batch shot number `sequence` (1, 2, ...); a shot it skips still
  // takes its ball id and its wait.
  std::function<bool(long sequence)> shoots;
  // At each stop-rule point (after a pass) and after the check run: the process's table and error
  // list in, the merged ones out.
  std::function<void(SampleTable* table, SampleList* errors, bool final)> merge;
  // Whether this process writes the exports.
  bool exports = true;
};

class PlinkoBallTestManager final : public SingletonComponent<PlinkoBallTestManager> {
 public:
  ENGINE_OBJECT_TYPE("PlinkoBallTestManager")
  using SampleList = std::vector<ShotTestDataS>;
  using SampleTable = std::map<int, SampleList>;

  enum class BatchOutcome { None, Running, Finished, PassLimit, Failed };

  static inline PlinkoBatchHooks batch_hooks;

  // Sweep.
  int shotForce = 5;
  PlinkoBallGame::ForceDir efDir = PlinkoBallGame::ForceDir::Empty;
  int efForce = 10;
  bool clearSlider = false;
  int shotPosId = 0;
  int startShotForce = 5;
  int maxShotForce = 55;
  bool isSingle = false;
  float waitTime = 0.1f;
  int shotTimes = 0;
  bool isStopRun = true;
  bool firstOver = false, secondOver = false, thirdOver = false, fourthOver = false, fifthOver = false;
  // Ids.
  int ballNum = 0;
  std::string ballIDFilename = "PlinkoBallID.txt";
  static inline bool isAutoRunData = false;
  // Tables: key = launch index, or 100 + result (100 collects Empty).
  SampleTable testDataDic;
  std::string printId;
  // Checks.
  bool isInDataCheck = false;
  int shotLimitCount = 30;
  SampleList testListDataClass;
  SampleList errorShotDataClass;
  std::vector<std::string> errorShotDataDic;
  std::map<std::string, std::vector<engine::Handle<PlinkoBallItem>>> curShotPlinkoBallDic;
  std::vector<std::string> curShowDataKeyQueue;
  int resultCount = 0, errorCount = 0, rightCount = 0;
  float percent = 1;
  std::string jsonFilePath;
  int minTestBallID = 0, maxTestBallID = 0;
  int resultTestShotId = 0, resultTestID = 0;
  bool isTestAllData = false;
  engine::Handle<engine::GameObject> boarderGO;

  // Called by the balls on every landing.
  void AddResult(bool isRight);
  void StartNextShot(const ShotTestDataS& shotData);
  void RemoveItemFromCurList(PlinkoBallItem* item);
  void AddResultCount() { ++resultCount; }
  // Recorded only while a generator run goes (a sweep, a check or the batch).
  void AddTestData(const ShotTestDataS& data);

  // Tool operations.
  void PlayShotTest();
  void RunLowData();
  void WaitTimeChange(const std::string& value);
  void UpdateRunDataState();
  void StartTestRun();
  void RemoveAllTestData();
  void ClearCurPlinkoBallList();
  void Test();

  void JenKinsRunData();
  // The batch's exports (ExportAutoText, OutErrorFile, ExportServerText) from the tables as they are.
  void ExportBatchFiles();
  // A tool sweep's exports: the per-launch lists as "{printId}_PlinkoBallEx{n}.txt" and the
  // per-result lists into "Plinko/test{shotPosId}" (made when missing), then "PlinkoBallID.txt".
  void ExportText();
  BatchOutcome batch_outcome() const { return outcome_; }
  // The batch shots fired or skipped so far.
  long shot_sequence() const { return shot_sequence_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool RunGoing() const { return !isStopRun || isInDataCheck || outcome_ == BatchOutcome::Running; }
  PlinkoBallItem* Shot();
  engine::Routine ShotTest();
  engine::Routine ShotTestShotForce();
  engine::Routine AutoRunShotData();
  engine::Routine TestRun(bool single);
  engine::Routine TestAllFiles();
  bool LoadTestList(int folder, int result);
  bool TakeSequence();
  bool StopRuleHolds() const;
  void LogResultLists(const std::string& prefix) const;
  // plinko_exports.cc
  void CheckFolder() const;
  void ExportAutoText();
  void OutErrorFile();
  void ExportServerText() const;

  BatchOutcome outcome_ = BatchOutcome::None;
  long shot_sequence_ = 0;
};

}  // namespace tabla
