// The Plinko physics: one step of the fixture board with 10 and 100 balls in flight (events and the
// sync to scene objects included; landed balls are shot again) beside a flat loop doing the same
// integer work on arrays (brute-force bounds, the same contacts, narrow phase and impulse iterations,
// no events or components); and one generator pass (3 x 2004 shots) of the release-built
// tabla-plinkogen split over 2 to 15 processes beside one process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <vector>

#include "content/content_setup.h"
#include "content/package/asset_package.h"
#include "content/version_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/fixedphysics/space.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/bepu_physics_manager.h"
#include "scenes/plinko/plinko_ball_item.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/scenes_setup.h"
#include "batch_run.h"

namespace {

namespace fp = engine::fixedphysics;
using tabla::PlinkoBallGame::ForceDir;

const std::filesystem::path kApp = std::filesystem::path(TABLA_SOURCE_DIR) / "examples/minigames";
const char* kBoard = "Assets/Arts/UI/Plinko/Prefab/PlinkoBoard.prefab";

// The fixture board in a world of its own, with `balls` in flight.
struct Fixture {
  std::filesystem::path data = std::filesystem::temp_directory_path() / fmt::format("tabla-bench-{}", getpid());
  std::unique_ptr<engine::World> world;
  tabla::PlinkoBallManager* board = nullptr;
  std::vector<tabla::PlinkoBallItem*> flying;
  int shots = 0;

  std::unique_ptr<tabla::plinkogen::ToolEnvironment> env;

  // The data folder must exist before the environment is built on it, and the environment before
  // the world. Balls that land during the 30 warm-up updates are not replaced there; the first
  // Step() does that.
  explicit Fixture(int balls) {
    engine::Log::SetStderrSink(false);
    std::filesystem::create_directories(data);
    env = std::make_unique<tabla::plinkogen::ToolEnvironment>(kApp, data);
    world = std::make_unique<engine::World>(engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 30});
    tabla::VersionManager::LoadAndInstance(kBoard);
    world->Step();
    world->Step();
    board = tabla::PlinkoBallManager::Instance();
    for (int i = 0; i < balls; ++i) flying.push_back(Shoot());
    for (int i = 0; i < 30; ++i) tabla::BEPUPhysicsManager::Instance().Update();  // under way
  }
  // Left to themselves the members would be destroyed in reverse order, env before world. The
  // explicit resets end the world while its environment is still there, and the folder goes last.
  // The error code keeps a failed removal from throwing out of the destructor.
  ~Fixture() {
    world.reset();
    env.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  // The counter alone varies the arguments, so every run fires the same series, which repeats
  // after 120 shots. Shot 1 passes 2, Left and 2; shot 2 passes 3, Right and 3.
  tabla::PlinkoBallItem* Shoot() {
    ++shots;
    return board->ShotPlinkoBallWithParamAndRe(1 + shots % 3, 5, shots % 2 ? ForceDir::Left : ForceDir::Right,
                                               1 + shots % 40, "");
  }
  void Step() {
    tabla::BEPUPhysicsManager::Instance().Update();
    // The reference writes the new ball back into its slot, so the number of balls stays what the
    // benchmark asked for.
    for (auto*& ball : flying)
      if (ball->isRecycle) ball = Shoot();
  }
};

void BM_FixedWorld_step(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) fixture.Step();
  // An item is one ball for one step, which makes the rates for 10 and 100 balls comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FixedWorld_step)->Name("BM_FixedWorld/step")->Arg(10)->Arg(100);

// The baseline: the same bodies as flat arrays, the same integer work, nothing else.
struct Flat {
  // A sphere is described by its radius, a box by its half extents h and rotation r, with rt the
  // transpose that leads back into the box's frame. Statics don't move, so the bounds lo and hi
  // are computed once by the caller.
  struct Static {
    bool sphere;
    fp::FixVec3 p;
    fp::FixMat3 r, rt;
    fp::FixVec3 h;
    fp::Fix64 radius;
    fp::Material m;
    fp::FixVec3 lo, hi;
  };
  std::vector<Static> statics;
  // Parallel arrays: one index means the same ball in p, v, w and radius, so they must be filled
  // together.
  std::vector<fp::FixVec3> p, v, w;
  std::vector<fp::Fix64> radius;
  fp::Fix64 dt = fp::FromDecimal15(0.016);
  fp::FixVec3 g;
  fp::Material ball;

