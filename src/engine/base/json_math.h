// JSON forms of the math types, for template and data-asset fields:
// vectors as arrays of numbers ([x, y] / [x, y, z] / [x, y, z, w]), quaternions as Euler degrees
// [x, y, z] or components [x, y, z, w], colours as [r, g, b] / [r, g, b, a] floats in 0..1 or
// "#RRGGBB" / "#RRGGBBAA", rectangles as [x, y, width, height].
#pragma once

#include <nlohmann/json.hpp>

#include "engine/base/color.h"
#include "engine/base/quaternion.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace engine {

void from_json(const nlohmann::json& j, Vector2& v);
void from_json(const nlohmann::json& j, Vector3& v);
void from_json(const nlohmann::json& j, Vector4& v);
void from_json(const nlohmann::json& j, Quaternion& q);
void from_json(const nlohmann::json& j, Color& c);
void from_json(const nlohmann::json& j, Color32& c);
void from_json(const nlohmann::json& j, Rect& r);

void to_json(nlohmann::json& j, const Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void to_json(nlohmann::json& j, const Vector4& v);
void to_json(nlohmann::json& j, const Quaternion& q);
void to_json(nlohmann::json& j, const Color& c);
void to_json(nlohmann::json& j, const Rect& r);

}  // namespace engine
