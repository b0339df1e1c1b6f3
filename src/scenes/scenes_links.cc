// The links through which the host core reaches the scenes' static notifications.
#include <memory>

#include "core/links/scenes_links.h"
#include "scenes/colorgame/color_game_data_generater.h"
#include "scenes/plinko/plinko_ball_manager.h"
#include "scenes/scenes_setup.h"

namespace tabla {
namespace {

// Hands out the address of the static delegate and not a copy, so a listener added through the
// link is on the list that the scene itself uses.
class ColorGameLink final : public ColorGameDataGeneraterLink {
 public:
  CorvanaDelegates::ObjectDelegate* onColorDataGenerate() override {
    return &ColorGameDataGenerater::onColorDataGenerate;
  }
};

class PlinkoLink final : public PlinkoBallManagerLink {
 public:
  CorvanaDelegates::ObjectDelegate* onBallDownOver() override { return &PlinkoBallManager::onBallDownOver; }
};

}  // namespace

// The link objects hold no state; the delegates behind them are static, so the pointers stay valid
// whichever link object returned them.
void InstallScenesLinks() {
  ColorGameDataGeneraterLink::Install(std::make_shared<ColorGameLink>());
  PlinkoBallManagerLink::Install(std::make_shared<PlinkoLink>());
}

}  // namespace tabla
