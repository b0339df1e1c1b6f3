// The colour dice: the skin table and the re-skin, replays from a hand-made record, the generator's
// scheduling with stub machines, real throws on Bullet in the fixture box, and the projectile.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "core/links/ui_links.h"
#include "engine/base/random.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_dump.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/ui/input/ui_camera.h"
#include "scenes/colorgame/color_game_cube.h"
#include "scenes/colorgame/color_game_data_generater.h"
#include "scenes/colorgame/color_game_scene.h"
#include "scenes/projectile/projectile.h"
#include "scenes_env.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using State = ColorGameScene::ColorGameState;
using testing::ScenesEnv;
using Record = ColorGameScene::PhysicsAnimData;

// A cube has 6 x 4 = 24 orientations, and each row names the colours at three positions. Distinct
// keys, no opposite colours within a row, and an even spread together show that no orientation is
// missing or repeated.
TEST(ColorGameSkinTest, TheTableIsTheTwentyFourTurnsOfOneCube) {
  ColorGameCube cube;
  ASSERT_EQ(cube.colorRotate.size(), 24u);
  std::set<std::string> keys;
  std::map<std::pair<std::string, int>, int> per_position;
  for (const auto& row : cube.colorRotate) {
    keys.insert(row.key[0] + "," + row.key[1] + "," + row.key[2]);
    for (int p = 0; p < 3; ++p) {
      ++per_position[{row.key[p], p}];
      for (int q = 0; q < 3; ++q) EXPECT_NE(row.key[p], ColorGameCube::Opposite(row.key[q])) << "opposites in a row";
    }
  }
  EXPECT_EQ(keys.size(), 24u);
  // 24 rows shared by 6 colours give each colour 4 rows at each position. These are the four rows
  // a re-skin can choose from.
  for (const std::string& c : ColorGameCube::Colors())
    for (int p = 0; p < 3; ++p) EXPECT_EQ((per_position[{c, p}]), 4) << c << " at " << p;
  EXPECT_EQ(ColorGameCube::Opposite("red"), "white");
  EXPECT_EQ(ColorGameCube::Opposite("pink"), "green");
  EXPECT_EQ(ColorGameCube::Opposite("purple"), "");
}

// Every colour on every numbered face, with every one of its four rows: the model turned by the
// engine's Euler order shows that colour there.
TEST(ColorGameSkinTest, ReskinPutsTheColourOnTheFaceForEveryRow) {
  ScenesEnv env;
  auto* die = engine::GameObject::Create("die");
  auto* model = engine::GameObject::Create("Model");
  model->transform()->SetParent(die->transform());
  auto* cube = die->AddComponent<ColorGameCube>();
  cube->childModel = engine::Handle<engine::Transform>(model->transform());
  for (const std::string& color : ColorGameCube::Colors())
    for (int face = 1; face <= 6; ++face) {
      std::set<std::string> turns;
      // The seed decides which of the four rows is taken. If they are equally likely, 40 draws
      // miss one of them with a chance of about 4 x 0.75^40, or 0.00004, and fixed seeds make the
      // outcome repeatable.
      for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        cube->ResetCubeModel(color, face);
        EXPECT_EQ(cube->ColorOnFace(face), color) << color << " on face " << face;
        engine::Vector3 e = model->transform()->localEulerAngles();
        // Angles are rounded to whole degrees so that float noise does not count one turn as two.
        turns.insert(fmt::format("{:.0f},{:.0f},{:.0f}", e.x, e.y, e.z));
      }
      EXPECT_EQ(turns.size(), 4u) << "the four rows of " << color << " on face " << face;
    }
  // An unknown colour has no row, so the model must end unturned, whatever turn the loop above
  // left on it.
  cube->ResetCubeModel("purple", 2);
  EXPECT_EQ(model->transform()->localRotation(), engine::Quaternion::identity);
}

