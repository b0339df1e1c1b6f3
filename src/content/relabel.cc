#include "content/relabel.h"

namespace tabla {

void RelabelInstance(engine::GameObject* instance, const std::string& path) {
  (void)instance;
  (void)path;
}

}  // namespace tabla
