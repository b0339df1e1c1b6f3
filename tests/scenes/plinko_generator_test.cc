// The Plinko way-table generator: its exports on small fixtures, and whole batches with the
// release-built tabla-plinkogen (a sanitizer build is too slow for them), checked with Python's json
// and re, LuaJIT, sha256sum and a fresh world that shoots every exported sample.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/base/files.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes/plinko/plinko_files.h"
#include "scenes_env.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using PlinkoBallGame::ForceDir;
using PlinkoBallGame::RewardResultType;
namespace files = engine::files;
using testing::ScenesEnv;

// Two kinds of test share these paths. The first fills a generator by hand inside an engine world
// and checks the text it exports. The second runs the release tool through the shell into a
// temporary folder, then checks its exit status, its log and the tree it writes. Tool tests that
// need a table generate their own, so none depends on another having run. The last one closes the
// loop: it parses the exported samples and shoots them again on a live board.
const std::filesystem::path kSource = TABLA_SOURCE_DIR;
const std::filesystem::path kTool = kSource / "build/release/tools/plinkogen/tabla-plinkogen";
const std::filesystem::path kShipped = kSource / "examples/minigames/content/Assets/Scripts_lua/PlinkoWay.lua";

// Every sample is shot with force 5 to the right, so an exported row reads launch, 5, 2, strength,
// seconds: Sample(3, 5, 2.5f) becomes {1,5,2,7,2}.
ShotTestDataS Sample(int ball, int result, float seconds, int launch = 1, int strength = 7) {
  ShotTestDataS s;
  s.ballID = ball;
  s.shotMachineId = launch;
  s.shotForce = 5;
  s.efForceDir = ForceDir::Right;
  s.efForceStrength = strength;
  s.resultType = static_cast<RewardResultType>(result);
  s.durationTime = seconds;
  return s;
}

// A wrong mark fails the test but lets it go on. A file shorter than three bytes makes substr(3)
// throw.
std::string Rows(const std::filesystem::path& file) {
  std::string text = files::ReadBytes(file);
  EXPECT_EQ(text.substr(0, 3), plinko_files::kBom) << file;
  return text.substr(3);
}

