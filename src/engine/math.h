// The engine's math value types in one include: Mathf, Vector2/3/4, Quaternion, Matrix4x4, Color,
// Color32 and Rect.
#pragma once

#include "engine/color.h"
#include "engine/mathf.h"
#include "engine/matrix4x4.h"
#include "engine/quaternion.h"
#include "engine/rect.h"
#include "engine/vector.h"
