// Keyed tween configs, their player and the group plays, on configs given as JSON data assets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweeners.h"
#include "support/log_capture.h"
#include "support/math_expect.h"
#include "support/media_python.h"
#include "ui/tweens/anim_player.h"
#include "ui/tweens/curve_utility.h"
#include "ui/tweens/game_config.h"
#include "ui/tweens/lumeno_tweens.h"

namespace tabla {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::ExpectNear;

// Checks CalculatePath against a Python peer: the same 40 random cases are refitted here and,
// passed as one JSON argument, by the script. The fixed seed makes a failure repeatable with the
// same standard library.
TEST(CurveUtilityTest, RandomFlatPathsMatchComplexSimilarity) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> coord(-500, 500);
  nlohmann::json cases = nlohmann::json::array();
  std::vector<std::vector<Vector3>> got;
  for (int c = 0; c < 40; ++c) {
    // Between 3 and 7 points, so there is at least one interior point to refit: c = 0 gives 3, c =
    // 4 gives 7, c = 5 starts at 3 again.
    std::vector<Vector3> p(3 + c % 5);
    for (Vector3& q : p) q = {coord(rng), coord(rng), 0};
    const Vector3 b{coord(rng), coord(rng), 0}, e{coord(rng), coord(rng), 0};
    nlohmann::json pts = nlohmann::json::array();
    for (const Vector3& q : p) pts.push_back({q.x, q.y});
    cases.push_back({{"P", pts}, {"B", {b.x, b.y}}, {"E", {e.x, e.y}}});
    got.push_back(CurveUtility::CalculatePath(p, b, e));
  }
  std::string out;
  ASSERT_EQ(testing::RunPython(engine::files::ReadText(TABLA_SOURCE_DIR "/tests/ui/peers/calculate_path.py"),
                               {cases.dump()}, &out),
            0);
  const nlohmann::json want = nlohmann::json::parse(out);
  int mirrored = 0;
  for (size_t c = 0; c < got.size(); ++c) {
    const auto& p = cases[c]["P"];
    // Counts the cases where the path and its new ends run in opposite x directions: B.x = 10, E.x
    // = -20 and a path from x = 0 to 50 give false != true, which adds 1.
    mirrored += (cases[c]["B"][0] < cases[c]["E"][0]) != (p.front()[0] < p.back()[0]);
    ASSERT_EQ(got[c].size(), want[c].size());
    for (size_t i = 0; i < got[c].size(); ++i) {
      EXPECT_NEAR(got[c][i].x, want[c][i][0].get<double>(), 0.05) << c << "/" << i;
      EXPECT_NEAR(got[c][i].y, want[c][i][1].get<double>(), 0.05) << c << "/" << i;
      EXPECT_EQ(got[c][i].z, 0);
    }
  }
  EXPECT_GT(mirrored, 5);  // both forms were met
}

// Inputs where the refit has nothing to scale or turn by: equal new ends, a closed recorded path,
// no interior point and no points at all.
TEST(CurveUtilityTest, DegenerateEnds) {
  const std::vector<Vector3> path = {{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 0, 0}};
  // New begin equal to new end: every interior point on the begin point.
  for (const Vector3& q : CurveUtility::CalculatePath(path, {5, 5, 0}, {5, 5, 0})) ExpectNear(q, {5, 5, 0});
  // A recorded path that ends where it began has no direction: the interior points sit on B, no NaN.
  const std::vector<Vector3> loop = {{0, 0, 0}, {1, 2, 0}, {0, 0, 0}};
  const auto r = CurveUtility::CalculatePath(loop, {1, 1, 0}, {9, 1, 0});
  ExpectNear(r[1], {1, 1, 0});
  EXPECT_EQ(CurveUtility::CalculatePath({{0, 0, 0}, {1, 1, 0}}, {2, 2, 0}, {3, 3, 0}).back(),
            Vector3(3, 3, 0));
  EXPECT_TRUE(CurveUtility::CalculatePath({}, {1, 1, 0}, {2, 2, 0}).empty());
}

// The configs of a test, as the content's data-asset load would give them.
class AnimConfigsTest : public ::testing::Test {
 protected:
  // The members log and world are built before this body runs, so the GameConfig object is created
  // in a live world. The tween manager is reached through static calls and outlives a fixture,
  // hence the Clear before a test plays anything.
  AnimConfigsTest() {
    RegisterAnimDataTypes();
    engine::tween::InstallTweenPhase();
    engine::tween::Manager::Clear();
    // Answers from the assets map and counts each request, misses included, so a test can tell a
    // cached config from a second load. The map keeps ownership: the raw pointer is good only
    // while its entry stays in place.
    GameConfig::loader = [this](const std::string& path) -> engine::Object* {
      ++loads[path];
      auto it = assets.find(path);
      return it == assets.end() ? nullptr : it->second.get();
    };
    config = GameObject::Create("GameConfig")->AddComponent<GameConfig>();
  }
  // The loader captured this fixture, so it must be gone before the maps are. Tweens are cleared
  // while the world and its objects still exist, since members are destroyed after this body.
  ~AnimConfigsTest() override {
    GameConfig::loader = nullptr;
    engine::tween::Manager::Clear();
  }

