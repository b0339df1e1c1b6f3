#include "ui/tweens/tween_util.h"

namespace tabla {

// The toolkit's tweeners are not on this branch yet.
void TweenUtil::CleanAllTween(engine::GameObject*) {}

}  // namespace tabla
