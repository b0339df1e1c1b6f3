/*
 * Drives three dice and a rail along two paths that share State and the PhysicsAnimData record.
 * Roll resets and pushes the dice, RecordFrame appends their poses on each fixed step, and
 * FixedUpdate judges the throw, after which GetAnimData hands the record out. DoRestar takes a
 * record and a colour list, BeginReAni switches the dice from physics to playback, and DoReAni
 * interpolates between frames on each Update. Records are shared pointers and a replay writes
 * flags into them, so every holder sees those changes. InitScene has to run first, because cubes_
 * and rail_ are empty until then.
 */
#include "scenes/colorgame/color_game_scene.h"

#include <fmt/format.h>

#include "core/base/number_text.h"
#include "core/links/ui_links.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/colliders.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/scene/transform.h"
#include "scenes/colorgame/color_game_cube.h"
#include "scenes/colorgame/handdrail.h"
#include "scenes/scene_events.h"

namespace tabla {
namespace {

using State = ColorGameScene::ColorGameState;

std::string F2(const engine::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// Null both for an empty handle and for an object without a ColorGameCube, so callers need a
// single check.
ColorGameCube* CubeOf(const engine::Handle<engine::GameObject>& go) {
  return go ? go->GetComponent<ColorGameCube>() : nullptr;
}

}  // namespace

// The three top faces are joined without separators, so {1, 5, 3} reads "top=153"; this works
// because a face is one digit.
std::string ColorGameScene::PhysicsAnimData::ReturnStringToServer() const {
  std::string out = "ColorGameFrames={\ttop=";
  for (int t : top) out += std::to_string(t);
  out += "\n";
  for (const AnimFrame& f : frames) out += FloatText(f.time) + "," + F2(f.mp) + "\n";
  return out + "}";
}

void ColorGameScene::PhysicsAnimData::Print() const {
  std::string out = fmt::format("Frames={{\ttop={}, {}, {}\n", top[0], top[1], top[2]);
  for (const AnimFrame& f : frames) out += "\ttime=" + FloatText(f.time) + ", lp=" + F2(f.lp) + "\n";
  engine::Log::Warning(out + "}");
}

std::array<ColorGameCube*, 3> ColorGameScene::Cubes() const {
  return {cubes_[0].get(), cubes_[1].get(), cubes_[2].get()};
}

ColorGameCube* ColorGameScene::cube(int i) const { return i >= 0 && i < 3 ? cubes_[i].get() : nullptr; }

void ColorGameScene::InitScene() {
  // cubes_ still holds the dice of an earlier call here, so the first call resets nothing. When a
  // throw times out, this loop is what puts the dice back.
  for (ColorGameCube* c : Cubes())
    if (c) c->ResetPosition();
  const engine::Handle<engine::GameObject>* objects[] = {&leftObj, &midObj, &rightObj};
  const engine::Vector3 origins[] = {PosLeft, PosMid, PosRight};
  for (int i = 0; i < 3; ++i) {
    cubes_[i] = engine::Handle<ColorGameCube>(CubeOf(*objects[i]));
    if (cubes_[i]) cubes_[i]->OriginPos = origins[i];
  }
  rail_ = engine::Handle<handdrail>(handDrailObj ? handDrailObj->GetComponent<handdrail>() : nullptr);
}

// Gives a sideways push between about -2 and 2, in steps of 0.001. A draw of 1500 gives 1.5, while
// 3500 gives 3.5, which is over 2 and becomes 2 - 3.5 = -1.5.
float ColorGameScene::GetRandomForceValue() {
  int n = engine::Random::Range(1, 4000);
  float x = static_cast<float>(n) / 1000.0f;
  return x > 2 ? 2 - x : x;
}

void ColorGameScene::StartGame() {
  float r[6];
  for (float& v : r) v = GetRandomForceValue();
  Roll({r[0], -18, r[1]}, {r[2], -18, r[3]}, {r[4], -18, r[5]});
}

void ColorGameScene::Roll(const engine::Vector3& lf, const engine::Vector3& mf, const engine::Vector3& rf) {
  // A new record for each throw, so one already handed out by GetAnimData does not grow or change.
  curAnimData = std::make_shared<PhysicsAnimData>();
  State = State::Playing;
  timePassed = 0;
  const engine::Vector3 forces[] = {lf, mf, rf};
  auto cubes = Cubes();
  for (int i = 0; i < 3; ++i) {
    ColorGameCube* c = cubes[i];
    if (!c) continue;
    c->ResetPosition();
    if (engine::Rigidbody* rb = c->rigidbody.get()) {
      rb->useGravity = true;
      // The force is doubled and applied as one impulse, so the -18 from StartGame pushes down
      // with -36.
      rb->AddForce(forces[i] * 2.0f, engine::ForceMode::Impulse);
    }
  }
  if (handdrail* rail = rail_.get()) {
    rail->ResetPostion();
    rail->OnStart();
  }
  // Stores the start pose at time 0, which gives a replay a frame to begin from.
  RecordFrame();
}

void ColorGameScene::RecordFrame() {
  if (!curAnimData) curAnimData = std::make_shared<PhysicsAnimData>();
  AnimFrame f;
  f.time = static_cast<float>(timePassed);
  auto cubes = Cubes();
  engine::Vector3* positions[] = {&f.lp, &f.mp, &f.rp};
  engine::Quaternion* rotations[] = {&f.lr, &f.mr, &f.rr};
  // A missing die leaves its default pose in the frame. The three contact flags merge into one,
  // and each die's flag is cleared so that a contact marks one frame only.
  for (int i = 0; i < 3; ++i) {
    if (!cubes[i]) continue;
    *positions[i] = cubes[i]->transform()->localPosition();
    *rotations[i] = cubes[i]->transform()->localRotation();
    f.isCollision = f.isCollision || cubes[i]->isCollision;
    cubes[i]->isCollision = false;
  }
  curAnimData->frames.push_back(f);
}

// A missing die counts as not stopped, so a throw without all three dice can only finish through
// the 15 s limit.
bool ColorGameScene::IsStopped() const {
  for (ColorGameCube* c : Cubes())
    if (!c || !c->IsStopped()) return false;
  return true;
}

bool ColorGameScene::IsCorrectEnd() const {
  for (ColorGameCube* c : Cubes())
    if (!c || !c->IsCorrectEnd()) return false;
  return true;
}

void ColorGameScene::FixedUpdate() {
  double step = engine::Time::fixedDeltaTime();
  // The re-skin countdown runs in every state, so it stands before the early return for states
  // other than Playing.
  if (colorState) {
    colorTime += step;
    if (colorTime > 0.3) ReSkin();
  }
  timePassed += step;
  if (State != State::Playing) return;
  // Recorded before the throw is judged, so the last frame holds the pose from which the top faces
  // are read.
  RecordFrame();
  if (timePassed < 3) return;
  if (timePassed > 15) {
    InitScene();
    State = State::FatalError;
    return;
  }
  if (!IsStopped()) return;
  if (IsCorrectEnd()) {
    auto cubes = Cubes();
    // No null check is needed: IsStopped and IsCorrectEnd have both returned false if a die is
    // missing.
    for (int i = 0; i < 3; ++i) curAnimData->top[i] = cubes[i]->TopFace();
    State = State::End;
  } else {
    State = State::Failed;
  }
}

void ColorGameScene::ReSkin() {
  auto cubes = Cubes();
  for (int i = 0; i < 3; ++i) {
    if (!cubes[i]) continue;
    // Colours go to the dice by index: left, middle, right. Names past the third are ignored.
    std::string color = i < static_cast<int>(colors.size()) ? colors[i] : std::string();
    cubes[i]->ResetCubeModel(color, colorData ? colorData->top[i] : 0);
  }
  colorState = false;
  colorTime = 0;
}

// Null unless State is End, so a failed or timed-out throw yields no record. The result is the
// last throw's record, not the one being replayed.
std::shared_ptr<ColorGameScene::PhysicsAnimData> ColorGameScene::GetAnimData() const {
  return State == State::End ? curAnimData : nullptr;
}

void ColorGameScene::DoRestar(std::shared_ptr<PhysicsAnimData> data, const std::string& colorList) {
  std::vector<std::string> names;
  size_t start = 0;
  // Splits at commas and keeps empty names: "a,,b" gives "a", "" and "b". The text after the last
  // comma is added below the loop, so an empty list still gives one empty name.
  for (size_t comma; (comma = colorList.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(colorList.substr(start, comma - start));
  names.push_back(colorList.substr(start));
  if (!data) {
    State = State::End;
    return;
  }
  if (names.size() < 3) {
    engine::Log::Warning(fmt::format("ColorGameScene.DoRestar: \"{}\" names fewer than three colours", colorList));
    names.resize(3);
  }
  colors = names;
  colorData = data;
  // Only arms the re-skin; FixedUpdate performs it once more than 0.3 s have built up, while the
  // replay is already running.
  colorState = true;
  colorTime = 0;
  if (handdrail* rail = rail_.get()) rail->ResetPostion();
  // Must come before BeginReAni, which sets End when the record has no frames; the other order
  // would overwrite that result.
  State = State::RoomPlaying;
  BeginReAni(std::move(data));
}

void ColorGameScene::BeginReAni(std::shared_ptr<PhysicsAnimData> data) {
  if (!data || data->frames.empty()) {
    State = State::End;
    return;
  }
  isReAnimateing = true;
  lastAniBeginTime = engine::Time::time();
  lastAniData = data;
  lastAniIdx = 0;
  data->frames[0].used = true;
  for (ColorGameCube* c : Cubes()) {
    if (!c) continue;
    // A replayed box simulates nothing from then on: the dice follow the record alone.
    if (engine::Rigidbody* rb = c->rigidbody.get()) {
      rb->isKinematic = true;
      rb->useGravity = false;
    }
    for (engine::Component* collider : engine::ColliderShapes::On(*c->gameObject()))
      if (engine::ColliderShapes::Describe(*collider)->kind == engine::ColliderDesc::Kind::Box)
        engine::DestroyImmediate(collider);
  }
  if (handdrail* rail = rail_.get()) rail->OnStart();
  // The dice take the first recorded pose at once instead of waiting for the next Update.
  const AnimFrame& first = data->frames[0];
  auto cubes = Cubes();
  const engine::Vector3 positions[] = {first.lp, first.mp, first.rp};
  const engine::Quaternion rotations[] = {first.lr, first.mr, first.rr};
  for (int i = 0; i < 3; ++i) {
    if (!cubes[i]) continue;
    cubes[i]->transform()->set_localPosition(positions[i]);
    cubes[i]->transform()->set_localRotation(rotations[i]);
  }
}

void ColorGameScene::Update() {
  if (isReAnimateing) DoReAni();
}

void ColorGameScene::DoReAni() {
  if (!lastAniData || lastAniData->frames.empty()) return;
  auto& frames = lastAniData->frames;
  float t = engine::Time::time() - lastAniBeginTime;
  if (t > frames.back().time) {
    isReAnimateing = false;
    State = State::End;
    return;
  }
  // Resumes from the last index, since time only moves forward, and stops at the first frame later
  // than t. So p.time <= t < n.time, and the division below never has a zero divisor. With frames
  // at 0, 0.02 and 0.04 and t = 0.03, k is 2 and r is 0.5.
  size_t k = lastAniIdx;
  while (k < frames.size() && !(frames[k].time > t)) ++k;
  if (k >= frames.size() || k == 0) return;
  const AnimFrame& p = frames[k - 1];
  AnimFrame& n = frames[k];
  float r = std::clamp((t - p.time) / (n.time - p.time), 0.0f, 1.0f);
  auto cubes = Cubes();
  const engine::Vector3 from_p[] = {p.lp, p.mp, p.rp}, to_p[] = {n.lp, n.mp, n.rp};
  const engine::Quaternion from_r[] = {p.lr, p.mr, p.rr}, to_r[] = {n.lr, n.mr, n.rr};
  for (int i = 0; i < 3; ++i) {
    if (!cubes[i]) continue;
    cubes[i]->transform()->set_localRotation(engine::Quaternion::Lerp(from_r[i], to_r[i], r));
    cubes[i]->transform()->set_localPosition(from_p[i] + (to_p[i] - from_p[i]) * r);
  }
  lastAniIdx = k;
  // Several Updates can aim at the same frame, so the flag is cleared in the record after the
  // first notice.
  if (n.isCollision) {
    HandleCollisionEnter();
    n.isCollision = false;
  }
}

void ColorGameScene::HandleCollisionEnter() {
  // Counted even when nobody has registered for the notice.
  ++collision_enters_;
  if (auto* notice = UIEventHandleLink::Get().onCollisionEnter())
    InvokeEach(*notice, "OnCollisionEnter", std::string("OnCollisionEnter"), gameObject(),
               static_cast<engine::GameObject*>(nullptr));
}

void ColorGameScene::SetIsGameRoom(bool isInRoom) {
  if (topLight) topLight->SetActive(isInRoom);
  if (flatLight) flatLight->SetActive(isInRoom);
  SetRandomCube();
}

void ColorGameScene::SetRandomCube() {
  for (ColorGameCube* c : Cubes()) {
    // The random numbers are drawn before the null check, so a missing die does not shift the
    // values the others get. The upper bound is exclusive: faces run from 1 to 6.
    int face = engine::Random::Range(1, 7);
    const auto& palette = ColorGameCube::Colors();
    const std::string& color = palette[engine::Random::Range(0, static_cast<int>(palette.size()))];
    if (c) c->ResetCubeModel(color, face);
  }
}

void ColorGameScene::ResetCube2Random() {
  for (ColorGameCube* c : Cubes())
    if (c) c->ResetPosition();
  if (handdrail* rail = rail_.get()) rail->ResetPostion();
  SetRandomCube();
}

std::string ColorGameScene::GetFrameData(const std::shared_ptr<PhysicsAnimData>& data) {
  return data ? data->ReturnStringToServer() : std::string();
}

}  // namespace tabla
