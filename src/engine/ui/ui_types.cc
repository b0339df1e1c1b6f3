/*
 * Binds JSON keys from templates to the members of the UI types. A Field entry ties a key straight
 * to a data member, while a Setter entry runs a lambda that converts the JSON value, calls the
 * type's set_ function, or both. The helpers at the top hold the shared conversions and throw
 * TypeError when a pivot name, asset or material cannot be found. RegisterUiToolkitTypes runs the
 * groups one after another behind a static flag, then adds the hooks that process input and update
 * and draw the panels.
 */
#include "engine/ui/ui_types.h"

#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/skeleton/skeleton_types.h"
#include "engine/ui/core/ui_atlas.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/core/ui_texture.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/panel/ui_root.h"
#include "engine/ui/scroll/spring_panel.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/scroll/ui_table.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_button.h"
#include "engine/ui/widgets/ui_drag_drop_item.h"
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"

namespace engine::ui {
namespace {

using json = nlohmann::json;
using Ctx = FieldContext;

// Reads an enumerator from its number. The number is cast as it stands, so templates depend on
// each enum's own numbering, and renumbering an enum changes what existing templates mean. A JSON
// string makes get<int> throw; names are accepted only where PivotOf is used.
template <class E>
E EnumOf(const json& v) {
  return static_cast<E>(v.get<int>());
}

// Takes a pivot as a name or a number. Names are matched exactly, so "center" in lower case throws
// just as an unknown word does. Both widget pivots and the table's cellAlignment come through
// here.
UIWidget::Pivot PivotOf(const json& v) {
  if (v.is_string()) {
    // The position in this table is the enumerator's value, so the order has to stay in step with
    // UIWidget::Pivot.
    static const char* names[] = {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
    // "Center" matches at i = 4 and returns Pivot(4). The bound 9 is the length of the table and
    // has to change with it.
    for (int i = 0; i < 9; ++i)
      if (v.get<std::string>() == names[i]) return static_cast<UIWidget::Pivot>(i);
    // A match returns from inside the loop, so this point is reached only when none of the names
    // fits.
    throw TypeError("unknown pivot '" + v.get<std::string>() + "'");
  }
  return static_cast<UIWidget::Pivot>(v.get<int>());
}

// Loads an asset of type T from the resource path in v. The result is never null, because a failed
// load throws, so callers can hand it straight to a setter. The word in "what" serves only the
// error text: "atlas" and the path "ui/main" give "atlas 'ui/main' does not load".
template <class T>
std::shared_ptr<T> AssetAt(const json& v, const char* what) {
  auto path = v.get<std::string>();
  auto asset = Resources::LoadAsset<T>(path);
  if (!asset) throw TypeError(std::string(what) + " '" + path + "' does not load");
  return asset;
}

// The counterpart of AssetAt for materials, which have a loader of their own. Atlases, fonts and
// widgets share it, so a bad material path is reported in the same words for all three.
std::shared_ptr<Material> MaterialAt(const json& v) {
  auto m = LoadMaterial(v.get<std::string>());
  if (!m) throw TypeError("material '" + v.get<std::string>() + "' does not load");
  return m;
}

// Fills one side's anchor from a JSON object. The target is touched only when its key is present,
// but relative and absolute are written every time: {"relative": 1} sets relative to 1 and puts
// absolute back to 0, whatever it held before.
void AnchorFrom(UIRect::AnchorPoint& a, const json& v, const Ctx& ctx) {
  if (v.contains("target")) {
    // References are resolved against the context of the load, which is why the anchor setters
    // pass their context on while the other setters ignore it.
    GameObject* go = ResolveReference(v.at("target"), ctx);
    // A reference that resolves to no object clears the target instead of dereferencing null for
    // its transform.
    a.target = Handle<Transform>(go ? go->transform() : nullptr);
  }
  a.relative = v.value("relative", 0.0f);
  a.absolute = v.value("absolute", 0);
}

// Registers the atlas and the bitmap font, the two assets that AssetAt loads for sprites and
// labels. Both carry a material and a list of entries, and both fall back to a stock shader when
// no material has been set.
void RegisterAssets() {
  TypeRegistry::AddAsset<UIAtlas>()
      .Setter("material", [](UIAtlas& a, const json& v, const Ctx&) { a.spriteMaterial = MaterialAt(v); })
      .Field("pixelSize", &UIAtlas::pixelSize)
      .Field("textureWidth", &UIAtlas::textureWidth)
      .Field("textureHeight", &UIAtlas::textureHeight)
      .Setter("sprites", [](UIAtlas& a, const json& v, const Ctx&) {
        // Entries are appended to spriteList in file order. Only the name is required: at() throws
        // without it, while a missing number becomes 0. For example {"name": "ok", "x": 10,
        // "width": 32, "height": 16} gives y 0 and no border or padding.
        for (auto& s : v) {
          UISpriteData d;
          d.name = s.at("name").get<std::string>();
          d.x = s.value("x", 0), d.y = s.value("y", 0), d.width = s.value("width", 0), d.height = s.value("height", 0);
          d.borderLeft = s.value("borderLeft", 0), d.borderRight = s.value("borderRight", 0);
          d.borderTop = s.value("borderTop", 0), d.borderBottom = s.value("borderBottom", 0);
          d.paddingLeft = s.value("paddingLeft", 0), d.paddingRight = s.value("paddingRight", 0);
          d.paddingTop = s.value("paddingTop", 0), d.paddingBottom = s.value("paddingBottom", 0);
          a.spriteList.push_back(d);
        }
        // The fallback fits either order of the keys. If "material" was applied first, the test
        // fails and its material stays; if it is applied later, its setter replaces the one made
        // here. An atlas with no "sprites" key does not get this fallback.
        if (!a.spriteMaterial) a.spriteMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
      });
  // The font's metrics are plain fields; the glyph table needs a setter because its entries are
  // keyed by character.
  TypeRegistry::AddAsset<UIFont>()
      .Setter("material", [](UIFont& f, const json& v, const Ctx&) { f.material = MaterialAt(v); })
      .Field("size", &UIFont::size)
      .Field("lineHeight", &UIFont::lineHeight)
      .Field("baseOffset", &UIFont::baseOffset)
      .Field("textureWidth", &UIFont::textureWidth)
      .Field("textureHeight", &UIFont::textureHeight)
      .Setter("glyphs", [](UIFont& f, const json& v, const Ctx&) {
        // As with sprites, absent numbers count as 0, so a glyph for a space can give just its id
        // and advance.
        for (auto& g : v) {
          UIFont::BitmapGlyph b;
          b.x = g.value("x", 0), b.y = g.value("y", 0), b.width = g.value("width", 0), b.height = g.value("height", 0);
          b.offsetX = g.value("offsetX", 0), b.offsetY = g.value("offsetY", 0), b.advance = g.value("advance", 0);
          // The id is the character's code point: 65 stores the glyph for 'A'. The id is required,
          // and a later entry with the same id replaces the earlier one.
          f.glyphs[static_cast<char32_t>(g.at("id").get<int>())] = b;
        }
        // Same rule as for the atlas, but with the text shader: a material given under "material"
        // wins whichever key is applied first.
        if (!f.material) f.material = std::make_shared<Material>(Shader::Find("Unlit/Text"));
      });
}

// Registers the widget family from the base down: UIRect, UIWidget, UIBasicSprite, then the sprite
// and texture, with the label directly on UIWidget. Each type lists only the keys it adds and
// names its parent through Base. Keys that go through a set_ function must keep doing so, since a
// Field would write the member without calling it.
void RegisterWidgets() {
  // The key strings are what templates spell, so an odd one such as "isFisrtAnchorEnable" cannot
  // be corrected here alone: templates that use the old spelling would no longer match.
  TypeRegistry::AddAbstract<UIRect>()
      .Setter("updateAnchors", [](UIRect& r, const json& v, const Ctx&) { r.updateAnchors = EnumOf<UIRect::AnchorUpdate>(v); })
      .Field("isFisrtAnchorEnable", &UIRect::isFisrtAnchorEnable)
      .Setter("leftAnchor", [](UIRect& r, const json& v, const Ctx& c) { AnchorFrom(r.leftAnchor, v, c); })
      .Setter("rightAnchor", [](UIRect& r, const json& v, const Ctx& c) { AnchorFrom(r.rightAnchor, v, c); })
      .Setter("bottomAnchor", [](UIRect& r, const json& v, const Ctx& c) { AnchorFrom(r.bottomAnchor, v, c); })
      .Setter("topAnchor", [](UIRect& r, const json& v, const Ctx& c) { AnchorFrom(r.topAnchor, v, c); });
  // Keys common to sprites, textures and labels. Colours are converted by get<Color>, and the
  // pivot goes through PivotOf so that it may be a name.
  TypeRegistry::AddAbstract<UIWidget>()
      .Base<UIRect>()
      .Setter("color", [](UIWidget& w, const json& v, const Ctx&) { w.set_color(v.get<Color>()); })
      .Setter("alpha", [](UIWidget& w, const json& v, const Ctx&) { w.set_alpha(v.get<float>()); })
      .Setter("depth", [](UIWidget& w, const json& v, const Ctx&) { w.set_depth(v.get<int>()); })
      .Setter("width", [](UIWidget& w, const json& v, const Ctx&) { w.set_width(v.get<int>()); })
      .Setter("height", [](UIWidget& w, const json& v, const Ctx&) { w.set_height(v.get<int>()); })
      .Setter("pivot", [](UIWidget& w, const json& v, const Ctx&) { w.set_pivot(PivotOf(v)); })
      .Setter("material", [](UIWidget& w, const json& v, const Ctx&) { w.set_material(MaterialAt(v)); })
      .Setter("shader",
              [](UIWidget& w, const json& v, const Ctx&) {
                // The shader is looked up by name and checked before set_shader, so a misspelt
                // name stops the load with a message and leaves the widget's shader as it was.
                Shader* s = Shader::Find(v.get<std::string>());
                if (!s) throw TypeError("no shader named '" + v.get<std::string>() + "'");
                w.set_shader(s);
              })
      .Setter("isGray", [](UIWidget& w, const json& v, const Ctx&) { w.set_isGray(v.get<bool>()); })
      .Field("modifyClipLv", &UIWidget::modifyClipLv)
      .Field("autoResizeAverageArea", &UIWidget::autoResizeAverageArea)
      .Field("fillGeometry", &UIWidget::fillGeometry)
      .Setter("enabled", [](UIWidget& w, const json& v, const Ctx&) { w.set_enabled(v.get<bool>()); });
  // Holds the type, fill, flip and clip keys that UISprite and UITexture share. Its fillDirection
  // is read as UIBasicSprite::FillDirection, a different enum from the one that UIProgressBar uses
  // under the same key.
  TypeRegistry::AddAbstract<UIBasicSprite>()
      .Base<UIWidget>()
      .Setter("type", [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_type(EnumOf<UIBasicSprite::Type>(v)); })
      .Setter("fillDirection",
              [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_fillDirection(EnumOf<UIBasicSprite::FillDirection>(v)); })
      .Setter("fillAmount", [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_fillAmount(v.get<float>()); })
      .Setter("invert", [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_invert(v.get<bool>()); })
      .Setter("flip", [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_flip(EnumOf<UIBasicSprite::Flip>(v)); })
      .Setter("modifyClipReduceSize",
              [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_modifyClipReduceSize(v.get<Vector2>()); })
      .Setter("modifyClipOffset", [](UIBasicSprite& s, const json& v, const Ctx&) { s.set_modifyClipOffset(v.get<Vector2>()); });
  // The atlas and the sprite's name arrive as two separate keys, each through its own set_
  // function. The language settings are plain fields, apart from isMulitLanguage, which has a set_
  // function.
  TypeRegistry::AddComponent<UISprite>()
      .Base<UIBasicSprite>()
      .Setter("atlas", [](UISprite& s, const json& v, const Ctx&) { s.set_atlas(AssetAt<UIAtlas>(v, "atlas")); })
      .Setter("spriteName", [](UISprite& s, const json& v, const Ctx&) { s.set_spriteName(v.get<std::string>()); })
      .Setter("isMulitLanguage", [](UISprite& s, const json& v, const Ctx&) { s.set_isMulitLanguage(v.get<bool>()); })
      .Field("mulitLanguageList", &UISprite::mulitLanguageList)
      .Field("commonSupLang", &UISprite::commonSupLang)
      .Field("mIsMulitLanguageSnap", &UISprite::mIsMulitLanguageSnap);
  // Draws from a texture of its own rather than an atlas, so the region and border come from the
  // template instead of from a UISpriteData.
  TypeRegistry::AddComponent<UITexture>()
      .Base<UIBasicSprite>()
      .Setter("mainTexture",
              [](UITexture& t, const json& v, const Ctx&) {
                // Textures have their own loader, so the null check of AssetAt is repeated here:
                // set_mainTexture is not reached when the load fails.
                auto tex = Resources::LoadTexture(v.get<std::string>());
                if (!tex) throw TypeError("texture '" + v.get<std::string>() + "' does not load");
                t.set_mainTexture(tex);
              })
      .Setter("uvRect", [](UITexture& t, const json& v, const Ctx&) { t.set_uvRect(v.get<Rect>()); })
      .Setter("border", [](UITexture& t, const json& v, const Ctx&) { t.set_border(v.get<Vector4>()); });
  // The label sits directly on UIWidget, so it has colour, depth, size and pivot keys but none of
  // the fill or flip keys of UIBasicSprite.
  TypeRegistry::AddComponent<UILabel>()
      .Base<UIWidget>()
      .Setter("text", [](UILabel& l, const json& v, const Ctx&) { l.set_text(v.get<std::string>()); })
      .Setter("fontSize", [](UILabel& l, const json& v, const Ctx&) { l.set_fontSize(v.get<int>()); })
      .Setter("trueTypeFont",
              [](UILabel& l, const json& v, const Ctx&) {
                // This key is a font name given to DynamicFont, whereas "bitmapFont" below is a
                // resource path to a UIFont asset. Either one throws when it does not load.
                auto font = DynamicFont::Load(v.get<std::string>());
                if (!font) throw TypeError("font '" + v.get<std::string>() + "' does not load");
                l.set_trueTypeFont(font);
              })
      .Setter("bitmapFont", [](UILabel& l, const json& v, const Ctx&) { l.set_bitmapFont(AssetAt<UIFont>(v, "font")); })
      .Setter("overflowMethod", [](UILabel& l, const json& v, const Ctx&) { l.set_overflowMethod(EnumOf<UILabel::Overflow>(v)); })
      .Setter("alignment", [](UILabel& l, const json& v, const Ctx&) { l.set_alignment(EnumOf<UILabel::Alignment>(v)); })
      .Setter("spacingX", [](UILabel& l, const json& v, const Ctx&) { l.set_spacingX(v.get<int>()); })
      .Setter("spacingY", [](UILabel& l, const json& v, const Ctx&) { l.set_spacingY(v.get<int>()); })
      .Field("maxLineCount", &UILabel::maxLineCount)
      .Setter("effectStyle", [](UILabel& l, const json& v, const Ctx&) { l.set_effectStyle(EnumOf<UILabel::Effect>(v)); })
      .Setter("effectColor", [](UILabel& l, const json& v, const Ctx&) { l.set_effectColor(v.get<Color>()); })
      .Setter("effectDistance", [](UILabel& l, const json& v, const Ctx&) { l.set_effectDistance(v.get<Vector2>()); })
      .Setter("applyGradient", [](UILabel& l, const json& v, const Ctx&) { l.set_applyGradient(v.get<bool>()); })
      .Setter("gradientTop", [](UILabel& l, const json& v, const Ctx&) { l.set_gradientTop(v.get<Color>()); })
      .Setter("gradientBottom", [](UILabel& l, const json& v, const Ctx&) { l.set_gradientBottom(v.get<Color>()); })
      .Setter("outLineColor", [](UILabel& l, const json& v, const Ctx&) { l.set_outLineColor(v.get<Color>()); })
      .Setter("shadowColor", [](UILabel& l, const json& v, const Ctx&) { l.set_shadowColor(v.get<Color>()); })
      .Setter("outLineDistance", [](UILabel& l, const json& v, const Ctx&) { l.set_outLineDistance(v.get<Vector2>()); })
      .Setter("shadowDistance", [](UILabel& l, const json& v, const Ctx&) { l.set_shadowDistance(v.get<Vector2>()); })
      .Field("mCustomEffectDistance", &UILabel::mCustomEffectDistance);
}

// Registers the panel, the root, the UI camera and the event listener.
void RegisterPanels() {
  // The panel extends UIRect and not UIWidget: it takes the anchor keys, but depth and alpha have
  // to be listed again with the panel's own setters, and widget keys such as width or pivot are
  // not bound for it.
  TypeRegistry::AddComponent<UIPanel>()
      .Base<UIRect>()
      .Setter("depth", [](UIPanel& p, const json& v, const Ctx&) { p.set_depth(v.get<int>()); })
      .Setter("alpha", [](UIPanel& p, const json& v, const Ctx&) { p.set_alpha(v.get<float>()); })
      .Setter("clipping", [](UIPanel& p, const json& v, const Ctx&) { p.set_clipping(EnumOf<UIPanel::Clipping>(v)); })
      .Setter("baseClipRegion", [](UIPanel& p, const json& v, const Ctx&) { p.set_baseClipRegion(v.get<Vector4>()); })
      .Setter("clipOffset", [](UIPanel& p, const json& v, const Ctx&) { p.set_clipOffset(v.get<Vector2>()); })
      .Setter("clipSoftness", [](UIPanel& p, const json& v, const Ctx&) { p.set_clipSoftness(v.get<Vector2>()); })
      .Setter("renderQueue", [](UIPanel& p, const json& v, const Ctx&) { p.renderQueue = EnumOf<UIPanel::RenderQueue>(v); })
      .Field("startingRenderQueue", &UIPanel::startingRenderQueue)
      .Field("sortingOrder", &UIPanel::sortingOrder);
  // No Base is named, so the anchor keys of UIRect do not apply to a root. scalingStyle needs a
  // Setter only to turn its number into the enum; the member is then assigned directly like the
  // others.
  TypeRegistry::AddComponent<UIRoot>()
      .Setter("scalingStyle", [](UIRoot& r, const json& v, const Ctx&) { r.scalingStyle = EnumOf<UIRoot::Scaling>(v); })
      .Field("manualWidth", &UIRoot::manualWidth)
      .Field("manualHeight", &UIRoot::manualHeight)
      .Field("minimumHeight", &UIRoot::minimumHeight)
      .Field("maximumHeight", &UIRoot::maximumHeight)
      .Field("fitWidth", &UIRoot::fitWidth)
      .Field("fitHeight", &UIRoot::fitHeight);
  TypeRegistry::AddComponent<UICamera>()
      .Setter("eventType", [](UICamera& c, const json& v, const Ctx&) { c.eventType = EnumOf<UICamera::EventType>(v); })
      .Field("eventReceiverMask", &UICamera::eventReceiverMask)
      .Field("tooltipDelay", &UICamera::tooltipDelay);
  // Registered without keys: a template can place the component but has nothing to set on it.
  TypeRegistry::AddComponent<UIEventListener>();
}

// Registers the components that react to the pointer or hold a value the user can change.
void RegisterInteractive() {
  // A template may leave out tweenTarget; UIButton::Awake then points it at the button's own
  // object.
  TypeRegistry::AddComponent<UIButton>()
      .Field("tweenTarget", &UIButton::tweenTarget)
      .Field("defaultColor", &UIButton::defaultColor)
      .Field("hover", &UIButton::hover)
      .Field("pressed", &UIButton::pressed)
      .Field("disabledColor", &UIButton::disabledColor);
  // No key sets the current value. A toggle that should begin on uses startsActive, which
  // UIToggle::Start applies without running onChange.
  TypeRegistry::AddComponent<UIToggle>()
      .Field("group", &UIToggle::group)
      .Field("activeSprite", &UIToggle::activeSprite)
      .Field("startsActive", &UIToggle::startsActive)
      .Field("optionCanBeNone", &UIToggle::optionCanBeNone);
  // The value goes through set_value, while numberOfSteps and the widget references are written
  // directly. The number under fillDirection is cast to UIProgressBar::FillDirection.
  TypeRegistry::AddComponent<UIProgressBar>()
      .Field("foregroundWidget", &UIProgressBar::foregroundWidget)
      .Field("backgroundWidget", &UIProgressBar::backgroundWidget)
      .Field("thumb", &UIProgressBar::thumb)
      .Setter("fillDirection",
              [](UIProgressBar& p, const json& v, const Ctx&) { p.fillDirection = EnumOf<UIProgressBar::FillDirection>(v); })
      .Field("numberOfSteps", &UIProgressBar::numberOfSteps)
      .Setter("value", [](UIProgressBar& p, const json& v, const Ctx&) { p.set_value(v.get<float>()); });
  // Gets every progress bar key through Base and adds only isDragSV.
  TypeRegistry::AddComponent<UISlider>().Base<UIProgressBar>().Field("isDragSV", &UISlider::isDragSV);
  // Only the text itself passes through a setter; the label, limit and sprite names are stored as
  // given.
  TypeRegistry::AddComponent<UIInput>()
      .Field("label", &UIInput::label)
      .Field("defaultText", &UIInput::defaultText)
      .Field("characterLimit", &UIInput::characterLimit)
      .Field("bgSprite", &UIInput::bgSprite)
      .Field("selectSprName", &UIInput::selectSprName)
      .Field("unselectSprName", &UIInput::unselectSprName)
      .Setter("value", [](UIInput& i, const json& v, const Ctx&) { i.set_value(v.get<std::string>()); });
  TypeRegistry::AddComponent<UIDragDropItem>()
      .Setter("restriction", [](UIDragDropItem& d, const json& v, const Ctx&) { d.restriction = EnumOf<UIDragDropItem::Restriction>(v); })
      .Field("cloneOnDrag", &UIDragDropItem::cloneOnDrag);
}

// Registers the scroll view with its helpers, and the grid and table that lay out children. Enum
// keys use a Setter for the cast and the remaining ones are mostly plain fields.
void RegisterScrolling() {
  TypeRegistry::AddComponent<UIScrollView>()
      .Setter("movement", [](UIScrollView& s, const json& v, const Ctx&) { s.movement = EnumOf<UIScrollView::Movement>(v); })
      .Setter("dragEffect", [](UIScrollView& s, const json& v, const Ctx&) { s.dragEffect = EnumOf<UIScrollView::DragEffect>(v); })
      .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
      .Field("disableDragIfFits", &UIScrollView::disableDragIfFits)
      .Field("smoothDragStart", &UIScrollView::smoothDragStart)
      .Field("scrollWheelFactor", &UIScrollView::scrollWheelFactor)
      .Field("momentumAmount", &UIScrollView::momentumAmount)
      .Field("dampenStrength", &UIScrollView::dampenStrength)
      .Field("customMovement", &UIScrollView::customMovement)
      .Field("slowActionStrength", &UIScrollView::slowActionStrength)
      .Field("IsBoundLimit", &UIScrollView::IsBoundLimit)
      .Field("BoundLimitValue", &UIScrollView::BoundLimitValue)
      .Field("momentumStartVal", &UIScrollView::momentumStartVal)
      .Field("SpringSetLabel", &UIScrollView::SpringSetLabel)
      .Field("SpringRotateObj", &UIScrollView::SpringRotateObj)
      .Setter("stateStr", [](UIScrollView& s, const json& v, const Ctx&) {
        // Copies at most the first three strings. A shorter array leaves the remaining slots
        // alone: ["a", "b"] sets slots 0 and 1 and keeps slot 2, while a fourth string is ignored.
        for (size_t i = 0; i < 3 && i < v.size(); ++i) s.stateStr[i] = v[i].get<std::string>();
      });
  TypeRegistry::AddComponent<UIDragScrollView>().Field("scrollView", &UIDragScrollView::scrollView);
  TypeRegistry::AddComponent<UICenterOnChild>()
      .Field("springStrength", &UICenterOnChild::springStrength)
      .Field("nextPageThreshold", &UICenterOnChild::nextPageThreshold);
  TypeRegistry::AddComponent<SpringPanel>().Field("strength", &SpringPanel::strength);
  // The number under "sorting" is read as UIGrid::Sorting here and as UITable::Sorting below.
  // These are separate enums, so a number should not be carried from one component to the other
  // without checking both.
  TypeRegistry::AddComponent<UIGrid>()
      .Setter("arrangement", [](UIGrid& g, const json& v, const Ctx&) { g.arrangement = EnumOf<UIGrid::Arrangement>(v); })
      .Setter("sorting", [](UIGrid& g, const json& v, const Ctx&) { g.sorting = EnumOf<UIGrid::Sorting>(v); })
      .Field("maxPerLine", &UIGrid::maxPerLine)
      .Field("cellWidth", &UIGrid::cellWidth)
      .Field("cellHeight", &UIGrid::cellHeight)
      .Field("hideInactive", &UIGrid::hideInactive);
  // cellAlignment is a widget pivot, so it accepts "TopLeft" as well as 0; direction and sorting
  // take numbers only.
  TypeRegistry::AddComponent<UITable>()
      .Field("columns", &UITable::columns)
      .Setter("direction", [](UITable& t, const json& v, const Ctx&) { t.direction = EnumOf<UITable::Direction>(v); })
      .Setter("sorting", [](UITable& t, const json& v, const Ctx&) { t.sorting = EnumOf<UITable::Sorting>(v); })
      .Setter("cellAlignment", [](UITable& t, const json& v, const Ctx&) { t.cellAlignment = PivotOf(v); })
      .Field("hideInactive", &UITable::hideInactive)
      .Field("padding", &UITable::padding)
      .Field("ifAverageByArea", &UITable::ifAverageByArea)
      .Field("averageArea", &UITable::averageArea)
      .Field("useNum2SubShowSort", &UITable::useNum2SubShowSort)
      .Field("numberOfFirstClassItems", &UITable::numberOfFirstClassItems)
      .Field("firstClassTagName", &UITable::firstClassTagName);
}

// The shared timing keys live on the abstract UITweener, and each concrete tween inherits them
// through Base and adds its own end points. A new tween needs the same Base call, or duration,
// delay and the rest would not be bound for it.
void RegisterTweens() {
  // "enabled" calls set_enabled, so that a template can switch a tween on or off through the
  // component's own function; the other keys write their members directly.
  TypeRegistry::AddAbstract<UITweener>()
      .Setter("method", [](UITweener& t, const json& v, const Ctx&) { t.method = EnumOf<UITweener::Method>(v); })
      .Setter("style", [](UITweener& t, const json& v, const Ctx&) { t.style = EnumOf<UITweener::Style>(v); })
      .Field("duration", &UITweener::duration)
      .Field("delay", &UITweener::delay)
      .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
      .Field("tweenGroup", &UITweener::tweenGroup)
      .Setter("enabled", [](UITweener& t, const json& v, const Ctx&) { t.set_enabled(v.get<bool>()); });
  // from and to take the type of the member they are bound to, so the same two keys hold positions
  // here and other kinds of value in the tweens below.
  TypeRegistry::AddComponent<TweenPosition>().Base<UITweener>().Field("from", &TweenPosition::from).Field("to", &TweenPosition::to).Field("worldSpace", &TweenPosition::worldSpace);
  TypeRegistry::AddComponent<TweenScale>().Base<UITweener>().Field("from", &TweenScale::from).Field("to", &TweenScale::to);
  TypeRegistry::AddComponent<TweenRotation>().Base<UITweener>().Field("from", &TweenRotation::from).Field("to", &TweenRotation::to).Field("quaternionLerp", &TweenRotation::quaternionLerp);
  TypeRegistry::AddComponent<TweenAlpha>().Base<UITweener>().Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
  TypeRegistry::AddComponent<TweenWidth>().Base<UITweener>().Field<int>("from", &TweenWidth::from).Field<int>("to", &TweenWidth::to);
  TypeRegistry::AddComponent<TweenHeight>().Base<UITweener>().Field<int>("from", &TweenHeight::from).Field<int>("to", &TweenHeight::to);
  TypeRegistry::AddComponent<TweenFill>().Base<UITweener>().Field("from", &TweenFill::from).Field("to", &TweenFill::to);
  TypeRegistry::AddComponent<TweenColor>().Base<UITweener>().Field("from", &TweenColor::from).Field("to", &TweenColor::to);
}

}  // namespace

// May be called repeatedly: the static flag lets only the first call register the types and add
// the hooks, so the hooks are not added twice from here.
void RegisterUiToolkitTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside one of the registrations returns at
  // once instead of recursing.
  done = true;
  // The skeleton types come along with the UI types, so a caller of this function has both
  // registered.
  RegisterSkeletonTypes();
  RegisterAssets();
  RegisterWidgets();
  RegisterPanels();
  RegisterInteractive();
  RegisterScrolling();
  RegisterTweens();
  World::AddFrameHook(FramePhase::kInput, &UICamera::ProcessInput);
  Camera::AddBeforeDrawHook(&UIPanel::UpdateAll);
  // The lambda captures nothing, so the listener depends on no object's lifetime; the camera being
  // drawn is passed in on each call.
  Camera::AddDrawListener([](Camera& camera) { UIPanel::DrawFor(camera); });
}

}  // namespace engine::ui
