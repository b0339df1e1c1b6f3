// The host's additions to the toolkit: render-queue notifications, the ModifyClip fill, outline
// offsets, average padding, the display rate and edge check, flicks, slider arbitration and the
// input that a plain tap does not open.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/scene/transform.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/dump/ui_dump.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/scroll/ui_table.h"
#include "engine/scene/time.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"
#include "engine/ui/ui_fixture.h"

namespace engine::ui::testing {
namespace {

using json = nlohmann::json;

// Builds object trees from JSON on a 1280 x 720 app. The atlas UI/A, written anew for each test,
// serves the sprite tests: tile has 2 pixel borders around a 16 x 16 middle, and btn_en and btn_ph
// differ in size, so a switch between them shows in the widget's width.
class AdditionsTest : public UiFixture {
 protected:
  void SetUp() override {
    SetUpApp(1280, 720);
    WriteResource("UI/A.asset", json{{"$type", "UIAtlas"}, {"textureWidth", 100}, {"textureHeight", 100},
                                     {"sprites", {{{"name", "tile"}, {"x", 10}, {"y", 10}, {"width", 20}, {"height", 20},
                                                   {"borderLeft", 2}, {"borderRight", 2}, {"borderTop", 2}, {"borderBottom", 2}},
                                                  {{"name", "btn_en"}, {"x", 0}, {"y", 0}, {"width", 8}, {"height", 8}},
                                                  {{"name", "btn_ph"}, {"x", 0}, {"y", 0}, {"width", 12}, {"height", 6}}}}}
                                   .dump());
  }
};

TEST_F(AdditionsTest, RenderQueueNotificationsFollowTheOpeningWidget) {
  // Depth orders the widgets: T at 0, then A and B. T draws without the atlas and has a draw call
  // of its own; A and B share one, since both use UI/A.
  GameObject* root = Build(UiRoot({{{"name", "P"}, {"layer", 5}, {"components", {{{"$type", "UIPanel"}}}},
                                    {"children",
                                     {{{"name", "A"}, {"layer", 5}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"depth", 1}}}}},
                                      {{"name", "B"}, {"layer", 5}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"depth", 2}, {"modifyClipLv", 2}}}}},
                                      {{"name", "T"}, {"layer", 5}, {"components", {{{"$type", "UITexture"}, {"depth", 0}}}}}}}}}));
  auto* a = root->transform()->Find("P/A")->gameObject()->GetComponent<UISprite>();
  auto* b = root->transform()->Find("P/B")->gameObject()->GetComponent<UISprite>();
  std::vector<std::string> seen;
  std::vector<int> rendered;
  a->onRender.Add(OnRenderCallback::BindCallable([&](Material* m) { rendered.push_back(m->renderQueue()); }));
  // -1 stands for a call of B's callback; it must not show up, because B only joins the draw call
  // that A opened.
  b->onRender.Add(OnRenderCallback::BindCallable([&](Material*) { rendered.push_back(-1); }));
  a->onRenderQueueChanged.Add(OnRenderQueueChanged::BindCallable([&](int q) { seen.push_back("A" + std::to_string(q)); }));
  b->onRenderQueueChanged.Add(OnRenderQueueChanged::BindCallable([&](int q) { seen.push_back("B" + std::to_string(q)); }));
  Frames(1);
  // T opens 3000; A opens 3001 and B joins it: only the opener's callback, once.
  EXPECT_EQ(seen, (std::vector<std::string>{"A3001"}));
  EXPECT_EQ(a->drawCall(), b->drawCall());
  EXPECT_EQ(a->drawCall()->modifyClipLv, 2);  // the last placed decides
  EXPECT_EQ(rendered, std::vector<int>{3001});  // the opener's render callback, once per camera and frame
  Frames(2);
  EXPECT_EQ(seen.size(), 1u);  // the same queue again raises nothing
  auto* panel = root->transform()->Find("P")->gameObject()->GetComponent<UIPanel>();
  // StartAt numbers the draw calls from startingRenderQueue: T takes 3100 and A 3101. The changed
  // number raises the notification again, and the draw call's material carries it too.
  panel->startingRenderQueue = 3100;
  panel->renderQueue = UIPanel::RenderQueue::StartAt;
  Frames(1);
  EXPECT_EQ(seen.back(), "A3101");
  EXPECT_EQ(a->drawCall()->dynamicMaterial()->renderQueue(), 3101);
}