  void Tween(const std::string& key, const std::string& json) {
    Add(GameConfig::kTweenFolder + key + ".asset", json);
  }
  void Group(const std::string& key, const std::string& json) {
    Add(GameConfig::kGroupFolder + key + ".asset", json);
  }
  // Stores the parsed asset under path, replacing what was there. On a parse failure ASSERT_TRUE
  // returns from Add only; the calling test carries on with the failure recorded.
  void Add(const std::string& path, const std::string& json) {
    std::string error;
    assets[path] = engine::Resources::ParseDataAsset(json, path, &error);
    ASSERT_TRUE(assets[path]) << error;
  }
  // Advances the tweens in steps of 0.125 s, which a float holds exactly, so the sum does not
  // drift. The time is rounded to the nearest step: 1.75 gives 14 updates, 0.5 gives 4.
  static void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 8 + 0.5f); ++i) engine::tween::Manager::Update(0.125f);
  }

  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  std::map<std::string, std::shared_ptr<engine::Object>> assets;
  std::map<std::string, int> loads;
  GameConfig* config = nullptr;
};

// The child entry finds no object named Missing, so Play leaves its time out, while Time, which is
// given no owner to look at, counts it.
TEST_F(AnimConfigsTest, PlayCountsWhatRanAndGetTimeCountsEverything) {
  Tween("pathAndChild", R"({"$type": "TAnimData", "anims": [{"animationType": 0, "duration": 1, "delay": 0.5,
      "easeType": 1, "wps": [[0, 0, 0], [10, 0, 0], [10, 10, 0]]}],
      "childAnims": [{"animationType": 5, "childPath": "Missing", "duration": 2, "endValue": [2, 2, 2]}]})");
  auto* owner = GameObject::Create("Owner");
  owner->transform()->set_localPosition({1, 1, 0});
  // The longest entry decides: 0.25 offset + 0.5 delay + 1 duration = 1.75 here, and with the
  // missing child's 2 seconds 0.25 + 2 = 2.25 below.
  EXPECT_FLOAT_EQ(LumenoTweens::Play(owner, "pathAndChild", Vector3(0, 0, 0), 0.25f), 1.75f);
  EXPECT_FLOAT_EQ(LumenoTweens::Time("pathAndChild", 0.25f), 2.25f);
  EXPECT_FLOAT_EQ(LumenoTweens::Time("pathAndChild", 9), 11);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "找不到子节点=Missing");
  Run(1.75f);
  EXPECT_EQ(owner->transform()->localPosition(), Vector3(11, 11, 0));  // the path moved to start at (1, 1)
  EXPECT_EQ(loads[std::string(GameConfig::kTweenFolder) + "pathAndChild.asset"], 1);  // cached
}

// The entries follow each other by their delays: the first runs from 0 to 1 s, the second from 1
// to 2 s, and the third would end at 2 + 1 = 3.
TEST_F(AnimConfigsTest, PathEntriesChainAndEndAtTheTarget) {
  Tween("chain", R"({"$type": "TAnimData", "anims": [
      {"animationType": 0, "duration": 1, "easeType": 1, "wps": [[0, 0, 0], [0, 5, 0]]},
      {"animationType": 0, "duration": 1, "delay": 1, "easeType": 1, "wps": [[7, 7, 0], [10, 7, 0]]},
      {"animationType": 0, "duration": 1, "delay": 2, "easeType": 1, "wps": [[3, 3, 3]]}]})");
  auto* owner = GameObject::Create("Owner");
  // The one-waypoint entry plays nothing but still counts its time.
  EXPECT_FLOAT_EQ(LumenoTweens::Play(owner, "chain", Vector3(0, 0, 0), 0), 3);
  Run(1);
  ExpectNear(owner->transform()->localPosition(), {0, 5, 0});
  // The second path's recorded start (7, 7) is dropped and only its offset counts: (0, 5) + (3, 0)
  // = (3, 5).
  Run(1);
  ExpectNear(owner->transform()->localPosition(), {3, 5, 0});  // the second starts where the first ended

  Tween("toTarget", R"({"$type": "TAnimData", "anims": [{"animationType": 0, "duration": 1, "easeType": 1,
      "isEndPath": true, "wpsMode": 1, "wps": [[0, 0, 0], [5, 5, 0], [10, 0, 0]]}]})");
  auto* parent = GameObject::Create("Parent");
  parent->transform()->set_position({100, 0, 0});
  auto* flyer = GameObject::Create("Flyer");
  flyer->transform()->SetParent(parent->transform(), false);
  auto* mark = GameObject::Create("Mark");
  mark->transform()->set_position({100, 20, 0});
  LumenoTweens::Play(flyer, "toTarget", mark->transform(), 0);
  // The recorded length 10 becomes 20, a scale of 2, and the chord turns from +x to +y. The apex
  // (5, 5) lies 5 along and 5 beside the old chord, so it ends 10 along and 10 beside the new one.
  Run(0.5f);
  // Refitted onto (0, 0) → (0, 20) in the parent's space: the apex turns to the right of the line.
  ExpectNear(flyer->transform()->localPosition(), {10, 10, 0}, 1e-3f);
  LumenoTweens::Play(flyer, "toTarget", Vector3(100, -20, 0), 0);  // a world point after a target
  Run(1);
  ExpectNear(flyer->transform()->position(), {100, -20, 0}, 1e-3f);
}

