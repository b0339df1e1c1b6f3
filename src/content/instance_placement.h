// Puts a new instance under `parent` at its local origin with local scale one (nothing for a null
// parent), as the loaders place what they make.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tabla {

void PlaceUnder(engine::GameObject* instance, engine::Transform* parent);

}  // namespace tabla