TEST(PlinkoGeneratorTest, ExportsFilterByDurationDropErrorsAndSkipEmptyLists) {
  ScenesEnv env;
  auto* generator = engine::GameObject::Create("generator")->AddComponent<PlinkoBallTestManager>();
  // Lists are keyed by 100 plus the result. The test fills them directly, since AddTestData
  // records nothing while no run goes.
  auto& table = generator->testDataDic;
  // Result 5: 15.5 s and 0.8 s go; 2.5 s rounds to 2, 3.5 s to 4; ball 4's path did not repeat.
  table[105] = {Sample(1, 5, 15.5f), Sample(2, 5, 0.8f), Sample(3, 5, 2.5f), Sample(4, 5, 3.0f),
                Sample(5, 5, 3.5f, 2, 300)};
  table[106] = {Sample(6, 6, 16.0f)};  // empty after the filter: no files
  table[107] = {Sample(7, 7, 4.0f)};   // its re-shot fell into a filtrate hole: it stays
  // An error entry carries what the re-shot landed on: 9 against the recorded 5 takes ball 4 out,
  // while 0 against 7 leaves ball 7 in.
  generator->errorShotDataClass = {Sample(4, 9, 3.0f), Sample(7, 0, 4.0f)};
  // A second folder's rows for result 5 join the first's in the sum table.
  files::WriteBytes(env.dir / "data/Plinko/test2/Server_0_PlinkoBallExResult5.txt",
                    std::string(plinko_files::kBom) + "{{3,9,1,1,6}}");
  // The test2 file has to be on disk before this call, because the sum is gathered from the row
  // files of both folders.
  generator->ExportBatchFiles();

  auto plinko = env.dir / "data/Plinko";
  // Halves round to the even second, so ball 3 gives 2 and ball 5 gives 4. The second row also
  // shows launch 2 and strength 300 passing through.
  EXPECT_EQ(Rows(plinko / "test1/Server_0_PlinkoBallExResult5.txt"), "{{1,5,2,7,2},{2,5,2,300,4}}");
  EXPECT_FALSE(files::Exists(plinko / "test1/Server_0_PlinkoBallExResult6.txt"));
  EXPECT_FALSE(files::Exists(plinko / "test1/0_PlinkoBallExResult6.txt"));
  EXPECT_EQ(Rows(plinko / "test1/Server_0_PlinkoBallExResult7.txt"), "{{1,5,2,7,4}}");
  EXPECT_EQ(Rows(plinko / "Sum/5.txt"), "{{1,5,2,7,2},{2,5,2,300,4},{3,9,1,1,6}}");
  // Result 6 gets no line at all, not an empty way_table, since none of its samples passed the
  // filter.
  EXPECT_EQ(Rows(plinko / "Sum/sum.txt"),
            "local_dataconfig_plinko_way[5] = { id = 5, way_table = {{1,5,2,7,2},{2,5,2,300,4},{3,9,1,1,6}}}\n"
            "local_dataconfig_plinko_way[7] = { id = 7, way_table = {{1,5,2,7,4}}}\n");
  EXPECT_TRUE(files::Exists(plinko / "errorShotDataFile0_0.txt"));
  EXPECT_TRUE(generator->errorShotDataClass.empty());

  // Python's json reads the sample file with the fields in order and enums as integers.
  std::string out;
  // A failed assert in the script ends Python with a non-zero status, which stops the test here
  // before out is compared.
  ASSERT_EQ(testing::RunPython(R"(
import json, sys
data = json.load(open(sys.argv[1], encoding='utf-8'))
keys = list(data['List'][0].keys())
assert keys == ['ballID','durationTime','shotMachineId','shotForce','efForceDir','efForceStrength',
                'contactTimes','resultType','dataId'], keys
print(' '.join(str(e['ballID']) + ':' + str(e['resultType']) + ':' + str(e['durationTime']) for e in data['List']))
)",
                               {(plinko / "test1/0_PlinkoBallExResult5.txt").string()}, &out),
            0);
  // The sample file keeps the exact flight time, 2.5 and 3.5, where the row file has whole
  // seconds. The same balls are left out of both.
  EXPECT_EQ(out, "3:5:2.5 5:5:3.5\n");
}

TEST(PlinkoGeneratorTest, SamplesAreRecordedOnlyWhileARunGoes) {
  ScenesEnv env;
  auto* generator = engine::GameObject::Create("generator")->AddComponent<PlinkoBallTestManager>();
  generator->AddTestData(Sample(1, 3, 2.0f));
  EXPECT_TRUE(generator->testDataDic.empty()) << "normal play records nothing";
  generator->isStopRun = false;  // a sweep runs
  generator->AddTestData(Sample(1, 3, 2.0f));
  // One sample goes into two lists, here keys 1 and 103. Indexing creates a missing list, so the
  // check for an empty table has to come before these lines.
  EXPECT_EQ(generator->testDataDic[1].size(), 1u);
  EXPECT_EQ(generator->testDataDic[103].size(), 1u);
  // The check flag outranks the run flag: isStopRun is still false, yet the next sample is not
  // recorded.
  generator->isInDataCheck = true;
  generator->AddTestData(Sample(2, 3, 2.0f));
  EXPECT_EQ(generator->testDataDic[103].size(), 1u) << "a check records nothing";
  // Error keys are kept once each.
  generator->StartNextShot(Sample(2, 3, 2.0f));
  // This call differs from the one before only in flight time, 2.5 against 2.0 s, so the time does
  // not make an error a new one.
  generator->StartNextShot(Sample(2, 3, 2.5f));
  EXPECT_EQ(generator->errorShotDataClass.size(), 1u);
  // A tool sweep's export makes a folder for any launch index and refuses a printId that is no
  // plain name.
  generator->shotPosId = 7;
  // The launch index names the folder: 7 writes into test7.
  generator->ExportText();
  EXPECT_TRUE(files::Exists(env.dir / "data/Plinko/test7/Server_0_PlinkoBallExResult3.txt"));
  EXPECT_TRUE(files::Exists(env.dir / "data/_PlinkoBallEx1.txt"));
  generator->printId = "../escape";
  // Clearing the log makes the last entry below belong to the second export.
  env.log.clear();
  generator->ExportText();
  // Joined to the data folder, "../escape" would put the file beside data, directly under env.dir,
  // so that is where the test looks.
  EXPECT_FALSE(files::Exists(env.dir / "escape_PlinkoBallEx1.txt"));
  ASSERT_FALSE(env.log.empty());
  EXPECT_NE(env.log.entries.back().message.find("printId must be a plain name"), std::string::npos);
}

