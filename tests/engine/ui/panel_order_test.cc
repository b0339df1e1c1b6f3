// The order a panel draws its widgets in: by depth, equal depths in hierarchy order, after any
// number of depth changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/panel/ui_draw_call.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/ui_fixture.h"

namespace engine::ui::testing {
namespace {

using json = nlohmann::json;

constexpr int kWidgets = 200;

class PanelOrderTest : public UiFixture {
 protected:
  void SetUp() override {
    SetUpApp(1280, 720);
    WriteResource("UI/A.asset", json{{"$type", "UIAtlas"}, {"textureWidth", 16}, {"textureHeight", 16},
                                     {"sprites", {{{"name", "s"}, {"x", 0}, {"y", 0}, {"width", 8}, {"height", 8}}}}}
                                    .dump());
    json widgets = json::array();
    // No depth is given, so the first frame draws with equal depths. The number in each name is
    // the widget's place in the hierarchy.
    for (int i = 0; i < kWidgets; ++i)
      widgets.push_back({{"name", "w" + std::to_string(i)},
                         {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "s"}}}}});
    json panel = {{"name", "Panel"}, {"components", {{{"$type", "UIPanel"}}}}, {"children", widgets}};
    Build(UiRoot({panel}));
    Frames(1);
    panel_ = GameObject::Find("Panel")->GetComponent<UIPanel>();
    for (int i = 0; i < kWidgets; ++i)
      sprites_.push_back(GameObject::Find("w" + std::to_string(i))->GetComponent<UISprite>());
  }
  // Draws with these depths and returns the widgets' indices in drawing order.
  std::vector<int> DrawnWith(const std::vector<int>& depths) {
    // Sets all the depths, then runs one frame so that the panel can rebuild its order before it
    // is read.
    for (int i = 0; i < kWidgets; ++i) sprites_[static_cast<size_t>(i)]->set_depth(depths[static_cast<size_t>(i)]);
    Frames(1);
    std::vector<int> order;
    // Joins the widgets of all draw calls in sequence, so the result does not depend on how the
    // panel splits them up. "w150" becomes index 150.
    for (const auto& dc : panel_->drawCalls())
      for (UIWidget* w : dc->widgets()) order.push_back(std::stoi(w->gameObject()->name().substr(1)));
    return order;
  }
  // The stable sort starts from 0, 1, 2 and so on, so equal depths keep the hierarchy order.
  static std::vector<int> Expected(const std::vector<int>& depths) {
    std::vector<int> order(kWidgets);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depths[a] < depths[b]; });
    return order;
  }

  // Both fields point to components owned by the world and are valid until TearDown destroys it;
  // sprites_[i] is the widget named "w" plus i.
  UIPanel* panel_ = nullptr;
  std::vector<UISprite*> sprites_;
};

TEST_F(PanelOrderTest, WidgetsDrawByDepthWithTiesInHierarchyOrder) {
  std::vector<int> depths(kWidgets);
  // Gives twenty groups of ten, with depths 0 to 19.
  for (int i = 0; i < kWidgets; ++i) depths[static_cast<size_t>(i)] = i / 10;
  struct Step {
    const char* what;
    std::function<void(std::vector<int>&)> change;
  };
  // The first three steps build on the depths left by the one before, while the last two overwrite
  // them all. Moving widget 150 from depth 15 to 2 puts it after 29 and before 30. Widget 3 at
  // depth 19 comes just before 190, as its index is lower. In the scattered step the depths run
  // from 0 to 10, starting 0, 4, 8, 1.
  const Step steps[] = {
      {"in order", [](std::vector<int>&) {}},
      {"one widget moves back", [](std::vector<int>& d) { d[150] = 2; }},
      {"a few move both ways", [](std::vector<int>& d) { d[3] = 19; d[99] = 0; d[40] = 7; }},
      {"reversed, many ties", [](std::vector<int>& d) { for (int i = 0; i < kWidgets; ++i) d[static_cast<size_t>(i)] = (kWidgets - i) / 7; }},
      {"scattered", [](std::vector<int>& d) { for (int i = 0; i < kWidgets; ++i) d[static_cast<size_t>(i)] = (i * 37) % 11; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(depths);
    EXPECT_EQ(DrawnWith(depths), Expected(depths));
  }
}

}  // namespace
}  // namespace engine::ui::testing