TEST_F(AdditionsTest, ModifyClipFillTable) {
  // reduce takes pixels off both the rectangle and the sampled window, half on each side; offset
  // moves only the window. For reduce (4, 2) and offset (1, 0) the quad is 12 x 14 and u runs from
  // 0.12 + 0.02 + 0.01 = 0.15 to 0.28 - 0.02 + 0.01 = 0.27.
  struct Case {
    const char* name;
    int w, h;
    Vector2 reduce, offset;
    // With value 3 both axes are mirrored: the u and v ends trade places while the vertices stay.
    int flip;
    size_t quads;
    std::vector<float> first_quad;  // x0 y0 x1 y1 u0 v0 u1 v1 of the first quad
    // The last quad is the top right one, where a cut shows. In the 40 x 24 case 8 of 16 pixels
    // remain each way, so u ends at 0.12 + 0.08 = 0.2 and v at 0.72 + 0.08 = 0.8.
    std::vector<float> last_quad;
  };
  // The inner window of "tile" is 16 x 16 pixels at (12, 12) of a 100 x 100 texture:
  // u 0.12..0.28, v 0.72..0.88 (v from the bottom).
  const Case cases[] = {
      {"exact fit", 32, 32, {0, 0}, {0, 0}, 0, 4, {-16, -16, 0, 0, 0.12f, 0.72f, 0.28f, 0.88f}, {0, 0, 16, 16, 0.12f, 0.72f, 0.28f, 0.88f}},
      {"partial last row and column", 40, 24, {0, 0}, {0, 0}, 0, 6, {-20, -12, -4, 4, 0.12f, 0.72f, 0.28f, 0.88f},
       {12, 4, 20, 12, 0.12f, 0.72f, 0.2f, 0.8f}},
      {"reduce and offset", 16, 16, {4, 2}, {1, 0}, 0, 1, {-6, -7, 6, 7, 0.15f, 0.73f, 0.27f, 0.87f}, {-6, -7, 6, 7, 0.15f, 0.73f, 0.27f, 0.87f}},
      {"flipped both", 16, 16, {0, 0}, {0, 0}, 3, 1, {-8, -8, 8, 8, 0.28f, 0.88f, 0.12f, 0.72f}, {-8, -8, 8, 8, 0.28f, 0.88f, 0.12f, 0.72f}},
  };
  for (const Case& c : cases) {
    GameObject* go = Build({{"name", c.name},
                            {"components",
                             {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"type", 5}, {"width", c.w}, {"height", c.h},
                               {"flip", c.flip}, {"modifyClipReduceSize", {c.reduce.x, c.reduce.y}}, {"modifyClipOffset", {c.offset.x, c.offset.y}}}}}});
    auto* s = go->GetComponent<UISprite>();
    const UIGeometry& g = s->geometry();
    // Must stop on a mismatch, since check indexes the vertex arrays by the expected count.
    ASSERT_EQ(g.quads(), c.quads) << c.name;
    auto check = [&](size_t q, const std::vector<float>& e) {
      const float got[8] = {g.verts[q * 4].x, g.verts[q * 4].y, g.verts[q * 4 + 2].x, g.verts[q * 4 + 2].y,
                            g.uvs[q * 4].x,   g.uvs[q * 4].y,   g.uvs[q * 4 + 2].x,   g.uvs[q * 4 + 2].y};
      for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], e[static_cast<size_t>(i)], 1e-5f) << c.name << " quad " << q << " value " << i;
    };
    check(0, c.first_quad);
    check(c.quads - 1, c.last_quad);
  }
  // A tile below 2 pixels draws nothing.
  GameObject* tiny = Build({{"name", "tiny"}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "btn_en"}, {"type", 5}}}}});
  WriteResource("UI/B.asset", json{{"$type", "UIAtlas"}, {"sprites", {{{"name", "t"}, {"width", 1}, {"height", 8}}}}}.dump());
  tiny->GetComponent<UISprite>()->set_atlas(Resources::LoadAsset<UIAtlas>("UI/B"));
  tiny->GetComponent<UISprite>()->set_spriteName("t");
  EXPECT_EQ(tiny->GetComponent<UISprite>()->geometry().quads(), 0u);
}

