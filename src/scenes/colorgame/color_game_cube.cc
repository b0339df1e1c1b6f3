/*
 * Judges how a thrown die came to rest and turns its coloured child model so that a wanted colour
 * shows on a chosen face. Rays and pose work on the die's own transform, while skinning only sets
 * the local rotation of childModel, so the colours can change without moving the die.
 * ResetCubeModel picks that rotation from the skin table and ColorOnFace works back from it with
 * the inverse, so the table and the side list in ColorOnFace must describe the same model.
 * Contacts are only flagged here, in isCollision and eventTimeLimit.
 */
#include "scenes/colorgame/color_game_cube.h"

#include <charconv>
#include <cmath>

#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

// Degrees between two vectors as the box judges them: 0 when either is (nearly) zero.
float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
  float lengths = a.magnitude() * b.magnitude();
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN; the clamp
  // prevents that.
  float cosine = std::clamp(engine::Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

// The rows are the 24 orientations of a cube. Each colour stands in each key position in exactly
// four rows, one for each quarter turn about that face's axis. The first row is the unturned
// model: yellow on face 3, white on face 1, pink on face 2.
const std::vector<ColorGameCube::SkinRow>& SkinTable() {
  static const std::vector<ColorGameCube::SkinRow> rows = {
      {{"yellow", "white", "pink"}, {0, 0, 0}},     {{"pink", "white", "blue"}, {0, 0, 90}},
      {{"blue", "white", "green"}, {0, 0, 180}},    {{"green", "white", "yellow"}, {0, 0, 270}},
      {{"yellow", "green", "white"}, {0, 90, 0}},   {{"pink", "yellow", "white"}, {0, 90, 90}},
      {{"blue", "pink", "white"}, {0, 90, 180}},    {{"green", "blue", "white"}, {0, 90, 270}},
      {{"yellow", "red", "green"}, {0, 180, 0}},    {{"pink", "red", "yellow"}, {0, 180, 90}},
      {{"blue", "red", "pink"}, {0, 180, 180}},     {{"green", "red", "blue"}, {0, 180, 270}},
      {{"yellow", "pink", "red"}, {0, 270, 0}},     {{"pink", "blue", "red"}, {0, 270, 90}},
      {{"blue", "green", "red"}, {0, 270, 180}},    {{"green", "yellow", "red"}, {0, 270, 270}},
      {{"red", "yellow", "pink"}, {90, 0, 0}},      {{"red", "pink", "blue"}, {90, 0, 90}},
      {{"red", "blue", "green"}, {90, 0, 180}},     {{"red", "green", "yellow"}, {90, 0, 270}},
      {{"white", "blue", "pink"}, {270, 0, 0}},     {{"white", "green", "blue"}, {270, 0, 90}},
      {{"white", "yellow", "green"}, {270, 0, 180}}, {{"white", "pink", "yellow"}, {270, 0, 270}},
  };
  return rows;
}

}  // namespace

const std::array<std::string, 6>& ColorGameCube::Colors() {
  static const std::array<std::string, 6> colors = {"red", "white", "blue", "yellow", "green", "pink"};
  return colors;
}

std::string ColorGameCube::Opposite(const std::string& color) {
  // Relies on the pair order of Colors(): an even index pairs with the next one, an odd index with
  // the one before. "green" at 4 gives "pink" at 5, and the other way round.
  const auto& colors = Colors();
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i] == color) return colors[i % 2 == 0 ? i + 1 : i - 1];
  return "";
}

ColorGameCube::ColorGameCube() : colorRotate(SkinTable()) {}

void ColorGameCube::Awake() {
  if (!rigidbody) rigidbody = engine::Handle<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
}

void ColorGameCube::ResetPosition() {
  if (engine::Rigidbody* rb = rigidbody.get()) rb->useGravity = false;
  // Only the die's own pose is reset; childModel keeps the skin it was last given.
  transform()->set_localPosition(OriginPos);
  transform()->set_localRotation(engine::Quaternion::identity);
}

bool ColorGameCube::IsStopped() const {
  const engine::Rigidbody* rb = rigidbody.get();
  // A missing rigidbody counts as not stopped, so IsCorrectEnd stays false for such a die.
  return rb && rb->velocity().magnitude() == 0.0f;
}