// A box with three plain dice (no colliders needed) for replays.
struct ReplayBox {
  engine::GameObject* root;
  ColorGameScene* scene;
  ColorGameCube* cubes[3];
  // The unused ScenesEnv parameter makes the caller have an environment before any object is
  // created.
  explicit ReplayBox(ScenesEnv&) {
    root = engine::GameObject::Create("Box");
    const char* names[] = {"leftObj", "midObj", "rightObj"};
    for (int i = 0; i < 3; ++i) {
      auto* die = engine::GameObject::Create(names[i]);
      die->transform()->SetParent(root->transform());
      // The collider is here only to be taken away: the replay test checks that DoRestar removes
      // it.
      die->AddComponent<engine::BoxShape>();
      auto* model = engine::GameObject::Create("Model");
      model->transform()->SetParent(die->transform());
      cubes[i] = die->AddComponent<ColorGameCube>();
      cubes[i]->childModel = engine::Handle<engine::Transform>(model->transform());
    }
    scene = root->AddComponent<ColorGameScene>();
    scene->leftObj = engine::Handle<engine::GameObject>(cubes[0]->gameObject());
    scene->midObj = engine::Handle<engine::GameObject>(cubes[1]->gameObject());
    scene->rightObj = engine::Handle<engine::GameObject>(cubes[2]->gameObject());
    // InitScene is called by hand, after the three handles are set, so that the scene has its dice
    // when it initialises.
    scene->InitScene();
  }
};

// Eleven frames, 0.1 s apart, run from 0 to 1.0 s. Each die moves 10 units a second along its own
// axis, so at any time t its expected coordinate is simply t * 10.
std::shared_ptr<Record> HandMade() {
  auto record = std::make_shared<Record>();
  for (int i = 0; i <= 10; ++i) {
    ColorGameScene::AnimFrame f;
    f.time = 0.1f * static_cast<float>(i);
    f.lp = {static_cast<float>(i), 0, 0};
    f.mp = {0, static_cast<float>(i), 0};
    f.rp = {0, 0, static_cast<float>(i)};
    // Two separate contacts, at 0.3 s and 0.7 s, let the test count announcements.
    f.isCollision = i == 3 || i == 7;
    record->frames.push_back(f);
  }
  // One top face per die, in the order left, middle, right. A replay must bring the wanted colours
  // onto exactly these faces.
  record->top = {1, 5, 3};
  return record;
}

// Stands in for the UI link, so that contacts announced by the scene land in a delegate the test
// can listen to.
struct EnterSpy : UIEventHandleLink {
  CorvanaDelegates::UIGameObject2Handle notice;
  CorvanaDelegates::UIGameObject2Handle* onCollisionEnter() override { return &notice; }
};

TEST(ColorGameReplayTest, ReplaysInterpolateAnnounceContactsOnceAndReskin) {
  ScenesEnv env;
  auto spy = std::make_shared<EnterSpy>();
  std::vector<std::string> enters;
  spy->notice.Add(CorvanaDelegates::UIGameObject2Handle::BindCallable(
      [&](const std::string& id, engine::GameObject* box, engine::GameObject* other) {
        // The " ?" would show that another object was passed. The expected strings have none, so a
        // replayed contact must announce only the box.
        enters.push_back(id + " " + box->name() + (other ? " ?" : ""));
      }));
  UIEventHandleLink::Install(spy);
  ReplayBox box(env);
  auto record = HandMade();
  // The re-skin draws a random row, so the seed is fixed to keep the run repeatable.
  engine::Random::InitState(1);
  box.scene->DoRestar(record, "red,blue,green");
  EXPECT_EQ(box.scene->GameState(), State::RoomPlaying);
  EXPECT_TRUE(engine::ColliderShapes::On(*box.cubes[0]->gameObject()).empty()) << "the dice's box colliders go";
  EXPECT_TRUE(record->frames[0].used);

  env.Frames(5);  // 30 fps: t = 5/30 s, between frames 1 and 2
  // t is about 0.167 s, so the dice should stand at 1.667: two thirds of the way from frame 1 to
  // frame 2. Snapping to either frame would fail the check.
  float t = 5.0f / 30.0f;
  EXPECT_NEAR(box.cubes[0]->transform()->localPosition().x, t * 10, 1e-3f);
  EXPECT_NEAR(box.cubes[2]->transform()->localPosition().z, t * 10, 1e-3f);
  env.Frames(6);  // past 0.3 s of fixed steps: the re-skin
  // Colours and top faces pair up by position: "red,blue,green" with tops 1, 5, 3 puts red on face
  // 1 of the left die, blue on face 5 of the middle one and green on face 3 of the right one.
  EXPECT_EQ(box.cubes[0]->ColorOnFace(1), "red");
  EXPECT_EQ(box.cubes[1]->ColorOnFace(5), "blue");
  EXPECT_EQ(box.cubes[2]->ColorOnFace(3), "green");
  // This makes 41 frames, about 1.37 s, which is past the last recorded frame at 1.0 s.
  env.Frames(30);
  EXPECT_EQ(box.scene->GameState(), State::End);
  EXPECT_EQ(enters, (std::vector<std::string>{"OnCollisionEnter Box", "OnCollisionEnter Box"}));

  // The same record object is passed again, not a copy. The replay crosses 0.3 s and 0.7 s once
  // more, yet neither the announcements nor the counter may grow.
  box.scene->DoRestar(record, "red,blue,green");
  env.Frames(40);
  EXPECT_EQ(enters.size(), 2u) << "a record's contacts are announced once for ever";
  EXPECT_EQ(box.scene->collision_enters(), 2);

  // Without a record nothing starts, so the state stays at End from the replay before.
  box.scene->DoRestar(nullptr, "red");
  EXPECT_EQ(box.scene->GameState(), State::End);
  env.log.clear();
  // A fresh record is used with one colour for three dice. The scene warns but still plays, and
  // the colour that was given reaches the left die.
  box.scene->DoRestar(HandMade(), "red");
  ASSERT_FALSE(env.log.empty());
  EXPECT_EQ(env.log[0].type, engine::LogType::Warning) << "fewer than three colours";
  env.Frames(12);
  EXPECT_EQ(box.cubes[0]->ColorOnFace(1), "red");
  // What the player's `scene dump` shows of the box.
  nlohmann::json dump = engine::SceneDump::Dump(*box.root);
  EXPECT_EQ(dump["name"], "Box");
  EXPECT_EQ(dump["components"][0]["$type"], "ColorGameScene");
  // Compared with the live counter rather than a fixed number, because this third replay has
  // already passed its contact at 0.3 s.
  EXPECT_EQ(dump["components"][0]["dump"]["collisionEnters"], box.scene->collision_enters());
  EXPECT_EQ(dump["components"][0]["dump"]["dice"].size(), 3u);
  EXPECT_EQ(dump["children"][0]["name"], "leftObj");
  // The spy's callback refers to the local list above, so a plain link must replace it before the
  // test returns.
  UIEventHandleLink::Install(std::make_shared<UIEventHandleLink>());
}

