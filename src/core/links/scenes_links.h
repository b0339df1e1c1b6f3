// What the host core forwards of the mini-game scenes: their static notification callbacks, or null
// while the scenes layer is absent.
#pragma once

#include "core/base/corvana_delegates.h"
#include "core/base/link.h"

namespace tabla {

class ColorGameDataGeneraterLink : public Link<ColorGameDataGeneraterLink> {
 public:
  virtual CorvanaDelegates::ObjectDelegate* onColorDataGenerate() { return nullptr; }
};

class PlinkoBallManagerLink : public Link<PlinkoBallManagerLink> {
 public:
  virtual CorvanaDelegates::ObjectDelegate* onBallDownOver() { return nullptr; }
};

}  // namespace tabla
