// PlinkoBallTestManager's file exports (the formats are in plinko_files.h).
#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/plinko/plinko_files.h"

namespace tabla {
namespace {

namespace files = engine::files;
using plinko_files::kBom;

std::filesystem::path Plinko() { return std::filesystem::path(engine::Application::persistentDataPath()) / "Plinko"; }

std::filesystem::path TestFolder(int n) { return Plinko() / fmt::format("test{}", n); }

// Writes the same samples in two forms: the JSON that LoadTestList reads back, and the rows that
// ExportServerText joins. Callers skip empty lists, so a rows file holds at least one row.
void WriteResultFiles(int folder, int result, const PlinkoBallTestManager::SampleList& list) {
  files::CreateDirectories(TestFolder(folder));
  files::WriteAtomic(TestFolder(folder) / fmt::format("0_PlinkoBallExResult{}.txt", result),
                     plinko_files::SampleListJson(list));
  files::WriteAtomic(TestFolder(folder) / fmt::format("Server_0_PlinkoBallExResult{}.txt", result),
                     std::string(kBom) + plinko_files::WayRows(list));
}

}  // namespace

void PlinkoBallTestManager::CheckFolder() const {
  for (const auto& folder : {Plinko(), TestFolder(1), TestFolder(2), TestFolder(3), Plinko() / "Sum"}) {
    if (files::IsDirectory(folder)) {
      engine::Log::Info("目标文件夹已存在");
    } else {
      files::CreateDirectories(folder);
      engine::Log::Info("目标文件夹已创建");
    }
  }
}

void PlinkoBallTestManager::ExportAutoText() {
  // Only the result lists are filtered, and in place; the launch lists keep all their samples.
  for (auto& [key, list] : testDataDic)
    if (key > 100) plinko_files::FilterDuration(&list);
  for (const ShotTestDataS& error : errorShotDataClass) {
    if (error.resultType == PlinkoBallGame::RewardResultType::Empty) continue;
    for (auto& [key, list] : testDataDic) {
      if (key <= 100) continue;
      // Searches from the end and removes at most one sample per result list, the last with that
      // ball id. Erasing is followed by break, so the shifted indexes are not used again.
      for (size_t i = list.size(); i-- > 0;)
        if (list[i].ballID == error.ballID) {
          list.erase(list.begin() + static_cast<long>(i));
          break;
        }
    }
  }
  LogResultLists("剔除错误路径后");
  // Key 105 becomes result 5. Samples of all launch points share folder test1 here, unlike in a
  // tool sweep.
  for (const auto& [key, list] : testDataDic)
    if (key > 100 && !list.empty()) WriteResultFiles(1, key - 100, list);
}

void PlinkoBallTestManager::OutErrorFile() {
  if (!errorShotDataClass.empty()) {
    files::WriteAtomic(Plinko() / fmt::format("errorShotDataFile{}_{}.txt", resultTestShotId, resultTestID),
                       plinko_files::SampleListJson(errorShotDataClass));
    engine::Log::Info("测试结果输出");
  }
  // Cleared even when no file was written, so whatever needs the errors must run before this.
  errorShotDataClass.clear();
  errorShotDataDic.clear();
}

void PlinkoBallTestManager::ExportServerText() const {
  CheckFolder();
  std::string sum;
  for (int r = 1; r <= 17; ++r) {
    std::vector<std::string> pieces;
    for (int j = 1; j <= 3; ++j) {
      auto path = TestFolder(j) / fmt::format("Server_0_PlinkoBallExResult{}.txt", r);
      // Takes whatever the three folders hold, including files from earlier sweeps. A result with
      // no file in any folder gets neither a table nor a line in sum.txt.
      if (files::Exists(path)) pieces.push_back(files::ReadText(path));
    }
    if (pieces.empty()) continue;
    std::string table = plinko_files::SumTable(pieces);
    files::WriteAtomic(Plinko() / "Sum" / fmt::format("{}.txt", r), std::string(kBom) + table);
    sum += plinko_files::SumLine(r, table);
  }
  files::WriteAtomic(Plinko() / "Sum" / "sum.txt", std::string(kBom) + sum);
}

void PlinkoBallTestManager::ExportText() {
  CheckFolder();
  // printId becomes part of a file name, so a text such as "a/b" is refused before any sample or
  // id file is written. An empty one is allowed and gives names like "_PlinkoBallEx2.txt".
  if (!printId.empty() && !plinko_files::IsPlainName(printId)) {
    engine::Log::Error("PlinkoBallTestManager: printId must be a plain name ([A-Za-z0-9_-]+): " + printId);
    return;
  }
  for (auto& [key, list] : testDataDic) {
    if (key == 100) continue;
    // Shortens the live table itself, not a copy, so dropped samples are also gone for later
    // exports.
    plinko_files::FilterDuration(&list);
    if (list.empty()) continue;
    if (key < 100) {
      auto path = std::filesystem::path(engine::Application::persistentDataPath()) /
                  fmt::format("{}_PlinkoBallEx{}.txt", printId, key);
      files::WriteAtomic(path, plinko_files::SampleListJson(list));
      engine::Log::Info(path.string());
    } else {
      WriteResultFiles(shotPosId, key - 100, list);
    }
  }
  // Start parses this file and goes on from the next id. Its parser refuses trailing characters,
  // so the number is written without a line break.
  files::WriteAtomic(std::filesystem::path(engine::Application::persistentDataPath()) / ballIDFilename,
                     std::to_string(ballNum));
}

}  // namespace tabla