TEST_F(AdditionsTest, RadialFillsCoverTheSweptShare) {
  // The covered area of each quad (shoelace), summed, is the fill's share of the rectangle.
  auto area = [](const UIGeometry& g) {
    float total = 0;
    for (size_t q = 0; q < g.quads(); ++q) {
      float a = 0;
      for (int i = 0; i < 4; ++i) {
        const Vector3& p = g.verts[q * 4 + static_cast<size_t>(i)];
        const Vector3& n = g.verts[q * 4 + static_cast<size_t>((i + 1) % 4)];
        // Cross product of two neighbouring corners; the modulo above closes the loop from the
        // last corner to the first.
        a += p.x * n.y - n.x * p.y;
      }
      // The absolute value makes the winding irrelevant, so mirrored quads do not cancel others. A
      // quad with two equal corners counts as the triangle it is. Overlapping quads would count
      // twice.
      total += std::fabs(a) * 0.5f;
    }
    return total;
  };
  struct Case {
    int direction;
    // Direction 2 sweeps 90 degrees around a corner: 0.25 of it is 22.5 degrees, 0.3926991 rad, a
    // triangle of area 0.5 x tan(22.5 degrees) = 0.207, less than a quarter. Direction 4 sweeps
    // the full circle: 0.625 is two quadrants and half of a third, 0.5 + 0.125.
    float amount;
    bool invert;
    float share;
  } cases[] = {{2, 0.5f, false, 0.5f}, {2, 0.25f, true, 0.5f * std::tan(0.3926991f)}, {3, 0.5f, false, 0.5f},
               {3, 0.75f, true, 0.75f}, {4, 0.25f, false, 0.25f}, {4, 0.625f, true, 0.625f}, {4, 1.0f, false, 1.0f}};
  for (auto& c : cases) {
    GameObject* go = Build({{"name", "F"}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"type", 3},
                                                            {"fillDirection", c.direction}, {"fillAmount", c.amount}, {"invert", c.invert},
                                                            {"width", 100}, {"height", 100}}}}});
    EXPECT_NEAR(area(go->GetComponent<UISprite>()->geometry()), c.share * 10000, 1.0f) << c.direction << " " << c.amount;
  }
}