// GoogleTest builds a new fixture for each test, so each one writes into its own temporary folder.
class PlinkoToolTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the tests below can take the tool as
  // present.
  void SetUp() override {
    if (!files::Exists(kTool)) GTEST_SKIP() << "build tabla-plinkogen in build/release first (./tabla test does)";
  }
  // args reaches the shell unquoted so that one string can carry several options; a path with a
  // space in it would need quoting by the caller. Standard error is folded into out, so the log
  // checks see both streams.
  int Run(const std::string& args, std::string* out = nullptr) {
    return testing::RunCommand(testing::ShellQuote(kTool.string()) + " --app " +
                                   testing::ShellQuote((kSource / "examples/minigames").string()) + " " + args +
                                   " 2>&1",
                               out);
  }
  // Paths are taken relative to the output folder and sorted, so two runs give equal text exactly
  // when their file names and contents agree. The preferences file lies outside Plinko and is not
  // counted.
  static std::string TreeSums(const std::filesystem::path& out) {
    std::string sums;
    testing::RunCommand("cd " + testing::ShellQuote(out.string()) + " && find Plinko -type f | sort | xargs sha256sum",
                        &sums);
    return sums;
  }
  testing::TempDir dir;
};

TEST_F(PlinkoToolTest, GoldenHashAgreesBetweenBuilds) {
  std::string release;
  ASSERT_EQ(Run("--golden", &release), 0);
  // The hash has to be the first 16 characters the tool prints, ahead of any log line.
  EXPECT_EQ(release.substr(0, 16), "13afae4329bcf2f0") << release;
  EXPECT_NE(release.find("saturations=0"), std::string::npos);
  std::filesystem::path sanitized = std::filesystem::path(TABLA_BINARY_DIR) / "tools/plinkogen/tabla-plinkogen";
  // When the tests themselves are built in build/release both paths are the same and there is
  // nothing to compare.
  if (files::Exists(sanitized) && sanitized != kTool) {
    std::string debug;
    ASSERT_EQ(testing::RunCommand(testing::ShellQuote(sanitized.string()) + " --golden --app " +
                                      testing::ShellQuote((kSource / "examples/minigames").string()),
                                  &debug),
              0);
    EXPECT_EQ(debug.substr(0, 16), release.substr(0, 16));
  }
}