// The two texts differ in content as well as layout: the server's carries mp and the tops as bare
// digits, while Print carries lp and the tops separated by commas.
TEST(ColorGameReplayTest, TextFormsOfARecord) {
  ScenesEnv env;
  Record record;
  record.top = {1, 5, 3};
  ColorGameScene::AnimFrame a, b;
  a.mp = {0, 1.2f, -3};
  b.time = 0.02f;
  // The values are chosen for rounding to two decimals: 0.006 becomes 0.01 and 1.194 becomes 1.19.
  // Times are not padded that way and stay 0 and 0.02.
  b.mp = {0.006f, 1.194f, -3.0f};
  record.frames = {a, b};
  EXPECT_EQ(record.ReturnStringToServer(), "ColorGameFrames={\ttop=153\n0,(0.00, 1.20, -3.00)\n0.02,(0.01, 1.19, -3.00)\n}");
  record.Print();
  ASSERT_EQ(env.log.size(), 1u);
  EXPECT_EQ(env.log[0].message, "Frames={\ttop=1, 5, 3\n\ttime=0, lp=(0.00, 0.00, 0.00)\n\ttime=0.02, lp=(0.00, 0.00, 0.00)\n}");
}

// Runs the generator without physics. Its machines have no dice, so a throw ends only when a test
// sets the state, and the tests can then step the scheduling frame by frame.
class ColorGeneratorTest : public ::testing::Test {
 protected:
  // The machines are bare dice boxes: a content folder of their own holds the template.
  ColorGeneratorTest() {
    testing::WriteFile(env.dir / "content" / ColorGameDataGenerater::kMachineTemplate,
                       R"({"name": "Machine", "components": [{"$type": "ColorGameScene"}], "children": [{"name": "Projector"}]})");
    engine::Settings::Global().Set("content.folder", (env.dir / "content").string());
    // The reset comes after the folder is set, so that the template is looked up in this fixture's
    // folder.
    content::AssetPackage::Reset();
    ColorGameDataGenerater::onColorDataGenerate.Add(listener);
  }
  // The delegate is static and outlives the fixture, while the listener writes to a member, so it
  // must be taken off here.
  ~ColorGeneratorTest() override { ColorGameDataGenerater::onColorDataGenerate.Remove(listener); }
  // The generator's machines in the order it made them.
  void TakeMachines() {
    // These are plain pointers. They must not be used after the generator has destroyed its
    // machines.
    machines.clear();
    for (auto& s : ColorGameDataGenerater::Instance()->scenes) machines.push_back(s.get());
  }
  // Fakes a finished throw: the End state together with a record of the given number of empty
  // frames. The length matters, because the generator does not hand out a record that is too
  // short.
  void End(ColorGameScene* s, int frames) {
    s->State = State::End;
    s->curAnimData = std::make_shared<Record>();
    s->curAnimData->frames.resize(frames);
  }