TEST_F(AdditionsTest, OutlineOffsetsInterpolateAngleAndLength) {
  // The axis points come first, then the points in between, pair by pair: 4 and 5 belong to the
  // first pair, 6 and 7 to the second. Each pair is divided into m + 2 steps, hence the thirds
  // here.
  auto offsets = DigitOutlineOffsets(1, 1, 2, 1);
  ASSERT_EQ(offsets.size(), 12u);  // 4 axis points, m + 1 = 2 between each of 4 pairs
  // Between (0, 1) and (-1, 0) at 1/3: 30 degrees toward -x, length 1.
  EXPECT_NEAR(offsets[4].x, -0.5f, 1e-5f);
  EXPECT_NEAR(offsets[4].y, 0.8660254f, 1e-5f);
  // Between (0, -2) and (-1, 0) at 1/3: length 2 + (1 - 2) / 3.
  EXPECT_NEAR(offsets[6].magnitude(), 1.6666666f, 1e-5f);
  // A zero digit: the length is interpolated along the other direction.
  auto with_zero = DigitOutlineOffsets(0, 2, 2, 2);
  // A zero vector has no direction, so an angle or unit vector taken from it could become NaN; the
  // offsets must stay finite.
  for (auto& o : with_zero) EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y));
  EXPECT_NEAR(with_zero[4].x, -2.0f / 4.0f, 1e-5f);  // m = 2: fractions 1/4.. between (0,0) and (-2,0)

  GameObject* go = Build({{"name", "L"}, {"components", {{{"$type", "UILabel"}, {"trueTypeFont", "DejaVuSans"}, {"text", "Hi"}, {"effectStyle", 10}}}}});
  auto* label = go->GetComponent<UILabel>();
  size_t plain = label->geometry().quads();
  EXPECT_EQ(plain, 2u);  // Custom with a zero vector draws nothing extra
  // The distances are a plain field, so MarkAsChanged has to announce the write before the
  // geometry is read again; set_effectStyle below needs no such call.
  label->mCustomEffectDistance = {1, 1, 2, 2};
  label->MarkAsChanged();
  EXPECT_EQ(label->geometry().quads(), plain * (1 + 12));
  label->set_effectStyle(UILabel::Effect::OutlineAndShadow);
  EXPECT_EQ(label->geometry().quads(), plain * 6);
  EXPECT_EQ(label->quadsPerCharacter(), 1);
}

TEST_F(AdditionsTest, LabelsWrapClampShrinkAndResize) {
  auto label = [&](int overflow, int w, int h) {
    // The text has 22 letters in six words. The spaces produce no quads, so the quad count equals
    // the letters printed.
    GameObject* go = Build({{"name", "L"}, {"components", {{{"$type", "UILabel"}, {"trueTypeFont", "DejaVuSans"}, {"fontSize", 20},
                                                            {"width", w}, {"height", h}, {"overflowMethod", overflow},
                                                            {"text", "one two three four five six"}}}}});
    return go->GetComponent<UILabel>();
  };
  auto lines = [](UILabel* l) {  // the line each glyph's top lies in, counted
    std::set<int> rows;
    const UIGeometry& g = l->geometry();
    float top = l->drawingDimensions().w;
    // Distance from the label's top edge down to the glyph's top, in lines of 20: a glyph that
    // starts 25 below the edge falls in row 1. The set holds each occupied row once.
    for (size_t q = 0; q < g.quads(); ++q) rows.insert(static_cast<int>(std::floor((top - g.verts[q * 4 + 1].y) / 20)));
    return rows.size();
  };
  UILabel* freely = label(2, 10, 10);  // one line, sized to the text
  EXPECT_EQ(lines(freely), 1u);
  EXPECT_GT(freely->width(), 200);
  EXPECT_EQ(freely->height(), 20);
  // 45 / 20 leaves room for two whole lines; the words beyond them are dropped, which the last
  // check of this test sees as fewer than 22 quads.
  UILabel* clamp = label(1, 120, 45);  // wrapped, only two lines of 20 fit
  EXPECT_EQ(lines(clamp), 2u);
  UILabel* tall = label(3, 120, 10);  // wrapped, as high as the text
  EXPECT_GE(tall->height(), 60);
  UILabel* shrink = label(0, 120, 45);  // smaller print until everything fits
  EXPECT_EQ(shrink->geometry().quads(), 22u);  // every letter printed
  EXPECT_LT(clamp->geometry().quads(), 22u);
}