TEST_F(PlinkoToolTest, AnyJobCountRegeneratesTheShippedTableByteForByte) {
  std::string log1, log8;
  ASSERT_EQ(Run("--jobs 1 --out " + (dir / "one").string(), &log1), 0) << log1;
  ASSERT_EQ(Run("--jobs 8 --out " + (dir / "eight").string(), &log8), 0) << log8;
  EXPECT_NE(log1.find("JenKinsRunData OnFinish"), std::string::npos);
  // The stop rule: after the first pass a result of the fixture has fewer than 10 samples, after the
  // second none has.
  EXPECT_NE(log1.find("开始第2轮跑数据"), std::string::npos);
  // The two texts announce the start of round 2 and round 3, so the run must take exactly two
  // passes.
  EXPECT_EQ(log1.find("开始第3轮跑数据"), std::string::npos);
  std::string sums = TreeSums(dir / "one");
  EXPECT_NE(sums.find("Plinko/Sum/sum.txt"), std::string::npos);
  EXPECT_EQ(TreeSums(dir / "eight"), sums);
  // The shipped table is compared whole, so a change that alters any generated row has to bring a
  // regenerated PlinkoWay.lua with it.
  EXPECT_EQ(files::ReadBytes(dir / "one/Plinko/Sum/sum.txt"), files::ReadBytes(kShipped));
  EXPECT_EQ(engine::files::ListFiles(dir / "eight").size(), 1u) << "only the preferences beside Plinko/";
}

TEST_F(PlinkoToolTest, TheShippedTableParsesAsLuaAndItsFilesAsTheirFormats) {
  std::string out;
  ASSERT_EQ(Run("--jobs 4 --out " + (dir / "run").string(), &out), 0) << out;
  // fullmatch allows nothing around the rows, not even a final newline. Decoding as plain utf-8
  // keeps the byte order mark as a character, which is why the pattern starts with it.
  ASSERT_EQ(testing::RunPython(R"(
import re, sys, pathlib
root = pathlib.Path(sys.argv[1])
row = r'\{\d+,\d+,\d+,\d+,\d+\}'
for f in sorted(root.glob('test1/Server_0_PlinkoBallExResult*.txt')) + sorted(root.glob('Sum/[0-9]*.txt')):
    text = f.read_bytes().decode('utf-8')
    assert re.fullmatch('\ufeff\\{' + row + '(,' + row + ')*\\}', text), f
sum_text = (root / 'Sum' / 'sum.txt').read_bytes().decode('utf-8')
assert sum_text.startswith('\ufeff')
print(len(sum_text.strip().splitlines()))
)",
                               {(dir / "run/Plinko").string()}, &out),
            0);
  EXPECT_EQ(out, "17\n");
  // The Python checks have run by now; only the Lua half is skipped.
  if (testing::RunCommand("command -v luajit >/dev/null") != 0) GTEST_SKIP() << "luajit is not installed";
  auto script = dir / "check.lua";
  // The global table must exist before dofile, because sum.txt only assigns entries into it.
  testing::WriteFile(script, R"(
local_dataconfig_plinko_way = {}
dofile(arg[1])
local n = 0
for r = 1, 17 do
  local t = local_dataconfig_plinko_way[r]
  assert(t and t.id == r, "result " .. r)
  for _, row in ipairs(t.way_table) do
    assert(#row == 5, "row of " .. r)
    for _, v in ipairs(row) do assert(math.floor(v) == v) end
    n = n + 1
  end
end
print(n)
)");
  ASSERT_EQ(testing::RunCommand("luajit " + testing::ShellQuote(script.string()) + " " +
                                    testing::ShellQuote((dir / "run/Plinko/Sum/sum.txt").string()),
                                &out),
            0)
      << out;
  // The floor is 85 rows, half of ten for each of the 17 results, as the duration filter and
  // failed re-shots may thin the lists.
  EXPECT_GT(std::stoi(out), 17 * 10 / 2);
}

