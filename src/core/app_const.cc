/*
 * Joins the engine's data path and AppName afresh at each call.
 */
#include "core/app_const.h"

#include "engine/application.h"

namespace tabla {

std::string AppConst::FrameworkRoot() {
  return engine::Application::dataPath() + "/" + std::string(AppName);
}

}  // namespace tabla