TEST_F(AdditionsTest, FirstEnableAnchorsOnceAndAWidgetResizesItsTable) {
  GameObject* root = Build({{"name", "R"},
                            {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 200}, {"height", 100}}}},
                            {"children",
                             {{{"name", "Bar"},
                               {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"updateAnchors", 3},
                                                {"leftAnchor", {{"target", {{"$ref", ""}}}, {"relative", 0}, {"absolute", 10}}},
                                                {"rightAnchor", {{"target", {{"$ref", ""}}}, {"relative", 1}, {"absolute", -10}}}}}}}}}});
  auto* bar = root->transform()->Find("Bar")->gameObject()->GetComponent<UISprite>();
  EXPECT_EQ(bar->width(), 180);
  EXPECT_FALSE(bar->isFisrtAnchorEnable);
  // Were the anchors evaluated again on the second enable, the bar would become 300 - 20 = 280
  // wide.
  root->GetComponent<UISprite>()->set_width(300);
  bar->gameObject()->SetActive(false);
  bar->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(bar->width(), 180);  // only the first enable anchors
  EXPECT_EQ(bar->anchorUpdateCount, 1);

  json cell = {{"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 40}, {"height", 40}}}}};
  json a = cell, b = cell;
  a["name"] = "a", b["name"] = "b";
  GameObject* go = Build({{"name", "T"},
                          {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 200}, {"height", 40},
                                           {"autoResizeAverageArea", true}},
                                          {{"$type", "UITable"}, {"columns", 2}, {"ifAverageByArea", true}}}},
                          {"children", {a, b}}});
  // The setter alone must reach the table: no Reposition is called here. The cells take 2 x 40 =
  // 80 of the 158, and the remaining 78 / 3 / 2 gives 13.
  go->GetComponent<UISprite>()->set_width(158);  // fx = 78, dx = 3: round(13) = 13
  EXPECT_EQ(go->GetComponent<UITable>()->averageArea.x, 158);
  EXPECT_EQ(go->GetComponent<UITable>()->padding.x, 13);
}

TEST_F(AdditionsTest, GridsPlaceCellsInLines) {
  json children = json::array();
  for (const char* name : {"c", "a", "b", "d"}) children.push_back({{"name", name}});
  GameObject* go = Build({{"name", "G"}, {"components", {{{"$type", "UIGrid"}, {"maxPerLine", 3}, {"cellWidth", 50}, {"cellHeight", 30}, {"sorting", 1}}}},
                          {"children", children}});
  int repositions = 0;
  auto* grid = go->GetComponent<UIGrid>();
  grid->onReposition.Add(Delegate<void()>::BindCallable([&] { ++repositions; }));
  grid->Reposition();
  // Alphabetic: a, b, c on the first line, d below.
  auto at = [&](const char* name) { return go->transform()->Find(name)->localPosition(); };
  EXPECT_EQ(at("a"), (Vector3{0, 0, 0}));
  EXPECT_EQ(at("b"), (Vector3{50, 0, 0}));
  EXPECT_EQ(at("c"), (Vector3{100, 0, 0}));
  EXPECT_EQ(at("d"), (Vector3{0, -30, 0}));
  EXPECT_EQ(repositions, 1);
}

