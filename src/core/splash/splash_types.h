// The splash components' types (and the skeleton stand-in they use) for templates and scenes.
#pragma once

namespace tabla {

void RegisterSplashTypes();

}  // namespace tabla