TEST_F(AnimConfigsTest, ObjectTweensAndUnsupportedTypes) {
  Tween("mixed", R"({"$type": "TAnimData", "anims": [
      {"animationType": 1, "duration": 1, "endValue": [1, 2, 3]},
      {"animationType": 5, "duration": 1, "easeType": 37, "endValue": [2, 2, 2],
       "easeCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"animationType": 4, "duration": 1, "endValue": [0, 0, 90], "rotateMode": 1, "isRelative": true},
      {"animationType": 6, "duration": 4}],
      "childAnims": [{"animationType": 0, "childPath": "Kid", "duration": 1},
                     {"animationType": 2, "childPath": "Kid", "duration": 1, "delay": 1, "endValue": [0, 10, 0]}]})");
  auto* owner = GameObject::Create("Owner");
  owner->transform()->set_localEulerAngles({0, 0, 10});
  auto* kid = GameObject::Create("Kid");
  kid->transform()->SetParent(owner->transform());
  // The type 6 entry plays nothing, yet its 4 seconds are the longest and set the result; the last
  // entry that moves something ends at 1 + 1 = 2.
  EXPECT_FLOAT_EQ(LumenoTweens::Play(owner, "mixed", Vector3(0, 0, 0), 0), 4);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, "Unsupported AnimationType=Color");
  EXPECT_EQ(log[1].message, "Unsupported AnimationType=None");
  // Two seconds cover everything that moves. The rotation is relative, so 10 + 90 gives 100
  // degrees; the owner's move and scale end on their given values.
  Run(2);
  EXPECT_EQ(owner->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(owner->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(owner->transform()->localEulerAngles().z, 100, 1e-3);
  // LocalMove: the player's world position when it played + the offset, in the player's parent space.
  ExpectNear(kid->transform()->localPosition(), {0, 10, 0}, 1e-4f);
}

TEST_F(AnimConfigsTest, GroupPlaysStaggerOwnersPastTheNodesOnTheDefaultNode) {
  Tween("one",
        R"({"$type": "TAnimData", "anims": [{"animationType": 5, "duration": 1, "endValue": [3, 3, 3]}]})");
  const std::string one = std::string(GameConfig::kTweenFolder) + "one.asset";
  Group("six", nlohmann::json{{"$type", "TGroupAnimData"},
                              {"defaultAnim", {{"animData", one}, {"delay", 0.2}, {"delayInterval", 0.1}}},
                              {"animNodes",
                               {{{"animData", one}, {"delay", 0}},
                                {{"animData", one}, {"delay", 0.05}},
                                {{"animData", one}, {"delay", 0.1}},
                                {{"animData", one}, {"delay", 0.15}}}}}
                   .dump());
  std::vector<GameObject*> owners;
  for (int i = 0; i < 6; ++i) owners.push_back(GameObject::Create("Icon" + std::to_string(i)));
  owners[2]->transform()->set_localScale({9, 9, 9});
  engine::tween::Scale(owners[2]->transform(), {7, 7, 7}, 5);  // killed by the group play, not completed
  EXPECT_FLOAT_EQ(LumenoTweens::PlayGroup("six", owners, {Vector3(1, 1, 1)}, 0), 1.5f);
  // The nodes give 0.2 + 0, 0.05, 0.1 and 0.15. The two default owners follow at 0.4 and 0.5, one
  // delayInterval apart.
  const float want[] = {0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(owners[i]->GetComponent<AnimPlayer>()->playDelay, want[i]) << i;
  EXPECT_EQ(owners[0]->GetComponent<AnimPlayer>()->targetWorldPos, Vector3(1, 1, 1));
  EXPECT_EQ(owners[1]->GetComponent<AnimPlayer>()->targetWorldPos, Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(LumenoTweens::GroupTime("six"), 1.15f);  // the nodes only
  EXPECT_EQ(LumenoTweens::GroupLength("six"), 4);
  Run(1.5f);
  for (GameObject* o : owners) EXPECT_EQ(o->transform()->localScale(), Vector3(3, 3, 3)) << o->name();

  // An offset past the nodes, and a negative one.
  EXPECT_FLOAT_EQ(LumenoTweens::PlayGroup("six", {owners[0], owners[1]}, {}, 3), 1.4f);  // nodes 3, default
  EXPECT_FLOAT_EQ(owners[1]->GetComponent<AnimPlayer>()->playDelay, 0.4f);
  // Owner 0 has index -1 and is passed over; owner 1 takes node 0, which gives 0.2 + 0 delay + 1
  // duration = 1.2.
  EXPECT_FLOAT_EQ(LumenoTweens::PlayGroup("six", {owners[0], owners[1]}, {}, -1), 1.2f);  // owner 0 skipped
  EXPECT_TRUE(log.empty());
}

// Failed lookups give 0, even when a delay of 1 was passed in. The calls must stay in this order
// because their messages are compared as one list below.
TEST_F(AnimConfigsTest, MissingConfigsAndGroupsWithoutADefaultNode) {
  Tween("one",
        R"({"$type": "TAnimData", "anims": [{"animationType": 5, "duration": 1, "endValue": [3, 3, 3]}]})");
  Group(
      "two",
      R"({"$type": "TGroupAnimData", "animNodes": [{"animData": "Assets/Arts/Config/Runtime/DOTweenAnimation/one.asset"},
      {"animData": "Assets/Arts/Config/Runtime/DOTweenAnimation/nothing.asset", "delay": 1}]})");
  auto* owner = GameObject::Create("Owner");
  EXPECT_EQ(LumenoTweens::Play(owner, "nothing", Vector3(0, 0, 0), 1), 0);
  EXPECT_EQ(LumenoTweens::Time("nothing", 1), 0);
  // A null key is the one miss here that adds no message to the list.
  EXPECT_EQ(LumenoTweens::Time(nullptr, 1), 0);
  EXPECT_EQ(LumenoTweens::PlayGroup("absent", {owner}, {}, 0), 0);
  EXPECT_EQ(LumenoTweens::GroupLength("absent"), 0);
  // Three owners, two nodes and no defaultAnim: the whole play is refused, not just the third
  // owner.
  EXPECT_EQ(LumenoTweens::PlayGroup("two", {owner, owner, owner}, {}, 0), 0);
  // The second node's config is missing: its owner plays nothing.
  EXPECT_FLOAT_EQ(LumenoTweens::PlayGroup("two", {owner, GameObject::Create("Other")}, {}, 0), 1);
  EXPECT_EQ(LumenoTweens::Play(owner, "two", Vector3(0, 0, 0), 0), 0);  // a group under a tween's key
  std::vector<std::string> messages;
  for (const auto& e : log.entries) messages.push_back(e.message);
  EXPECT_EQ(messages, (std::vector<std::string>{"找不到动画数据=nothing", "找不到动画数据=nothing",
                                                "找不到Group动画数据=absent", "找不到Group动画数据=absent",
                                                "Group动画数据=two的节点数=3大于动画数=2",
                                                "找不到动画数据={0}", "找不到动画数据=two"}));
  // Misses are not cached: two plays and the group's node each looked again.
  EXPECT_EQ(loads[std::string(GameConfig::kTweenFolder) + "nothing.asset"], 3);

  log.clear();
  engine::DestroyImmediate(config->gameObject());
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  EXPECT_EQ(LumenoTweens::Play(owner, "one", Vector3(0, 0, 0), 0), 0);  // no GameConfig: as missing
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "找不到动画数据=one");
}

// Both kinds share one cache keyed by name alone, although their assets lie in different folders.
// Whichever kind is loaded first holds the key until the cache is cleared.
TEST_F(AnimConfigsTest, TheCacheIsSharedAcrossKindsAndCleared) {
  Tween("same", R"({"$type": "TAnimData"})");
  Group("same", R"({"$type": "TGroupAnimData"})");
  EXPECT_NE(config->GetTweenConfig("same"), nullptr);
  EXPECT_EQ(config->GetGroupConfig("same"), nullptr);  // the key holds a tween config
  config->ClearTweenCache();
  EXPECT_NE(config->GetGroupConfig("same"), nullptr);
  EXPECT_EQ(config->GetTweenConfig("same"), nullptr);
  // The failed tween lookup added nothing: only the group config is held.
  EXPECT_EQ(config->tweenAnimsCache.size(), 1u);
}

}  // namespace
}  // namespace tabla