bool ColorGameCube::IsFlat() const {
  engine::RaycastHit hit;
  engine::Vector3 at = transform()->position();
  if (!engine::Physics::Raycast(at, engine::Vector3::up, &hit, 100)) return false;
  // The vector runs from the object the ray hit down to the die's centre. On a flat die it points
  // straight down: 180 degrees from up and 90 from forward. If that object sits 1 unit above the
  // centre but 0.01 to the side, the angle to up is about 179.43 and the die is not flat.
  engine::Vector3 v = at - hit.transform()->position();
  float a = AngleBetween(v, engine::Vector3::forward);
  float b = AngleBetween(v, engine::Vector3::up);
  return a >= 89.5f && a <= 90.5f && b >= 179.5f && b <= 180.0f;
}

int ColorGameCube::TopFace() const {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(transform()->position(), engine::Vector3::up, &hit)) return -1;
  const std::string& name = hit.gameObject()->name();
  int face = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), face);
  // from_chars stops at the first character that is no digit, so the end check is what rejects
  // mixed names: "3" gives 3, "3a" gives -1.
  return ec == std::errc() && end == name.data() + name.size() ? face : -1;
}

void ColorGameCube::ResetCubeModel(const std::string& color, int topPanel) {
  // The table only names faces 1 to 3, so for 4 to 6 the opposite colour is put on the opposite
  // face. For "red" on face 5, "white" is looked up at position 5 % 3 = 2, which is face 2, and
  // red then shows on face 5.
  std::string wanted = topPanel >= 4 ? Opposite(color) : color;
  // The extra + 3 keeps the index within 0 to 2 for negative input too: -1, which TopFace returns
  // for no face, gives 2.
  int position = ((topPanel % 3) + 3) % 3;
  std::vector<const SkinRow*> rows;
  for (const SkinRow& row : colorRotate)
    if (row.key[position] == wanted) rows.push_back(&row);
  engine::Transform* model = childModel.get();
  if (!model) return;
  // An unknown colour matches no row, and the model goes back to its unturned pose.
  if (rows.empty()) {
    model->set_localRotation(engine::Quaternion::identity);
    return;
  }
  // For a known colour four rows match; the random pick varies the side colours while the wanted
  // one stays in place.
  const SkinRow& row = *rows[engine::Random::Range(0, static_cast<int>(rows.size()))];
  model->set_localEulerAngles(engine::Vector3(static_cast<float>(row.euler[0]), static_cast<float>(row.euler[1]),
                                              static_cast<float>(row.euler[2])));
}

std::string ColorGameCube::ColorOnFace(int face) const {
  static const engine::Vector3 faces[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};
  if (face < 1 || face > 6) return "";
  engine::Quaternion model = childModel ? childModel->localRotation() : engine::Quaternion::identity;
  // The inverse takes the face direction from the die's space into the model's own. With the model
  // turned 90 degrees about z, face 3 (+y) becomes the model's +x, which is pink, as in the table
  // row with z 90.
  engine::Vector3 d = engine::Quaternion::Inverse(model) * faces[face - 1];
  struct Side {
    engine::Vector3 axis;
    const char* color;
  } sides[] = {{{0, 1, 0}, "yellow"}, {{0, 0, 1}, "white"}, {{1, 0, 0}, "pink"},
               {{0, -1, 0}, "blue"},  {{-1, 0, 0}, "green"}, {{0, 0, -1}, "red"}};
  const Side* best = &sides[0];
  // The largest dot product picks the nearest axis, so small rounding errors in the rotation do
  // not matter.
  for (const Side& s : sides)
    if (engine::Vector3::Dot(s.axis, d) > engine::Vector3::Dot(best->axis, d)) best = &s;
  return best->color;
}

void ColorGameCube::OnCollisionEnter(const engine::Collision& collision) {
  const std::string& name = collision.gameObject ? collision.gameObject->name() : std::string();
  if (name != "leftObj" && name != "midObj" && name != "rightObj" && name != "Floor") return;
  float now = engine::Time::time();
  // An eventTimeLimit of 0 means no contact has been recorded yet, so the first one counts. After
  // a contact at 5.0 s, one at 5.1 is ignored and one at 5.25 counts; ignored contacts do not
  // restart the window.
  if (eventTimeLimit != 0 && now - eventTimeLimit <= 0.2f) return;
  isCollision = true;
  eventTimeLimit = now;
}

}  // namespace tabla
