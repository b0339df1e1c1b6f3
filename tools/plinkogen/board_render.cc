// A picture of the board: kinematic bodies in grey (holes green, side-force nodes orange, recharge
// nodes blue), the golden run's paths in colour; board space, 2 units per pixel.
#include <fmt/format.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "batch_run.h"
#include "content/version_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "golden.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_ball_node.h"

namespace tabla::plinkogen {
namespace {

// An RGB image in memory, three bytes per pixel, rows from the top, white until something is
// drawn.
struct Canvas {
  int width, height;
  float scale = 0.5f;  // pixels per unit
  std::vector<unsigned char> rgb;
  Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 255) {}
  // Pixels off the canvas are dropped, so callers can draw shapes that cross the edge. On an 800
  // wide canvas the pixel (10, 2) starts at byte (2 * 800 + 10) * 3 = 4830.
  void Put(int x, int y, const unsigned char c[3]) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::copy(c, c + 3, &rgb[(static_cast<size_t>(y) * width + x) * 3]);
  }
  // Board units to pixels: x right, y up, origin at the centre.
  float Px(float x) const { return width / 2.0f + x * scale; }
  // Image rows count down while board y counts up, hence the minus: at height 1800 and scale 0.5,
  // y = 100 lands on row 900 - 50 = 850.
  float Py(float y) const { return height / 2.0f - y * scale; }
};

bool WritePng(const Canvas& canvas, const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so a failure in the calls below
  // releases the structures and the file here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&canvas.rgb[static_cast<size_t>(y) * canvas.width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last buffered bytes go out in fclose, so a full disk may show only here.
  return std::fclose(f) == 0;
}

}  // namespace

bool RenderBoard(const std::filesystem::path& app, const std::string& board_path, const GoldenRun& run,
                 const std::filesystem::path& out) {
  Canvas canvas(800, 1800);
  std::filesystem::path data = std::filesystem::temp_directory_path() / fmt::format("tabla-render-{}", getpid());
  {
    // The environment comes before the world and, declared first, outlives it. Both end with this
    // block, ahead of the removal of their data folder.
    ToolEnvironment env(app, data);
    engine::World world(engine::WorldOptions{.virtual_clock = true});
    // The board gets no parent here, so the golden run's kRootScale does not apply to the
    // positions read below.
    engine::GameObject* board = VersionManager::LoadAndInstance(board_path);
    if (!board) return false;
    for (auto* entity : board->GetComponentsInChildren<BEPUPhysicsBaseEntity>()) {
      if (!entity->isStatic) continue;
      auto* node = entity->GetComponent<PlinkoBallNode>();
      unsigned char colour[3] = {150, 150, 150};
      if (node) {
        using T = PlinkoBallGame::PlinkoBallNodeType;
        if (node->nodeType == T::ResultNode) colour[0] = 60, colour[1] = 180, colour[2] = 60;
        if (node->nodeType == T::Filtrate) colour[0] = 200, colour[1] = 60, colour[2] = 60;
        if (node->nodeType == T::EFNode) colour[0] = 240, colour[1] = 140, colour[2] = 0;
        if (node->nodeType == T::RechargePowerNode) colour[0] = 40, colour[1] = 90, colour[2] = 220;
      }
      engine::Transform* t = entity->transform();
      engine::Vector3 c = t->position();
      // Just the first collider of a body is drawn; a body without a collider or a description is
      // skipped.
      auto sphere = engine::ColliderShapes::On(*entity->gameObject());
      auto desc = sphere.empty() ? std::nullopt : engine::ColliderShapes::Describe(*sphere[0]);
      if (!desc) continue;
      bool is_sphere = desc->kind == engine::ColliderDesc::Kind::Sphere;
      engine::Vector3 half = desc->size * 0.5f;
      // The farthest a point of the body lies from its centre at any rotation, which bounds the
      // pixels to test: a box with half sizes 30 and 40 reaches 50.
      float reach = is_sphere ? desc->radius : std::sqrt(half.x * half.x + half.y * half.y);
      engine::Quaternion inverse = engine::Quaternion::Inverse(t->rotation());
      for (int py = static_cast<int>(canvas.Py(c.y + reach)); py <= canvas.Py(c.y - reach); ++py)
        for (int px = static_cast<int>(canvas.Px(c.x - reach)); px <= canvas.Px(c.x + reach); ++px) {
          engine::Vector3 p((px - canvas.width / 2.0f) / canvas.scale, (canvas.height / 2.0f - py) / canvas.scale, 0);
          // Turning the pixel's offset back by the body's rotation lets a rotated box be tested as
          // an upright one.
          engine::Vector3 local = inverse * (p - c);
          bool inside = is_sphere ? local.sqrMagnitude() <= desc->radius * desc->radius
                                  : std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
          if (inside) canvas.Put(px, py, colour);
        }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  for (const auto& [shot, path] : run.paths) {
    // The colour depends on the shot number alone: shot 0 is (50, 0, 90), shot 1 is (117, 131,
    // 119). Green stays below 160, so no path is drawn white.
    unsigned char colour[3] = {static_cast<unsigned char>(50 + (shot * 67) % 200),
                               static_cast<unsigned char>((shot * 131) % 160), static_cast<unsigned char>(
                                                                                   90 + (shot * 29) % 160)};
    for (const auto& p : path) canvas.Put(static_cast<int>(canvas.Px(p.x)), static_cast<int>(canvas.Py(p.y)), colour);
  }
  if (!WritePng(canvas, out)) {
    engine::Log::Error("tabla-plinkogen: cannot write " + out.string());
    return false;
  }
  return true;
}

}  // namespace tabla::plinkogen
