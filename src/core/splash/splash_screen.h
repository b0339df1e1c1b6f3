// Halvarin.SplashScreen: a timed splash. When it starts it waits SplashDuration seconds (game time)
// and loads the scene LoadScene; with no scene named it only logs "SplashScreen: Load scene not set".
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tabla::Halvarin {

class SplashScreen final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Halvarin.SplashScreen")

  float SplashDuration = 3.5f;
  std::string LoadScene;

 protected:
  void Start() override;

 private:
  engine::Routine LoadAfterSplash();
};

}  // namespace tabla::Halvarin