  // One contact of a ball with a static. acc and friction hold the impulses summed over this
  // step's iterations; rows are rebuilt each step, so both start from zero.
  struct Row {
    int ball, other;
    fp::FixVec3 n, ra;
    fp::Fix64 depth, mass, bounce, mu_s, mu_k, acc;
    fp::FixVec3 friction;
  };
  std::vector<Row> rows;

  // Velocity is updated before position, and contacts come from the positions at the start of the
  // step. With the gravity set below, a ball at rest gains -1324.35 * 0.016 = -21.19 in velocity
  // and moves by about -0.34 in its first free step.
  void Step() {
    for (size_t b = 0; b < p.size(); ++b) v[b] += g * dt;
    rows.clear();
    for (size_t b = 0; b < p.size(); ++b) {
      fp::FixVec3 e{radius[b], radius[b], radius[b]};
      fp::FixVec3 lo = p[b] - e, hi = p[b] + e;
      for (size_t s = 0; s < statics.size(); ++s) {
        const Static& k = statics[s];
        if (hi.x < k.lo.x || k.hi.x < lo.x || hi.y < k.lo.y || k.hi.y < lo.y || hi.z < k.lo.z || k.hi.z < lo.z)
          continue;
        Contact(static_cast<int>(b), static_cast<int>(s));
      }
    }
    // Inverse inertia of a solid sphere of mass 1. The first ball stands for all of them, so there
    // must be at least one and they must share a radius. A radius of 2 gives 1 / (0.4 * 4) =
    // 0.625.
    fp::Fix64 inv_i = fp::Fix64::One() / (fp::Fix64::Ratio(2, 5) * radius[0] * radius[0]);
    for (Row& r : rows) {
      fp::FixVec3 rn = fp::Cross(r.ra, r.n);
      r.mass = fp::Fix64::One() / (fp::Fix64::One() + fp::DotFix(fp::Cross(rn * inv_i, r.ra), r.n));
      // Negative means the ball is moving into the surface. The rebound speed is fixed here
      // because the iterations below remove the approach it depends on: with both bounciness
      // values 0.5, an approach of -8 asks for 2.
      fp::Fix64 approach = fp::DotFix(v[r.ball] + fp::Cross(w[r.ball], r.ra), r.n);
      r.bounce = approach.raw < 0 ? -(ball.bounciness * statics[r.other].m.bounciness * approach) : fp::Fix64::Zero();
    }
    for (int it = 0; it < 8; ++it)
      for (Row& r : rows) {
        fp::FixVec3 rel = v[r.ball] + fp::Cross(w[r.ball], r.ra);
        fp::Fix64 vn = fp::DotFix(rel, r.n);
        // The running total is clamped, not the single change, so a later iteration may take back
        // an earlier push but the contact never pulls. With acc = 3 and a wanted change of -5,
        // total is 0 and d is -3.
        fp::Fix64 total = fp::Max(r.acc + (r.bounce - vn) * r.mass, fp::Fix64::Zero());
        fp::Fix64 d = total - r.acc;
        r.acc = total;
        v[r.ball] += r.n * d;
        w[r.ball] += fp::Cross(r.ra, r.n * d) * inv_i;
        rel = v[r.ball] + fp::Cross(w[r.ball], r.ra);
        fp::FixVec3 slip = rel - r.n * fp::DotFix(rel, r.n);
        fp::Fix64 speed = fp::Length(slip);
        // Without slip there is no direction to divide out, so the friction gathered so far stays
        // as it is.
        if (speed.raw == 0) continue;
        fp::FixVec3 t = slip / speed;
        fp::FixVec3 rt = fp::Cross(r.ra, t);
        // The response to a unit impulse along the slip, spin included. For a solid sphere it is 1
        // + 2.5 = 3.5, so a slip of 7 takes an impulse of 2 to stop.
        fp::Fix64 im = fp::Fix64::One() + fp::DotFix(fp::Cross(rt * inv_i, r.ra), t);
        fp::Fix64 limit = (speed < fp::Fix64::Ratio(1, 16) ? r.mu_s : r.mu_k) * r.acc;
        // Friction is summed like the normal impulse and then cut to the limit, which follows the
        // current acc. With a limit of 2 and a magnitude of 8, the vector shrinks to a quarter;
        // only the difference from the previous total is applied.
        fp::FixVec3 want = r.friction - t * (speed / im);
        fp::Fix64 mag = fp::Length(want);
        if (limit < mag) want = want * (limit / mag);
        fp::FixVec3 change = want - r.friction;
        r.friction = want;
        v[r.ball] += change;
        w[r.ball] += fp::Cross(r.ra, change) * inv_i;
      }
    for (size_t b = 0; b < p.size(); ++b) p[b] += v[b] * dt;
    for (const Row& r : rows) {
      // A depth of 1/1024 is tolerated and 80 % of the rest is corrected: 11/1024 moves the ball
      // by 8/1024. This shifts the position only, so it adds no velocity.
      fp::Fix64 excess = r.depth - fp::Fix64::FromRaw(fp::Fix64::kOne >> 10);
      if (excess.raw > 0) p[r.ball] += r.n * (excess * fp::Fix64::Ratio(8, 10));
    }
  }

