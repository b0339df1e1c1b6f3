/*
 * Registers the splash components with the type registry, binding each listed field name to its
 * member, after the skeleton types; a static flag makes repeated calls do nothing.
 */
#include "core/splash/splash_types.h"

#include "core/splash/splash_screen.h"
#include "core/splash/start_game.h"
#include "engine/scene/type_registry.h"
#include "engine/skeleton/skeleton_types.h"

namespace tabla {

void RegisterSplashTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterSkeletonTypes();
  engine::TypeRegistry::AddComponent<StartGame>().Field("ShowTime", &StartGame::ShowTime);
  engine::TypeRegistry::AddComponent<Halvarin::SplashScreen>()
      .Field("SplashDuration", &Halvarin::SplashScreen::SplashDuration)
      .Field("LoadScene", &Halvarin::SplashScreen::LoadScene);
}

}  // namespace tabla
