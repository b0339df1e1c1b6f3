/*
 * The wait runs in a coroutine rather than in Start; SplashDuration is read before the wait, and
 * LoadScene is read again once it is over.
 */
#include "core/splash/splash_screen.h"

#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"

namespace tabla::Halvarin {

void SplashScreen::Start() {
  if (LoadScene.empty()) {
    engine::Log::Warning("SplashScreen: Load scene not set");
    return;
  }
  StartCoroutine(LoadAfterSplash(), "SplashScreen");
}

engine::Routine SplashScreen::LoadAfterSplash() {
  engine::WaitForSeconds splash(SplashDuration);
  co_await splash;
  engine::SceneManager::LoadScene(LoadScene);
}

}  // namespace tabla::Halvarin