  // Adds a row if the ball touches the static. The normal points from the static to the ball,
  // hence ra, from the ball's centre to the contact, runs against it.
  void Contact(int b, int s) {
    const Static& k = statics[s];
    Row r{};
    r.ball = b;
    r.other = s;
    r.mu_s = ball.static_friction * k.m.static_friction;
    r.mu_k = ball.kinetic_friction * k.m.kinetic_friction;
    if (k.sphere) {
      fp::FixVec3 d = p[b] - k.p;
      fp::Fix64 radii = radius[b] + k.radius;
      fp::Wide dd = fp::LengthSquared(d);
      // Comparing squares spares separated pairs the root. Exact touch passes and yields a row of
      // depth 0.
      if (fp::MulWide(radii, radii) < dd) return;
      fp::Fix64 dist = fp::SqrtWide(dd);
      // Coinciding centres give no direction, so straight up is used instead of dividing by zero.
      r.n = dist.raw == 0 ? fp::FixVec3{fp::Fix64::Zero(), fp::Fix64::One(), fp::Fix64::Zero()} : d / dist;
      r.depth = radii - dist;
      r.ra = -r.n * radius[b];
    } else {
      // In the box's own frame the nearest point is the centre clamped to the half extents. With
      // h.x = 2, a centre at (5, 0, 0) and radius 4, the distance is 3 and the depth 1. A centre
      // inside the box has distance 0 and takes the box's own up axis, turned into world space by
      // r.
      fp::FixVec3 local = k.rt * (p[b] - k.p), closest;
      for (int i = 0; i < 3; ++i) closest[i] = fp::Clamp(local[i], -k.h[i], k.h[i]);
      fp::FixVec3 diff = local - closest;
      fp::Wide dd = fp::LengthSquared(diff);
      if (fp::MulWide(radius[b], radius[b]) < dd) return;
      fp::Fix64 dist = fp::SqrtWide(dd);
      r.n = k.r * (dist.raw == 0 ? fp::FixVec3{fp::Fix64::Zero(), fp::Fix64::One(), fp::Fix64::Zero()} : diff / dist);
      r.depth = radius[b] - dist;
      r.ra = -r.n * radius[b];
    }
    rows.push_back(r);
  }
};

void BM_Baseline_step(benchmark::State& state) {
  // The fixture only supplies the starting state, copied after its warm-up; from then on the flat
  // arrays are stepped alone.
  Fixture fixture(static_cast<int>(state.range(0)));
  Flat flat;
  fp::Space& space = *tabla::BEPUPhysicsManager::Instance().Space();
  flat.g = fp::FixVec3{fp::Fix64::Zero(), fp::FromFloat(-9.81f) * fp::FromDecimal7(135.0f), fp::Fix64::Zero()};
  for (const fp::BodyPtr& body : space.bodies()) {
    if (body->is_dynamic()) {
      if (!body->active()) continue;
      flat.p.push_back(body->position());
      flat.v.push_back(body->linear_velocity());
      flat.w.push_back(body->angular_velocity());
      flat.radius.push_back(body->radius());
      // The last active ball's material is used for all of them.
      flat.ball = body->material();
      continue;
    }
    Flat::Static s{};
    s.sphere = body->shape() == fp::ShapeKind::Sphere;
    s.p = body->position();
    s.r = fp::FixMat3::FromQuat(body->orientation());
    s.rt = s.r.Transposed();
    s.h = body->half_extents();
    s.radius = body->radius();
    s.m = body->material();
    fp::FixVec3 e = s.sphere ? fp::FixVec3{s.radius, s.radius, s.radius} : fp::FixVec3{};
    // World-aligned bounds of a turned box add up each axis's absolute share: half extents (2, 1,
    // 1) turned 45 degrees about z reach 0.707 * 3 = 2.12 in x and y, and 1 in z.
    if (!s.sphere)
      for (int i = 0; i < 3; ++i)
        e[i] = fp::Abs(s.r.m[i][0]) * s.h.x + fp::Abs(s.r.m[i][1]) * s.h.y + fp::Abs(s.r.m[i][2]) * s.h.z;
    s.lo = s.p - e;
    s.hi = s.p + e;
    flat.statics.push_back(s);
  }
  std::vector<fp::FixVec3> start_p = flat.p, start_v = flat.v;
  int steps = 0;
  for (auto _ : state) {
    flat.Step();
    // Nothing here shoots landed balls again, so position and linear velocity return to the start
    // every 300 steps, or 4.8 s of simulated time.
    if (++steps % 300 == 0) flat.p = start_p, flat.v = start_v;  // keep them on the board
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Baseline_step)->Name("BM_Baseline/step")->Arg(10)->Arg(100);

// One pass of the generator (the pass limit stops it after the first): 6012 shots and ~760 s of
// engine time, as a child process of the release-built tool.
void RunPass(benchmark::State& state, int jobs) {
  std::filesystem::path tool = std::filesystem::path(TABLA_SOURCE_DIR) / "build/release/tools/plinkogen/tabla-plinkogen";
  if (!std::filesystem::exists(tool)) {
    state.SkipWithError("build tabla-plinkogen in build/release first");
    return;
  }
  std::filesystem::path out = std::filesystem::temp_directory_path() / fmt::format("tabla-bench-pass-{}", getpid());
  std::string cmd = fmt::format("{} --app {} --out {} --jobs {} --start-force 55 --quiet >/dev/null 2>&1",
                                tool.string(), kApp.string(), out.string(), jobs);
  for (auto _ : state) {
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, so the exit code has to be unpacked. Code 2 is the
    // expected end here; 0 counts as a failure too.
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 2) state.SkipWithError("the pass did not end at the pass limit");
  }
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  // 6012 is 3 x 2004 shots. kIsRate divides by the elapsed time, so a pass of 10 s would show
  // 601.2 balls and 76 simulated seconds per second.
  state.counters["balls_per_s"] = benchmark::Counter(6012.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_s"] = benchmark::Counter(760.0 * static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}

void BM_PlinkoGen_pass(benchmark::State& state) { RunPass(state, static_cast<int>(state.range(0))); }
// The work happens in child processes, whose CPU time this process's own timer does not see, so
// only real time is meaningful.
BENCHMARK(BM_PlinkoGen_pass)
    ->Name("BM_PlinkoGen/pass")
    ->ArgName("jobs")
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
void BM_Baseline_pass(benchmark::State& state) { RunPass(state, 1); }
BENCHMARK(BM_Baseline_pass)->Name("BM_Baseline/pass/jobs:1")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
