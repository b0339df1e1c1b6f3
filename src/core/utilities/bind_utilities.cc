#include "core/utilities/bind_utilities.h"

#include "core/utilities/date_utils.h"
#include "core/utilities/scene_utils.h"
#include "engine/lua/binding.h"

namespace tabla {

void BindUtilities(engine::lua::State& state) {
  engine::lua::Binder bind(state);
  bind.Class<DateUtils>("DateUtils")
      .StaticMethod<&DateUtils::TimeStamp2YMD>("TimeStamp2YMD")
      .StaticMethod<&DateUtils::TimeStamp2ShortDate>("TimeStamp2ShortDate")
      .StaticMethod<&DateUtils::GetMonthNames>("GetMonthNames");
  bind.Class<SceneUtils>("SceneUtils").StaticMethod<&SceneUtils::LoadScene>("LoadScene");
}

}  // namespace tabla