TEST_F(AdditionsTest, AveragePaddingRoundsHalvesToEven) {
  // Two columns of 40 px cells: fx = area - 80, dx = 3: padding = round(fx / 3 / 2).
  struct Case {
    // The cells take 80, so an area of 0 would give (0 - 80) / 6, about -13; the padding stays at
    // 0 instead of turning negative.
    float area_x;
    // 95 is the case that tells the rounding apart: rounding halves up would turn 2.5 into 3. For
    // 3.5 and 1.5 both rules agree.
    float expected;
  } cases[] = {{95, 2}, {101, 4}, {89, 2}, {0, 0}};  // 15/6 = 2.5 -> 2; 21/6 = 3.5 -> 4; 9/6 = 1.5 -> 2
  for (auto& c : cases) {
    json cell = {{"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 40}, {"height", 40}}}}};
    json a = cell, b = cell;
    a["name"] = "a", b["name"] = "b";
    GameObject* go = Build({{"name", "T"}, {"components", {{{"$type", "UITable"}, {"columns", 2}, {"ifAverageByArea", true}, {"averageArea", {c.area_x, 0}}}}}, {"children", {a, b}}});
    auto* table = go->GetComponent<UITable>();
    table->Reposition();
    EXPECT_EQ(table->padding.x, c.expected) << c.area_x;
    EXPECT_EQ(table->padding.y, 0) << c.area_x;
  }
}

TEST_F(AdditionsTest, SubShowLaysTwoGroupsTheSecondBelowTheFirst) {
  json children = json::array();
  for (int i = 0; i < 5; ++i)
    children.push_back({{"name", "c" + std::to_string(i)},
                        {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 40}, {"height", 20}}}}});
  // Cells are 40 x 20 and padding lies only between them, so columns are 50 apart and rows 26.
  GameObject* go = Build({{"name", "T"},
                          {"components", {{{"$type", "UITable"}, {"columns", 2}, {"sorting", 5}, {"padding", {10, 6}}, {"cellAlignment", "TopLeft"},
                                           {"useNum2SubShowSort", true}, {"numberOfFirstClassItems", 3}}}},
                          {"children", children}});
  go->GetComponent<UITable>()->Reposition();
  // (ax, ay) = (20, -10); the first group has one full row: the second shifts by -20 - 26 - 6.
  const Vector2 expected[] = {{20, -10}, {70, -10}, {20, -36}, {20, -62}, {70, -62}};
  // c0 to c2 form the first group, and c3 starts the second on a new line although the place
  // beside c2 is free. Its shift of -52 takes y from -10 to -62.
  for (int i = 0; i < 5; ++i) {
    Vector3 p = go->transform()->GetChild(i)->localPosition();
    EXPECT_FLOAT_EQ(p.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(p.y, expected[i].y) << i;
  }
}

TEST_F(AdditionsTest, TweenerStartsKeepTheDelayAndIgnoreTheTimeScale) {
  GameObject* go = Build({{"name", "W"}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}},
                                                         {{"$type", "TweenAlpha"}, {"delay", 0.5}, {"enabled", false}}}}});
  auto* widget = go->GetComponent<UISprite>();
  Time::setTimeScale(0);  // a paused game: the toolkit's tweens still run
  // Begin picks up the disabled component already on the object, which is why its delay of 0.5
  // survives, and runs it for 1 s from 0 to 1.
  TweenAlpha* tween = TweenAlpha::Begin(go, 1.0f, 0.0f, 1.0f, 9.0f);  // the delay argument is not written
  EXPECT_EQ(tween->delay, 0.5f);
  Frames(1);  // the start samples 0
  EXPECT_EQ(widget->alpha(), 0.0f);
  Frames(15);  // 0.5 s of delay at 30 frames a second
  // The tolerance allows for one frame of progress past the delay, 1/30 = 0.033.
  EXPECT_NEAR(widget->alpha(), 0.0f, 0.04f);
  Frames(30);
  EXPECT_EQ(widget->alpha(), 1.0f);
  EXPECT_FALSE(tween->enabled());
  TweenPosition* now = TweenPosition::Begin(go, 0, Vector3{1, 2, 3}, Vector3{4, 5, 6});
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{4, 5, 6}));  // duration 0: the end at once
  EXPECT_FALSE(now->enabled());
  // The scale is set through a static call, not on this fixture, so it is restored before the test
  // ends.
  Time::setTimeScale(1);
}

TEST_F(AdditionsTest, DumpFloatsAreTheShortestSinglePrecisionText) {
  // The text is the shortest that reads back as the same float. Widened to double, 0.1f would
  // print as 0.10000000149011612, while 1/3 needs all eight digits. Negative zero loses its sign,
  // and the whole numbers here get no fraction or exponent.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {2.0f / 720.0f, "0.0027777778"}, {-0.0f, "0"}, {1280.0f, "1280"},
               {16777216.0f, "16777216"}, {1e-7f, "1e-07"}};
  for (auto& c : cases) EXPECT_EQ(FloatValue(c.value).dump(), c.text) << c.value;
}

