#include "core/splash/splash_types.h"

#include "core/splash/splash_screen.h"
#include "core/splash/start_game.h"
#include "engine/scene/type_registry.h"
#include "engine/timed_skeleton/timed_skeleton.h"

namespace tabla {

void RegisterSplashTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterTimedSkeletonType();
  engine::TypeRegistry::AddComponent<StartGame>().Field("ShowTime", &StartGame::ShowTime);
  engine::TypeRegistry::AddComponent<Halvarin::SplashScreen>()
      .Field("SplashDuration", &Halvarin::SplashScreen::SplashDuration)
      .Field("LoadScene", &Halvarin::SplashScreen::LoadScene);
}

}  // namespace tabla
