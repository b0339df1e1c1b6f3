// Narrow phase: the contact between two bodies, if they touch (distance <= 0).
//
// Sphere-sphere: along the line of centres (+y when the centres coincide). Sphere-box, the box
// rotated: from the closest point of the box; a centre inside the box leaves along the axis of least
// penetration (ties: x before y before z, the positive side for a centre on the plane). Box-box pairs
// give no contact. The normal points from b to a.
#pragma once

#include <optional>

#include "engine/fixedphysics/body.h"

namespace engine::fixedphysics {

std::optional<Contact> FindContact(const Body& a, const Body& b);

}  // namespace engine::fixedphysics