  // Declared first, so the environment exists before the other members and is destroyed after
  // them.
  ScenesEnv env;
  std::vector<ColorGameScene*> machines;
  int records = 0;
  CorvanaDelegates::ObjectDelegate::ListenerPtr listener = CorvanaDelegates::ObjectDelegate::BindCallable(
      [this](const std::string& id, const ScriptValue&) { records += id == "OnGetColorGameData"; });
};

TEST_F(ColorGeneratorTest, MachinesComeAsNeededThrowAndGoWhenNothingIsWanted) {
  // Ten wanted records bring three machines. Each takes one off the count as it throws, which
  // leaves 10 - 3 = 7.
  ColorGameDataGenerater::GetData(10);
  auto* generator = ColorGameDataGenerater::Instance();
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->gameObject()->name(), "ColorGameDataGenerator");
  env.Frames(1);
  TakeMachines();
  ASSERT_EQ(machines.size(), 3u);
  EXPECT_EQ(generator->NeedDataCount, 7);
  for (auto* m : machines) EXPECT_EQ(m->GameState(), State::Playing);
  EXPECT_FALSE(machines[0]->transform()->Find("Projector")->gameObject()->activeSelf());
  // The third throw stands at 220 and, as the next test shows, slot 1 is at 140: the machines are
  // spaced out so that they do not share one place.
  EXPECT_EQ(machines[2]->transform()->position(), engine::Vector3(220, 220, 0));

  // A failed throw is thrown again in the next frame without counting; a short record is not handed out.
  machines[0]->State = State::Failed;
  // Five frames are too few and six are enough, so this pair marks the limit from both sides.
  End(machines[1], 5);
  End(machines[2], 6);
  env.Frames(1);
  EXPECT_EQ(records, 1);
  // The count goes from 7 to 5: both finished machines take a new throw, the one with the short
  // record included, while the failed machine's repeat takes nothing.
  EXPECT_EQ(generator->NeedDataCount, 5) << "the two finished machines throw again";
  for (auto* m : machines) EXPECT_EQ(m->GameState(), State::Playing);

  env.log.clear();
  // A machine that is still playing must be refused before the count changes, or a wanted record
  // would be lost.
  generator->DoGenerate(machines[0]);
  ASSERT_EQ(env.log.size(), 1u);
  EXPECT_EQ(env.log[0].message, "--- DoGenerate Error. the scene is playing.");
  EXPECT_EQ(generator->NeedDataCount, 5);

  // With nothing left to produce, a finished machine is not started again, but it is kept until
  // the last one has ended.
  generator->NeedDataCount = 0;
  End(machines[0], 9);
  End(machines[1], 9);
  env.Frames(1);
  EXPECT_EQ(generator->scenes.size(), 3u) << "one still runs";
  End(machines[2], 9);
  env.Frames(1);
  // One record from before plus the three long ones just ended; the short record never counted.
  EXPECT_EQ(records, 4);
  EXPECT_TRUE(generator->scenes.empty()) << "destroyed in the frame of the last record";
  EXPECT_EQ(engine::GameObject::Find("Machine"), nullptr);
}

TEST_F(ColorGeneratorTest, FewWantedMeansOneMachineAndSlotsWrapAfterThirtyOne) {
  ColorGameDataGenerater::GetData(3);
  env.Frames(1);
  TakeMachines();
  ASSERT_EQ(machines.size(), 1u);
  auto* generator = ColorGameDataGenerater::Instance();
  EXPECT_EQ(generator->NeedDataCount, 2);
  generator->NeedDataCount = 100;
  // Starts at 2 because the frame above already made the first throw. The loop therefore ends with
  // throw 32, the first to reuse a slot.
  for (int throws = 2; throws <= 32; ++throws) {
    // Set anew in each pass, so that the count neither runs out, which would destroy the machine,
    // nor grows enough to call for a second one.
    generator->NeedDataCount = 5;  // one machine is wanted
    End(machines[0], 9);
    // Called directly instead of running a frame, so each pass makes exactly one scheduling step.
    generator->CheckGenerator();
  }
  ASSERT_EQ(generator->scenes.size(), 1u);
  // 31 slots are in use, so throw 32 is back in slot 1, at 140.
  EXPECT_EQ(generator->Index, 1);
  EXPECT_EQ(machines[0]->transform()->position(), engine::Vector3(140, 140, 0)) << "the 32nd throw";
}

