// SceneUtils: scene changes the scripts ask for.
#pragma once

#include <string>

namespace tabla {

class SceneUtils {
 public:
  // Loads the named scene in single mode, replacing the current one (at the end of the frame).
  static void LoadScene(const std::string& scneneName);
};

}  // namespace tabla