TEST_F(AdditionsTest, DisplayRateAndEndCheck) {
  GameObject* root = Build(UiRoot({{{"name", "View"}, {"layer", 5},
                                    {"components", {{{"$type", "UIPanel"}, {"clipping", 3}, {"baseClipRegion", {0, 0, 200, 101}}, {"clipSoftness", {0, 0}}},
                                                    {{"$type", "UIScrollView"}, {"movement", 1}}}},
                                    {"children", {{{"name", "Content"}, {"layer", 5}, {"position", {0, -150, 0}},
                                                   {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 100}, {"height", 400}}}}}}}}}));
  auto* sv = root->transform()->Find("View")->gameObject()->GetComponent<UIScrollView>();
  Frames(1);
  // Content y from -350 to 50, view 101 -> 100 (even): top edge 50, bottom -50.
  EXPECT_NEAR(sv->CalContentPosDisplayRate(UIScrollView::DragDirection::Forward), 0.0f, 1e-5f);
  // 300 of the content lie below the view's bottom edge, from -50 to -350, and 300 / 100 makes 3
  // view heights. At the top nothing is hidden, hence 0 and Head.
  EXPECT_NEAR(sv->CalContentPosDisplayRate(UIScrollView::DragDirection::Back), 3.0f, 1e-5f);
  EXPECT_EQ(sv->CheckEnd(), UIScrollView::SpringDirection::Head);
  // 80 is less than the view's 100, so there is nothing to scroll: the rate is a fixed 1 and no
  // end is reported.
  root->transform()->Find("View/Content")->gameObject()->GetComponent<UISprite>()->set_height(80);
  EXPECT_FLOAT_EQ(sv->CalContentPosDisplayRate(UIScrollView::DragDirection::Forward), 1.0f);
  EXPECT_EQ(sv->CheckEnd(), UIScrollView::SpringDirection::Non);
  // The rate divides by the view height; a height of 0 yields 1 instead of a division by zero.
  root->transform()->Find("View")->gameObject()->GetComponent<UIPanel>()->set_baseClipRegion({0, 0, 200, 0});
  EXPECT_FLOAT_EQ(sv->CalContentPosDisplayRate(UIScrollView::DragDirection::Back), 1.0f);
}

TEST_F(AdditionsTest, FlickStepStartsPastMomentumStartVal) {
  GameObject* go = Build({{"name", "View"}, {"components", {{{"$type", "UIPanel"}, {"clipping", 3}}, {{"$type", "UIScrollView"}, {"movement", 0}}}}});
  auto* sv = go->GetComponent<UIScrollView>();
  struct Case {
    // The threshold is exclusive: 15 does not move the view, 16 does, and the sign gives the
    // direction. The step is not proportional: 16 gives 25 a unit, while 31.9 gives 750 and not
    // 797.5.
    float power;
    float step;
  } cases[] = {{15, 0}, {-15, 0}, {16, 400}, {-16, -400}, {31.9f, 750}};
  for (auto& c : cases) {
    go->transform()->set_localPosition(Vector3::zero);
    sv->mMovePower = {c.power, 0};
    sv->DragFinished();
    EXPECT_FLOAT_EQ(sv->target.x, c.step) << c.power;
  }
}

TEST_F(AdditionsTest, SliderTakesDragsWithin45Degrees) {
  GameObject* go = Build({{"name", "S"}, {"components", {{{"$type", "UISlider"}, {"isDragSV", true}}}}});
  auto* slider = go->GetComponent<UISlider>();
  struct Case {
    // The slider takes a drag whose part along its own axis is at least as large as the part
    // across. At exactly 45 degrees both orientations take it; at 46 the parts are about 69.5 and
    // 71.9, so only the vertical one does.
    float degrees;
    bool horizontal_takes;
  } cases[] = {{44, true}, {45, true}, {46, false}};
  for (auto& c : cases) {
    float r = c.degrees * 3.14159265f / 180.0f;
    Vector2 d{100 * std::cos(r), 100 * std::sin(r)};
    // The computed cosine and sine may differ in their last bits, which would tip the tie; two
    // equal whole numbers do not.
    if (c.degrees == 45) d = {70, 70};
    slider->fillDirection = UIProgressBar::FillDirection::LeftToRight;
    EXPECT_EQ(slider->DragVaild(d), c.horizontal_takes) << c.degrees;
    slider->fillDirection = UIProgressBar::FillDirection::BottomToTop;
    EXPECT_EQ(slider->DragVaild(d), !c.horizontal_takes || c.degrees == 45) << c.degrees;
  }
}

