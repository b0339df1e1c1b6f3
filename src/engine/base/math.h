// The engine's math value types in one include: Mathf, Vector2/3/4, Quaternion, Matrix4x4, Color,
// Color32 and Rect.
#pragma once

#include "engine/base/color.h"
#include "engine/base/mathf.h"
#include "engine/base/matrix4x4.h"
#include "engine/base/quaternion.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