// Real throws on Bullet in the fixture box of examples/minigames.
TEST(ColorGameThrowTest, AThrowRecordsEveryStepAndJudgesAtOrAfterThreeSeconds) {
  ScenesEnv env;
  engine::Random::InitState(6101);
  std::vector<std::shared_ptr<Record>> got;
  // Handed out while its machine still reads End.
  auto listener = CorvanaDelegates::ObjectDelegate::BindCallable([&](const std::string& id, const ScriptValue&) {
    EXPECT_EQ(id, "OnGetColorGameData");
    // The notification's value is not used. The finished machine is found by its state, which is
    // why this has to happen inside the callback, before the machine throws again.
    for (auto& s : ColorGameDataGenerater::Instance()->scenes)
      if (s && s->GameState() == State::End) {
        EXPECT_GE(s->timePassed, 3.0);
        // The shared pointer keeps the record alive after its machine has moved on.
        got.push_back(s->GetAnimData());
      }
  });
  ColorGameDataGenerater::onColorDataGenerate.Add(listener);
  ColorGameDataGenerater::GetData(2);
  // The cap is 90 s at 30 frames a second, so a throw that never ends fails the test instead of
  // hanging it.
  for (int frame = 0; frame < 30 * 90 && got.size() < 2; ++frame) env.Frames(1);
  ColorGameDataGenerater::onColorDataGenerate.Remove(listener);
  ASSERT_EQ(got.size(), 2u);
  for (const auto& record : got) {
    // Three seconds of 0.02 s steps are 150 steps, and the frame at time 0 makes at least 151.
    ASSERT_GT(record->frames.size(), 150u);
    // Frame i must lie at i * 0.02 s. A skipped or doubled step would shift all later times by
    // 0.02, far beyond the tolerance.
    for (size_t i = 0; i < record->frames.size(); ++i)
      ASSERT_NEAR(record->frames[i].time, 0.02 * static_cast<double>(i), 1e-4) << i;
    for (int top : record->top) {
      EXPECT_GE(top, 1);
      EXPECT_LE(top, 6);
    }
    std::string out;
    // The pattern covers the whole text: three top digits, then one line per frame with a time,
    // which may have an exponent, and three numbers with two decimals.
    ASSERT_EQ(testing::RunPython(R"(
import re, sys
text = sys.argv[1]
m = re.fullmatch(r'ColorGameFrames=\{\ttop=[1-6]{3}\n((\d+(\.\d+)?(e-?\d+)?),\((-?\d+\.\d\d), (-?\d+\.\d\d), (-?\d+\.\d\d)\)\n)+\}', text)
print('ok' if m else 'no')
)",
                                 {record->ReturnStringToServer()}, &out),
              0);
    EXPECT_EQ(out, "ok\n");
  }
}

TEST(ColorGameThrowTest, DiceDoNotMoveWhileTheEnginePhysicsIsOffAndTheThrowTimesOut) {
  ScenesEnv env;
  engine::GameObject* box = VersionManager::LoadAndInstance(ColorGameDataGenerater::kMachineTemplate);
  ASSERT_NE(box, nullptr);
  auto* scene = box->GetComponent<ColorGameScene>();
  env.Frames(1);
  engine::PhysicsScene::Current().autoSimulation = false;  // what a Plinko board does
  scene->StartGame();
  // Read after StartGame, so that any placing of the dice at the start of the throw is not taken
  // for movement.
  engine::Vector3 start = scene->cube(1)->transform()->position();
  // Long enough to pass the throw's time limit. The result is FatalError, not the Failed state
  // that the generator answers with another throw.
  env.Seconds(15.5);
  EXPECT_EQ(scene->GameState(), State::FatalError);
  EXPECT_EQ(scene->cube(1)->transform()->position(), start);
  // The top face of a die reads -1 when what lies above it is no number (here: the lid).
  engine::Transform* die = scene->cube(1)->transform();
  // The faces are children named "1" to "6". They are destroyed immediately because TopFace is
  // asked before another frame runs; the untouched die beside it still reads 3.
  for (int face = 1; face <= 6; ++face) engine::DestroyImmediate(die->Find(std::to_string(face))->gameObject());
  EXPECT_EQ(scene->cube(1)->TopFace(), -1);
  EXPECT_EQ(scene->cube(0)->TopFace(), 3);
}

