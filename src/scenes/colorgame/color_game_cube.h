// ColorGameCube: one die of the colour game. It flags contacts with the box (de-bounced to 0.2 s of
// engine time), says whether it stopped, lies flat and which face is on top (rays straight up), and
// re-skins its coloured model with the 24-row skin table so that a colour shows on a numbered face.
//
// Faces "1", "2", "3" lie on the die's +z, +x and +y (4 to 6 opposite); key position p of a skin row
// is the colour on the face whose number modulo 3 is p (position 0 = face 3). Euler angles compose
// z, then x, then y (the engine's order), which this table needs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

namespace tabla {

class ColorGameCube final : public engine::Component, public engine::CollisionReceiver {
 public:
  ENGINE_OBJECT_TYPE("ColorGameCube")

  struct SkinRow {
    std::array<std::string, 3> key;
    std::array<int, 3> euler;  // x, y, z degrees
  };
  // "red", "white", "blue", "yellow", "green", "pink": opposite pairs side by side.
  static const std::array<std::string, 6>& Colors();
  // The opposite colour, or "" for an unknown name.
  static std::string Opposite(const std::string& color);

  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Vector3 OriginPos = engine::Vector3::zero;
  float eventTimeLimit = 0;
  engine::Handle<engine::Transform> childModel;
  std::vector<SkinRow> colorRotate;
  bool isCollision = false;

  ColorGameCube();

  // Start pose with gravity off; the velocity is kept.
  void ResetPosition();
  bool IsStopped() const;
  bool IsFlat() const;
  bool IsCorrectEnd() const { return IsStopped() && IsFlat(); }
  // The face on top (the name of the collider a ray straight up meets), -1 when it is no number.
  int TopFace() const;
  void ResetCubeModel(const std::string& color, int topPanel);
  // The colour the model shows on a numbered face (the fixture model: +y yellow, +z white, +x pink,
  // -y blue, -x green, -z red), and on the face on top; "" for no face.
  std::string ColorOnFace(int face) const;
  std::string TopColor() const { return ColorOnFace(TopFace()); }

  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void Awake() override;
};

}  // namespace tabla
