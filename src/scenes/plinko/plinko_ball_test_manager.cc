/*
 * Fires series of shots on the board, sorts the landed samples by launch point and by result, and
 * shoots them again to find paths that do not repeat. Shot is the single launch step of the
 * sweeps, while TestRun launches stored samples itself; both number their shots through
 * TakeSequence. The routines talk through shared flags: isStopRun ends a run and also reports its
 * end, firstOver reports a finished sweep, and isInDataCheck keeps repeated shots out of the
 * tables. The batch chains sweeps, check and export, so each flag must be set before the routine
 * that reads it starts.
 */
#include "scenes/plinko/plinko_ball_test_manager.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

#include "core/config/persistent_data_mgr.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_files.h"

namespace tabla {
namespace {

using PlinkoBallGame::ForceDir;
namespace files = engine::files;

std::filesystem::path DataFolder() { return engine::Application::persistentDataPath(); }

// Accepts a number only when it fills the whole text: "12" gives 12, while "12a", " 12", an empty
// text or a value too large for int gives nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

void PlinkoBallTestManager::Start() {
  auto id_file = DataFolder() / ballIDFilename;
  if (files::Exists(id_file)) {
    auto text = files::TryReadBytes(id_file);
    // The file holds the last id used, so "41" resumes at 42. Unreadable or malformed content
    // counts as 0 and gives 1.
    ballNum = (text ? ParseInt(*text).value_or(0) : 0) + 1;
  }
  engine::Time::setTargetFrameRate(30);
  int run = PersistentDataMgr::GetInt("PlinkoRunData", 0);
  isAutoRunData = run == 1;
  if (isAutoRunData) JenKinsRunData();
  // Cleared after it was read, so one request arms one start.
  PersistentDataMgr::SetInt("PlinkoRunData", 0);
}

void PlinkoBallTestManager::OnDestroy() {
  SingletonComponent::OnDestroy();
  if (engine::World::Current()) engine::Time::setTargetFrameRate(60);
}

void PlinkoBallTestManager::AddResult(bool isRight) {
  (isRight ? rightCount : errorCount)++;
  // The counter was raised just before, so the divisor is at least 1. Three right and one wrong
  // give 0.75.
  percent = static_cast<float>(rightCount) / static_cast<float>(rightCount + errorCount);
}

// Fires nothing: it records a failed sample, once per key. errorShotDataDic holds the keys already
// seen and errorShotDataClass the samples, so the two are cleared together.
void PlinkoBallTestManager::StartNextShot(const ShotTestDataS& shotData) {
  std::string key = shotData.GetKey();
  if (std::find(errorShotDataDic.begin(), errorShotDataDic.end(), key) != errorShotDataDic.end()) return;
  errorShotDataDic.push_back(key);
  errorShotDataClass.push_back(shotData);
}

void PlinkoBallTestManager::RemoveItemFromCurList(PlinkoBallItem* item) {
  if (!item) return;
  auto it = curShotPlinkoBallDic.find(item->dataS.GetKey());
  if (it == curShotPlinkoBallDic.end()) return;
  // An emptied group keeps its map entry. TestRun tests for an empty group, not a missing one, and
  // so queues the key again on the next shot.
  std::erase_if(it->second, [item](const auto& h) { return h.get() == item; });
}

void PlinkoBallTestManager::AddTestData(const ShotTestDataS& data) {
  // Samples shot during a check came out of these tables, so recording them again would count them
  // twice.
  if (isInDataCheck || !RunGoing()) return;
  // Each sample is stored twice: launch 2 with result 5 goes under key 2 and key 105. Code that
  // walks the table must pick one key range to avoid duplicates.
  testDataDic[data.shotMachineId].push_back(data);
  testDataDic[100 + static_cast<int>(data.resultType)].push_back(data);
}

bool PlinkoBallTestManager::TakeSequence() {
  // The number advances before the hook decides, so processes that shoot different shares still
  // agree on the numbering.
  ++shot_sequence_;
  return !batch_hooks.shoots || batch_hooks.shoots(shot_sequence_);
}

PlinkoBallItem* PlinkoBallTestManager::Shot() {
  PlinkoBallManager* board = PlinkoBallManager::IsValid() ? PlinkoBallManager::Instance() : nullptr;
  if (!board) {
    engine::Log::Error("PlinkoBallTestManager: there is no board to shoot on");
    return nullptr;
  }
  if (clearSlider && board->rechargeNode) {
    board->SetRechargePower(0);
    board->rechargeNode->DrawRings(0);
  }
  // The id is taken before the shot can be declined or fail, so ids may have gaps but stay the
  // same across processes.
  ++ballNum;
  if (!TakeSequence()) return nullptr;
  if (shotPosId < 0 || shotPosId >= static_cast<int>(board->shotPosList.size())) {
    engine::Log::Error(fmt::format("PlinkoBallTestManager: no launch point {}", shotPosId));
    return nullptr;
  }
  PlinkoBallItem* item =
      board->ShotPlinkoBallWithParamAndRe(board->shotPosList[shotPosId].get(), shotForce, efDir, efForce);
  if (!item) return nullptr;
  // The launch parameters are copied onto the ball, because its landing sample must hold what is
  // needed to repeat the shot.
  item->dataS.shotMachineId = shotPosId;
  item->dataS.shotForce = shotForce;
  item->dataS.efForceDir = efDir;
  item->dataS.efForceStrength = efForce;
  item->dataS.ballID = ballNum;
  item->dataS.shot_sequence = shot_sequence_;
  return item;
}

engine::Routine PlinkoBallTestManager::ShotTest() {
  for (;;) {
    if (isStopRun) {
      shotTimes = 0;
      shotForce = startShotForce;
      co_return;
    }
    for (int pair = 0; pair < 3; ++pair) {
      ++shotTimes;
      efDir = ForceDir::Left;
      // The strength is the running count, and each strength is shot left and then right. One
      // round covers three strengths, so the first round fires 1, 2 and 3 on both sides.
      efForce = shotTimes;
      Shot();
      co_await engine::WaitForSeconds(waitTime);
      efDir = ForceDir::Right;
      Shot();
      co_await engine::WaitForSeconds(waitTime);
    }
    co_await engine::WaitForSeconds(waitTime);
    // Tested once per round of three: 999 goes on and 1002 ends the sweep, after 2004 calls of
    // Shot.
    if (shotTimes > 1000) {
      shotTimes = 0;
      // Balls still in flight can land and be recorded before isStopRun closes a tool sweep to new
      // samples.
      co_await engine::WaitForSeconds(15);
      isStopRun = true;
      // The batch writes its own files at the end, after the check has removed bad paths.
      if (!isAutoRunData) ExportText();
      firstOver = true;
      co_return;
    }
  }
}

engine::Routine PlinkoBallTestManager::ShotTestShotForce() {
  for (int force = startShotForce; force <= maxShotForce + 1 && !isStopRun; ++force) {
    shotForce = force;
    Shot();
    co_await engine::WaitForSeconds(waitTime);
  }
  isStopRun = true;
}

bool PlinkoBallTestManager::StopRuleHolds() const {
  // Results 1 to 17 live under keys 101 to 117, and each needs at least 10 samples. Key 100, the
  // Empty results, does not count.
  for (int r = 1; r <= 17; ++r) {
    auto it = testDataDic.find(100 + r);
    if (it == testDataDic.end() || it->second.size() < 10) return false;
  }
  return true;
}

void PlinkoBallTestManager::LogResultLists(const std::string& prefix) const {
  std::string text = prefix;
  for (const auto& [key, list] : testDataDic) {
    if (key < 100) continue;
    text += fmt::format("\n{}: {}", PlinkoBallGame::Name(static_cast<PlinkoBallGame::RewardResultType>(key - 100)),
                        list.size());
  }
  engine::Log::Info(text);
}

void PlinkoBallTestManager::JenKinsRunData() {
  if (const char* env = std::getenv("startShotForce"); env && *env) {
    auto value = ParseInt(env);
    if (!value) {
      // The preference is cleared by Start, so a bad value does not arm every later start.
      engine::Log::Error(fmt::format("JenKinsRunData: startShotForce \"{}\" is not an integer; nothing started", env));
      outcome_ = BatchOutcome::Failed;
      return;
    }
    startShotForce = *value;
  }
  // Set before the routine starts. While it is Running, AddTestData also accepts balls that land
  // between two sweeps.
  outcome_ = BatchOutcome::Running;
  StartCoroutine(AutoRunShotData(), "JenKinsRunData");
}

engine::Routine PlinkoBallTestManager::AutoRunShotData() {
  engine::Log::Info("结果保存的文件夹路径:" + DataFolder().string());
  // Old result files must go first, because ExportServerText later reads whatever lies in the test
  // folders.
  files::RemoveAll(DataFolder() / "Plinko");
  engine::Log::Info("删除Plinko文件夹，清理掉之前跑的数据");
  CheckFolder();
  co_await engine::WaitForSeconds(3);
  bool pass_limit = false;
  for (int k = 0;; ++k) {
    // Pass k shoots with force startShotForce + k. With 5 and 55, k = 0 to 50 run and k = 51 gives
    // 56, which ends the loop. If the stop rule already holds after the last pass, the loop ends
    // there and the limit is not reported.
    if (startShotForce + k > maxShotForce) {
      pass_limit = true;
      std::string shortText;
      for (int r = 1; r <= 17; ++r) {
        size_t n = testDataDic.count(100 + r) ? testDataDic.at(100 + r).size() : 0;
        if (n < 10) shortText += fmt::format(" Result{}={}", r, n);
      }
      engine::Log::Warning("JenKinsRunData: the pass limit is reached; results still short:" + shortText);
      break;
    }
    engine::Log::Info(fmt::format("开始第{}轮跑数据", k + 1));
    for (int launch = 1; launch <= 3; ++launch) {
      // These resets must come before StartCoroutine: a firstOver left true would end the wait
      // below at once, and an isStopRun left true would make ShotTest quit without shooting.
      firstOver = false;
      isStopRun = false;
      shotTimes = 0;
      shotPosId = launch;
      shotForce = startShotForce + k;
      StartCoroutine(ShotTest(), "ShotTest");
      co_await engine::WaitUntil([this] { return firstOver; });
      LogResultLists(fmt::format("跑完发射口{}后", launch));
    }
    // Merging comes before the stop rule, so the rule judges the combined samples and not one
    // process's share.
    if (batch_hooks.merge) batch_hooks.merge(&testDataDic, &errorShotDataClass, false);
    if (StopRuleHolds()) break;
  }
  engine::Log::Info("数据跑完了，开始检查数据，重新跑一遍");
  if (boarderGO) {
    for (BEPUPhysicsBaseEntity* entity : boarderGO->GetComponentsInChildren<BEPUPhysicsBaseEntity>(true)) {
      entity->RemoveSelfFromPhyWorld();
      engine::Log::Info("从物理引擎中移除成功：" + entity->object_name());
    }
  }
  // One repeat per sample is enough here; the lists are emptied so that they hold only what this
  // check finds.
  shotLimitCount = 1;
  errorShotDataClass.clear();
  errorShotDataDic.clear();
  testListDataClass.clear();
  // Only result lists are taken. The launch lists hold the same samples again, and key 100 holds
  // the Empty ones.
  for (const auto& [key, list] : testDataDic)
    if (key > 100) testListDataClass.insert(testListDataClass.end(), list.begin(), list.end());
  StartCoroutine(TestRun(false), "TestRun");
  co_await engine::WaitUntil([this] { return isStopRun; });
  if (batch_hooks.merge) batch_hooks.merge(&testDataDic, &errorShotDataClass, true);
  engine::Log::Info("数据自动筛选出来的错误路径：" + plinko_files::SampleListJson(errorShotDataClass));
  if (batch_hooks.exports) ExportBatchFiles();
  co_await engine::WaitForSeconds(3);
  outcome_ = pass_limit ? BatchOutcome::PassLimit : BatchOutcome::Finished;
  engine::Log::Info("JenKinsRunData OnFinish");
}

// The order matters: ExportAutoText uses the error list that OutErrorFile then clears, and
// ExportServerText reads the files that ExportAutoText wrote.
void PlinkoBallTestManager::ExportBatchFiles() {
  ExportAutoText();
  OutErrorFile();
  ExportServerText();
}

engine::Routine PlinkoBallTestManager::TestRun(bool single) {
  isStopRun = false;
  isInDataCheck = true;
  PlinkoBallManager* board = PlinkoBallManager::IsValid() ? PlinkoBallManager::Instance() : nullptr;
  for (size_t i = 0; i < testListDataClass.size() && !isStopRun; ++i) {
    // A copy, because the list can be replaced while the routine is suspended.
    const ShotTestDataS sample = testListDataClass[i];
    // The upper bound never falls below the lower: 7 and 0 test only ball 7, while 7 and 9 test 7
    // to 9.
    if (single && (sample.ballID < minTestBallID || sample.ballID > std::max(minTestBallID, maxTestBallID)))
      continue;
    for (int repeat = 0; repeat < shotLimitCount; ++repeat) {
      co_await engine::WaitForSeconds(0.1);
      if (!TakeSequence() || !board) continue;
      PlinkoBallItem* item = board->ShotPlinkoBallWithParamAndRe(sample.shotMachineId, sample.shotForce,
                                                                 sample.efForceDir, sample.efForceStrength,
                                                                 sample.CheckText());
      if (!item) continue;
      // A full check numbers the samples by position from 1; a single check keeps the ball id.
      item->dataS.dataId = single ? sample.ballID : static_cast<int>(i) + 1;
      item->dataS.ballID = sample.ballID;
      item->dataS.shot_sequence = shot_sequence_;
      std::string key = sample.GetKey();
      auto& group = curShotPlinkoBallDic[key];
      if (group.empty()) curShowDataKeyQueue.push_back(key);
      group.emplace_back(item);
    }
    resultCount = 0;
    co_await engine::WaitForSeconds(0.2);
  }
  // The last balls land while isInDataCheck still shuts them out of the tables. A run stopped
  // early waits here too.
  co_await engine::WaitForSeconds(12);
  isInDataCheck = false;
  // Set last, because AutoRunShotData and TestAllFiles wait for it before they go on.
  isStopRun = true;
}

void PlinkoBallTestManager::PlayShotTest() {
  if (isSingle) {
    isStopRun = false;
    StartCoroutine(ShotTestShotForce(), "ShotTestShotForce");
    return;
  }
  if (isStopRun) {
    RunLowData();
  } else {
    isStopRun = true;
  }
}

void PlinkoBallTestManager::RunLowData() {
  firstOver = secondOver = thirdOver = fourthOver = fifthOver = false;
  isStopRun = false;
  shotTimes = 0;
  shotForce = startShotForce;
  StartCoroutine(ShotTest(), "ShotTest");
}

void PlinkoBallTestManager::WaitTimeChange(const std::string& value) {
  char* end = nullptr;
  float parsed = std::strtof(value.c_str(), &end);
  // The whole text must be a number: "0.25" gives 0.25, while "abc", "1s" or an empty text gives
  // 0.
  waitTime = (end && *end == '\0' && !value.empty()) ? parsed : 0.0f;
}

void PlinkoBallTestManager::UpdateRunDataState() {
  bool* flags[] = {&firstOver, &secondOver, &thirdOver, &fourthOver, &fifthOver};
  // Index 0 sets firstOver and index 4 fifthOver; other indexes change nothing.
  if (shotPosId >= 0 && shotPosId < 5) *flags[shotPosId] = true;
}

bool PlinkoBallTestManager::LoadTestList(int folder, int result) {
  std::filesystem::path path;
  // Without a positive result the folder is ignored and jsonFilePath is read. Otherwise folder 2
  // and result 5 lead to Plinko/test2/0_PlinkoBallExResult5.txt.
  if (result <= 0) {
    path = jsonFilePath;
  } else {
    engine::Log::Warning("文件路径————————" + DataFolder().string());
    path = DataFolder() / "Plinko" / fmt::format("test{}", folder) / fmt::format("0_PlinkoBallExResult{}.txt", result);
  }
  auto text = path.empty() ? std::nullopt : files::TryReadBytes(path);
  if (!text) return false;
  auto list = plinko_files::ParseSampleList(*text);
  if (!list) {
    engine::Log::Error("PlinkoBallTestManager: not a sample list: " + path.string());
    return false;
  }
  // Replaced only after a successful parse, so a failed load keeps the previous list.
  testListDataClass = std::move(*list);
  engine::Log::Info(fmt::format("{} 数据加载成功", testListDataClass.size()));
  return true;
}

engine::Routine PlinkoBallTestManager::TestAllFiles() {
  for (int folder = 1; folder <= 3; ++folder)
    for (int r = 1; r <= 17; ++r) {
      if (!LoadTestList(folder, r)) continue;
      StartCoroutine(TestRun(false), "TestRun");
      // One list at a time, since the next load replaces the list that TestRun walks.
      co_await engine::WaitUntil([this] { return isStopRun; });
    }
}

void PlinkoBallTestManager::StartTestRun() {
  if (!isStopRun) {
    isStopRun = true;
    return;
  }
  // A stopped check is still in its closing wait, and a second TestRun would share its flags and
  // list.
  if (isInDataCheck) return;
  if (isTestAllData) {
    StartCoroutine(TestAllFiles(), "TestAllFiles");
    return;
  }
  if (!LoadTestList(resultTestShotId, resultTestID)) return;
  StartCoroutine(TestRun(minTestBallID > 0), "TestRun");
}

void PlinkoBallTestManager::RemoveAllTestData() {
  testDataDic.clear();
  errorShotDataClass.clear();
  errorShotDataDic.clear();
}

void PlinkoBallTestManager::ClearCurPlinkoBallList() {
  // Each call removes one group, the oldest queued. A key whose group is already gone is just
  // dropped from the queue.
  if (curShowDataKeyQueue.empty()) return;
  std::string key = curShowDataKeyQueue.front();
  curShowDataKeyQueue.erase(curShowDataKeyQueue.begin());
  auto it = curShotPlinkoBallDic.find(key);
  if (it == curShotPlinkoBallDic.end()) return;
  for (auto& ball : it->second)
    if (ball) ball->RecycleItem();
  curShotPlinkoBallDic.erase(it);
}

void PlinkoBallTestManager::Test() {
  engine::Component* client = nullptr;
  for (engine::Component* c : engine::World::Require().FindObjectsOfType<engine::Component>(true))
    if (c->type_name() == "TablaClient") client = c;
  engine::Log::Info(client ? (client->gameObject()->activeInHierarchy() ? "True" : "False") : "不存在");
}

}  // namespace tabla
