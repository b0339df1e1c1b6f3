/*
 * Finds the contact of a sphere with a sphere or a box. FindContact picks the routine by the two
 * shapes and turns the normal where the box comes first. Both routines compare squared Wide
 * distances first, so a miss costs no square root, and an exact touch counts as a contact of depth
 * 0.
 */
#include "engine/fixedphysics/narrow_phase.h"

namespace engine::fixedphysics {
namespace {

const FixVec3 kUp{Fix64::Zero(), Fix64::One(), Fix64::Zero()};

std::optional<Contact> SphereSphere(const Body& a, const Body& b) {
  FixVec3 d = a.position() - b.position();
  Fix64 radii = a.radius() + b.radius();
  Wide distance_squared = LengthSquared(d);
  if (MulWide(radii, radii) < distance_squared) return std::nullopt;
  // With radii 1 and 1 and centres 1.5 apart, 4 is not below 2.25, so the depth is 2 - 1.5 = 0.5
  // and the position lies on b's surface.
  Fix64 distance = SqrtWide(distance_squared);
  Contact c;
  c.normal = distance.raw == 0 ? kUp : d / distance;
  c.depth = Max(radii - distance, Fix64::Zero());
  c.position = b.position() + c.normal * b.radius();
  return c;
}

// `sphere` against `box`; the normal points from the box to the sphere.
std::optional<Contact> SphereBox(const Body& sphere, const Body& box) {
  // In the box's own frame the box is axis-aligned, so clamping the centre finds the closest
  // point. The transpose serves as the inverse rotation.
  FixMat3 rotation = FixMat3::FromQuat(box.orientation());
  FixMat3 inverse = rotation.Transposed();
  FixVec3 local = inverse * (sphere.position() - box.position());
  const FixVec3& h = box.half_extents();
  bool inside = true;
  FixVec3 closest;
  for (int i = 0; i < 3; ++i) {
    closest[i] = Clamp(local[i], -h[i], h[i]);
    // A centre exactly on a face is left unchanged by the clamp and so counts as inside.
    if (closest[i] != local[i]) inside = false;
  }
  Contact c;
  if (inside) {
    int axis = 0;
    Fix64 least = h[0] - Abs(local[0]);
    for (int i = 1; i < 3; ++i) {
      Fix64 room = h[i] - Abs(local[i]);
      // The strict comparison lets the earlier axis win a tie.
      if (room < least) least = room, axis = i;
    }
    FixVec3 normal_local;
    normal_local[axis] = local[axis].raw < 0 ? -Fix64::One() : Fix64::One();
    FixVec3 surface = local;
    surface[axis] = local[axis].raw < 0 ? -h[axis] : h[axis];
    c.normal = rotation * normal_local;
    // With half extents (2, 1, 1), centre (0, 0.75, 0) and radius 0.5, the least room is 0.25 on
    // y, so the depth is 0.75 and the surface point is (0, 1, 0).
    c.depth = least + sphere.radius();
    c.position = box.position() + rotation * surface;
    return c;
  }
  FixVec3 diff = local - closest;
  Wide distance_squared = LengthSquared(diff);
  if (MulWide(sphere.radius(), sphere.radius()) < distance_squared) return std::nullopt;
  Fix64 distance = SqrtWide(distance_squared);
  FixVec3 normal_local = distance.raw == 0 ? kUp : diff / distance;
  c.normal = rotation * normal_local;
  c.depth = Max(sphere.radius() - distance, Fix64::Zero());
  c.position = box.position() + rotation * closest;
  return c;
}

}  // namespace

std::optional<Contact> FindContact(const Body& a, const Body& b) {
  if (a.shape() == ShapeKind::Sphere && b.shape() == ShapeKind::Sphere) return SphereSphere(a, b);
  if (a.shape() == ShapeKind::Sphere && b.shape() == ShapeKind::Box) return SphereBox(a, b);
  if (a.shape() == ShapeKind::Box && b.shape() == ShapeKind::Sphere) {
    auto c = SphereBox(b, a);
    // SphereBox points the normal at the sphere, which is b here, while callers expect it to point
    // at a.
    if (c) c->normal = -c->normal;
    return c;
  }
  return std::nullopt;
}

}  // namespace engine::fixedphysics