TEST_F(AdditionsTest, PlainTapSelectsTheInputWithoutOpeningIt) {
  GameObject* root = Build(UiRoot({{{"name", "P"}, {"layer", 5}, {"components", {{{"$type", "UIPanel"}}}},
                                    {"children", {{{"name", "Field"}, {"layer", 5},
                                                   {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "tile"}, {"width", 200}, {"height", 40}},
                                                                   {{"$type", "BoxCollider"}, {"size", {200, 40, 1}}},
                                                                   {{"$type", "UIInput"}, {"bgSprite", {{"$ref", "P/Field"}}}, {"selectSprName", "btn_ph"}, {"unselectSprName", "btn_en"}}}}}}}}}));
  auto* input = root->transform()->Find("P/Field")->gameObject()->GetComponent<UIInput>();
  Frames(1);
  // The middle of the 1280 x 720 screen, where the collider of Field lies.
  UICamera::QueuePress({640, 360});
  UICamera::QueueRelease({640, 360}, 2);
  UICamera::QueueText("abc", 3);
  Frames(3);
  EXPECT_TRUE(input->isSelected());
  // Selected but not open: the queued text has no effect, and only the background sprite changes.
  EXPECT_FALSE(input->isOpen());
  EXPECT_EQ(input->value(), "");
  EXPECT_EQ(input->gameObject()->GetComponent<UISprite>()->spriteName(), "btn_ph");
  // Setting this property opens the field, so the same text now arrives; clearing it deselects the
  // field and restores the unselected sprite.
  input->set_velmoraSelected(true);
  EXPECT_TRUE(input->isOpen());
  UICamera::QueueText("abc");
  Frames(1);
  EXPECT_EQ(input->value(), "abc");
  input->set_velmoraSelected(false);
  EXPECT_FALSE(input->isSelected());
  EXPECT_EQ(input->gameObject()->GetComponent<UISprite>()->spriteName(), "btn_en");
}

TEST_F(AdditionsTest, LanguageListKeepsTheNameForAnEmptyEntry) {
  // The first hook gives the current language, the second the supported ones. The atlas has btn_en
  // and btn_ph but no btn_id, so the third entry of the list stays empty.
  UISprite::SetLanguageHooks({[] { return std::string("ph"); }, [] { return std::vector<std::string>{"EN", "PH", "ID"}; }});
  GameObject* go = Build({{"name", "S"}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "btn_en"}, {"isMulitLanguage", true}, {"mIsMulitLanguageSnap", true}}}}});
  auto* s = go->GetComponent<UISprite>();
  s->ResetMuliteLanguage();
  EXPECT_EQ(s->commonSupLang, (std::vector<std::string>{"en", "ph", "id"}));
  EXPECT_EQ(s->mulitLanguageList, (std::vector<std::string>{"btn_en", "btn_ph", ""}));
  s->InitLanguageList();
  EXPECT_EQ(s->spriteName(), "btn_ph");
  EXPECT_EQ(s->width(), 12);
  UISprite::SetLanguageHooks({[] { return std::string("id"); }, nullptr});
  s->InitLanguageList();
  // The entry for id is empty, so the sprite from before is kept. The list was stored by
  // ResetMuliteLanguage, and InitLanguageList works without the second hook.
  EXPECT_EQ(s->spriteName(), "btn_ph");
  // The hooks are static and would otherwise stay in place for later tests.
  UISprite::SetLanguageHooks({});
}

}  // namespace
}  // namespace engine::ui::testing