TEST_F(PlinkoToolTest, APassLimitExitsTwoWithFilesAndABadStartForceStartsNothing) {
  std::string out;
  // Status 2 marks a run that ended with results still short but wrote its files, apart from 0 for
  // a full run and 1 for refused input.
  EXPECT_EQ(Run("--jobs 2 --start-force 55 --out " + (dir / "limit").string(), &out), 2) << out;
  EXPECT_NE(out.find("results still short"), std::string::npos) << out;
  EXPECT_TRUE(files::Exists(dir / "limit/Plinko/Sum/sum.txt"));
  // The variable is set for this one command and must stand before the tool's path, so Run cannot
  // be used.
  EXPECT_EQ(testing::RunCommand("startShotForce=abc " + testing::ShellQuote(kTool.string()) + " --jobs 1 --app " +
                                    testing::ShellQuote((kSource / "examples/minigames").string()) + " --out " +
                                    testing::ShellQuote((dir / "bad").string()) + " 2>&1",
                                &out),
            1);
  EXPECT_NE(out.find("startShotForce \"abc\" is not an integer"), std::string::npos) << out;
  EXPECT_FALSE(files::Exists(dir / "bad/Plinko"));
}

// A fresh world (the board as the game has it, walls included) shoots every exported sample and
// lands it on its result with its contact count and its flight time.
TEST_F(PlinkoToolTest, EveryExportedSampleLandsOnItsResultInAFreshWorld) {
  std::string out;
  ASSERT_EQ(Run("--jobs 8 --out " + (dir / "run").string(), &out), 0) << out;
  std::vector<ShotTestDataS> samples;
  for (int r = 1; r <= 17; ++r) {
    auto text = files::TryReadBytes(dir / fmt::format("run/Plinko/test1/0_PlinkoBallExResult{}.txt", r));
    ASSERT_TRUE(text) << r;
    auto list = plinko_files::ParseSampleList(*text);
    ASSERT_TRUE(list);
    samples.insert(samples.end(), list->begin(), list->end());
  }
  int saved = PlinkoBallManager::CacheBallCount;
  // The pool is made when the board starts, so its size is set before BoardEnv exists, with one
  // ball more than there are samples.
  PlinkoBallManager::CacheBallCount = static_cast<int>(samples.size()) + 1;
  {
    testing::BoardEnv env(0.0026f);
    // The pool hands landed balls out again: take each ball's sample when it is parked.
    std::vector<std::pair<PlinkoBallItem*, size_t>> flying;
    std::vector<ShotTestDataS> landed(samples.size());
    auto frame = [&] {
      env.Frames(1);
      // Dropping the entry matters as much as copying the record: the same ball may fly again for
      // a later sample, and a stale entry would overwrite the earlier result.
      std::erase_if(flying, [&](const auto& f) {
        if (!f.first->isRecycle) return false;
        landed[f.second] = f.first->dataS;
        return true;
      });
    };
    for (size_t i = 0; i < samples.size(); ++i) {
      const ShotTestDataS& s = samples[i];
      flying.emplace_back(env.board->ShotPlinkoBallWithParamAndRe(s.shotMachineId, s.shotForce, s.efForceDir,
                                                                  s.efForceStrength, s.CheckText()),
                          i);
      // Three frames at 30 per second put 0.1 s between shots.
      for (int f = 0; f < 3; ++f) frame();
    }
    // After the last shot 16 s pass, longer than the 15.5 s flight that the export already drops.
    for (int f = 0; f < 16 * 30; ++f) frame();
    int wrong = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      const ShotTestDataS& got = landed[i];
      // The flight time may differ by the phase of the shot against the fixed steps (under 0.02 s).
      if (got.resultType != samples[i].resultType || got.contactTimes != samples[i].contactTimes ||
          std::abs(got.durationTime - samples[i].durationTime) > 0.021f) {
        // Only the first five mismatches are described; the count below covers them all.
        if (++wrong <= 5)
          ADD_FAILURE() << samples[i].GetStr() << " landed as " << got.GetStr();
      }
    }
    EXPECT_EQ(wrong, 0) << "of " << samples.size();
  }
  // The count is static and would carry over into other tests of the process, so nothing between
  // the change and this line may return early.
  PlinkoBallManager::CacheBallCount = saved;
}

}  // namespace
}  // namespace tabla