TEST(ProjectileTest, AProjectileStopsAtItsFirstContactLeavesItsImpactAndGoes) {
  ScenesEnv env;
  auto* wall = engine::GameObject::Create("Wall");
  wall->transform()->set_position({0, 0, 5});
  // A wall 1 deep, centred at z = 5, has its front at 4.5, the value the impact check starts from.
  wall->AddComponent<engine::BoxShape>()->size = {4, 4, 1};
  auto* shot = engine::GameObject::Create("Bullet");
  shot->AddComponent<engine::SphereCollider>()->radius = 0.1f;
  // Kinematic, so gravity does not bend the flight and the projectile's own Speed carries it.
  shot->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* projectile = shot->AddComponent<PFX_ProjectileObject>();
  projectile->Speed = 10;
  projectile->ImpactFX = engine::Template::Parse(R"({"name": "Impact"})", "impact");
  engine::Handle<engine::GameObject> handle(shot);
  // At speed 10 the wall is reached after about 0.45 s, or 14 frames, so 50 is only a cap. The
  // handle turns false when the object is destroyed, which a plain pointer would not show.
  for (int i = 0; i < 50 && handle; ++i) env.Frames(1);
  EXPECT_FALSE(handle) << "the projectile destroyed itself";
  engine::GameObject* impact = engine::GameObject::Find("Impact(Clone)");
  ASSERT_NE(impact, nullptr);
  EXPECT_NEAR(impact->transform()->position().z, 4.5f - 0.15f, 0.05f) << "ImpactOffset along the normal";
  env.Seconds(2.2);
  EXPECT_EQ(engine::GameObject::Find("Impact(Clone)"), nullptr) << "gone after ImpactFXDestroyDelay";
}

// The weapon aims along the main camera's ray through the pointer and fires while the button is held.
TEST(ProjectileTest, AWeaponAimsThroughThePointerAndFiresWhileHeld) {
  ScenesEnv env;
  engine::Screen::SetResolution(800, 600);
  auto* camera = engine::GameObject::Create("Camera");
  camera->set_tag("MainCamera");
  camera->AddComponent<engine::Camera>();
  auto* wall = engine::GameObject::Create("Wall");
  wall->transform()->set_position({0, 0, 8});
  wall->AddComponent<engine::BoxShape>()->size = {20, 20, 1};
  // The middle of an 800 x 600 screen, so the ray runs straight ahead and meets the wall at (0, 0,
  // 7.5).
  engine::ui::UICamera::lastEventPosition = {400, 300};
  auto* gun = engine::GameObject::Create("Gun");
  gun->transform()->set_position({0, -1, 0});
  auto* weapon = gun->AddComponent<PFX_ProjectileObjectWeapon>();
  weapon->ProjectileFX = engine::Template::Parse(R"({"name": "Shot", "components": [
      {"$type": "SphereCollider", "radius": 0.1}, {"$type": "Rigidbody", "isKinematic": true},
      {"$type": "PFX_ProjectileObject"}]})",
                                                  "shot");
  weapon->ImpactFX = engine::Template::Parse(R"({"name": "Impact"})", "impact");
  weapon->Speed = 20;
  env.Frames(2);
  EXPECT_EQ(engine::GameObject::Find("Shot(Clone)"), nullptr) << "not held: no shot";
  // From (0, -1, 0) to (0, 0, 7.5) the unit direction is about (0, 0.13, 0.991). A gun that merely
  // kept facing forward would pass this check but fail the next one.
  EXPECT_GT(gun->transform()->forward().z, 0.99f);
  EXPECT_GT(gun->transform()->forward().y, 0.05f) << "it looks up at the hit point";
  env.world->input().PressKey("mouse 0");
  // At speed 20 the 7.6 units to the wall take about 0.4 s, so one second leaves time for a shot
  // to arrive.
  env.Frames(30);
  EXPECT_TRUE(weapon->holding());
  EXPECT_NE(engine::GameObject::Find("Impact(Clone)"), nullptr) << "its projectiles reach the wall";
  env.world->input().ReleaseKey("mouse 0");
  env.Frames(1);
  EXPECT_FALSE(weapon->holding());
  // The pointer position and the screen size are global, so they are put back for the tests that
  // follow.
  engine::ui::UICamera::lastEventPosition = {0, 0};
  engine::Screen::Reset();
}

}  // namespace
}  // namespace tabla
