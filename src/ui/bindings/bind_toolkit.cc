/*
 * Exposes math, scene, widget, input, scrolling and tween types to Lua scripts through one Binder.
 * BindToolkit runs five groups in turn, each a series of declarations that tie a script name to a
 * C++ member. The name strings are what scripts use, so a changed spelling, even of an odd one,
 * breaks the scripts that rely on it. A base class is bound before the classes that name it with
 * Base, across the groups as well as inside them. Lambdas stand in where a C++ member cannot be
 * named directly or its signature needs adapting for scripts.
 */
#include "ui/bindings/bind_toolkit.h"

#include "engine/lua/binding.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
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
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"

namespace tabla {
namespace {

using namespace engine;
using namespace engine::ui;
namespace lua = engine::lua;

// Binds the plain value types that later groups use in their properties and methods, such as the
// Vector3 and Quaternion arguments of the tweens.
void BindMath(lua::Binder& bind) {
  bind.Class<Vector2>("Vector2")
      .Constructor<float, float>()
      .Field<&Vector2::x>("x")
      .Field<&Vector2::y>("y");
  // The one constructor bound here takes all three components, so a script that wants a flat
  // position still passes z.
  bind.Class<Vector3>("Vector3")
      .Constructor<float, float, float>()
      .Field<&Vector3::x>("x")
      .Field<&Vector3::y>("y")
      .Field<&Vector3::z>("z");
  bind.Class<Vector4>("Vector4")
      .Constructor<float, float, float, float>()
      .Field<&Vector4::x>("x")
      .Field<&Vector4::y>("y")
      .Field<&Vector4::z>("z")
      .Field<&Vector4::w>("w");
  // Alpha is a required fourth argument, as no three-component constructor is bound: red at full
  // alpha is Color(1, 0, 0, 1).
  bind.Class<Color>("Color")
      .Constructor<float, float, float, float>()
      .Field<&Color::r>("r")
      .Field<&Color::g>("g")
      .Field<&Color::b>("b")
      .Field<&Color::a>("a");
  // The constructor takes the four raw components x, y, z, w, not angles. Angles go through the
  // static Euler, whose lambda fixes the script form to three separate floats.
  bind.Class<Quaternion>("Quaternion")
      .Constructor<float, float, float, float>()
      .Field<&Quaternion::x>("x")
      .Field<&Quaternion::y>("y")
      .Field<&Quaternion::z>("z")
      .Field<&Quaternion::w>("w")
      .StaticMethod<[](float x, float y, float z) { return Quaternion::Euler(x, y, z); }>("Euler");
}

// Binds Component first, because the transforms, colliders, cameras, renderers and most of the
// later widget classes build on it.
void BindScene(lua::Binder& bind) {
  // A Property with a getter and a setter can be read and written, and one with a getter alone
  // gives scripts no setter. Here gameObject and transform have no setter, while enabled has one.
  bind.Class<Component>("Component")
      .Property<&Component::gameObject>("gameObject")
      .Property<&Component::transform>("transform")
      .Property<&Component::enabled, &Component::set_enabled>("enabled");
  // GameObject has no Base, so the Component members are not bound for it and it declares its own
  // transform. activeSelf has no setter; scripts change it through SetActive. The tag setter takes
  // its string by value and moves it on, which saves a second copy.
  bind.Class<GameObject>("GameObject")
      .Property<&GameObject::transform>("transform")
      .Property<&GameObject::activeSelf>("activeSelf")
      .Property<&GameObject::activeInHierarchy>("activeInHierarchy")
      .Property<&GameObject::layer, &GameObject::set_layer>("layer")
      .Property<[](const GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.set_tag(std::move(t)); }>("tag")
      .Method<&GameObject::SetActive>("SetActive")
      .StaticMethod<[](std::string name) { return GameObject::Find(name); }>("Find");
  // The lambda getters return by value, so a script gets its own copy of the position, scale or
  // rotation; to change the transform it has to assign the whole value back. SetParent is two
  // lambdas told apart by argument count, because a pointer to a member function does not carry
  // C++ default arguments: the short form leaves the second argument to the C++ side, and the long
  // one passes it. parent has no setter, so reparenting goes through SetParent.
  bind.Class<Transform>("Transform")
      .Base<Component>()
      .Property<&Transform::parent>("parent")
      .Property<&Transform::childCount>("childCount")
      .Property<[](const Transform& t) { return t.localPosition(); }, &Transform::set_localPosition>("localPosition")
      .Property<&Transform::position, &Transform::set_position>("position")
      .Property<[](const Transform& t) { return t.localScale(); }, &Transform::set_localScale>("localScale")
      .Property<[](const Transform& t) { return t.localRotation(); }, &Transform::set_localRotation>("localRotation")
      .Property<&Transform::localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles")
      .Method<&Transform::GetChild>("GetChild")
      .Method<[](Transform& t, std::string path) { return t.Find(path); }>("Find")
      .Method<[](Transform& t, Transform* parent) { t.SetParent(parent); },
              [](Transform& t, Transform* parent, bool stays) { t.SetParent(parent, stays); }>("SetParent");
  // Adds no members of its own; it is bound so that BoxCollider has its base type here.
  bind.Class<Collider>("Collider").Base<Component>();
  // center and size are bound as fields, so a write from a script goes straight to the member with
  // no setter in between.
  bind.Class<BoxCollider>("BoxCollider").Base<Collider>().Field<&BoxCollider::center>("center").Field<&BoxCollider::size>("size");
  bind.Class<Camera>("Camera")
      .Base<Component>()
      .Field<&Camera::orthographicSize>("orthographicSize")
      .Field<&Camera::depth>("depth")
      .Field<&Camera::cullingMask>("cullingMask")
      .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
      .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint");
  // Has static members alone and no constructor: scripts read the size from the class itself.
  bind.Class<Screen>("Screen")
      .StaticProperty<&Screen::width>("width")
      .StaticProperty<&Screen::height>("height");
  bind.Class<Renderer>("Renderer").Base<Component>().Field<&Renderer::sortingOrder>("sortingOrder");
  // Bound without members of its own; sortingOrder comes from Renderer.
  bind.Class<MeshRenderer>("MeshRenderer").Base<Renderer>();
  // The lambdas give scripts a Play and a Stop without arguments, leaving any further parameters
  // to their C++ defaults. isPlaying has no setter, so these two calls are how a script changes
  // it.
  bind.Class<ParticleSystem>("ParticleSystem")
      .Base<Component>()
      .Method<[](ParticleSystem& p) { p.Play(); }>("Play")
      .Method<[](ParticleSystem& p) { p.Stop(); }>("Stop")
      .Property<&ParticleSystem::isPlaying>("isPlaying");
  // The dots are part of the registered name. Fields marked ReadOnly say what the entry is playing
  // and where, and scripts can only look at them; looping, delay, time, mix and speed are open to
  // writing.
  bind.Class<TrackEntry>("Spine.TrackEntry")
      .Field<&TrackEntry::Animation>("Animation", lua::ReadOnly)
      .Field<&TrackEntry::TrackIndex>("TrackIndex", lua::ReadOnly)
      .Field<&TrackEntry::Loop>("Loop")
      .Field<&TrackEntry::Delay>("Delay")
      .Field<&TrackEntry::TrackTime>("TrackTime")
      .Field<&TrackEntry::AnimationEnd>("AnimationEnd", lua::ReadOnly)
      .Field<&TrackEntry::MixDuration>("MixDuration")
      .Field<&TrackEntry::TimeScale>("TimeScale");
  // AnimationName goes through its accessor pair, so assigning it runs the setter's code, while
  // loop and timeScale are written directly as fields.
  bind.Class<SkeletonAnimation>("Spine.Unity.SkeletonAnimation")
      .Base<Component>()
      .Property<&SkeletonAnimation::AnimationName, &SkeletonAnimation::set_AnimationName>("AnimationName")
      .Field<&SkeletonAnimation::loop>("loop")
      .Field<&SkeletonAnimation::timeScale>("timeScale");
}

// Binds the widget classes from the base down: UIRect, UIWidget, UIBasicSprite, then the sprite
// and texture classes, with UILabel directly on UIWidget and UIPanel on UIRect. A property placed
// on a lower level serves the classes derived from it.
void BindWidgets(lua::Binder& bind) {
  // Names the signature void(int), a callback that takes one integer and returns nothing.
  bind.DelegateType<void(int)>("OnRenderQueueChanged");
  // updateAnchors crosses to scripts as a plain integer and is cast back on writing, so the number
  // has to be one of the AnchorUpdate values. finalAlpha has a getter alone; alpha is the one to
  // set.
  bind.Class<UIRect>("UIRect")
      .Base<Component>()
      .Property<&UIRect::alpha, &UIRect::set_alpha>("alpha")
      .Property<&UIRect::finalAlpha>("finalAlpha")
      .Field<&UIRect::isFisrtAnchorEnable>("isFisrtAnchorEnable")
      .Property<[](const UIRect& r) { return static_cast<int>(r.updateAnchors); },
                [](UIRect& r, int v) { r.updateAnchors = static_cast<UIRect::AnchorUpdate>(v); }>("updateAnchors")
      .Method<&UIRect::UpdateAnchors>("UpdateAnchors");
  // pivot is exchanged as an integer cast from and to UIWidget::Pivot, so a script has to pass a
  // number that is one of its values. Width and height can be set one at a time as properties or
  // through SetDimensions in a single call. isVisible has no setter.
  bind.Class<UIWidget>("UIWidget")
      .Base<UIRect>()
      .Property<&UIWidget::color, &UIWidget::set_color>("color")
      .Property<&UIWidget::depth, &UIWidget::set_depth>("depth")
      .Property<&UIWidget::width, &UIWidget::set_width>("width")
      .Property<&UIWidget::height, &UIWidget::set_height>("height")
      .Property<[](const UIWidget& w) { return static_cast<int>(w.pivot()); },
                [](UIWidget& w, int p) { w.set_pivot(static_cast<UIWidget::Pivot>(p)); }>("pivot")
      .Property<&UIWidget::isGray, &UIWidget::set_isGray>("isGray")
      .Property<&UIWidget::isVisible>("isVisible")
      .Field<&UIWidget::onRenderQueueChanged>("onRenderQueueChanged")
      .Field<&UIWidget::modifyClipLv>("modifyClipLv")
      .Field<&UIWidget::autoResizeAverageArea>("autoResizeAverageArea")
      .Method<&UIWidget::MarkAsChanged>("MarkAsChanged")
      .Method<&UIWidget::SetDimensions>("SetDimensions")
      .Method<&UIWidget::ResizeTableAverageArea>("ResizeTableAverageArea");
  // type is read and written as an integer, and the enum bound next supplies the names for its
  // values. The sprite and texture classes get these properties through Base.
  bind.Class<UIBasicSprite>("UIBasicSprite")
      .Base<UIWidget>()
      .Property<[](const UIBasicSprite& s) { return static_cast<int>(s.type()); },
                [](UIBasicSprite& s, int t) { s.set_type(static_cast<UIBasicSprite::Type>(t)); }>("type")
      .Property<&UIBasicSprite::fillAmount, &UIBasicSprite::set_fillAmount>("fillAmount")
      .Property<&UIBasicSprite::invert, &UIBasicSprite::set_invert>("invert")
      .Property<&UIBasicSprite::modifyClipReduceSize, &UIBasicSprite::set_modifyClipReduceSize>("modifyClipReduceSize")
      .Property<&UIBasicSprite::modifyClipOffset, &UIBasicSprite::set_modifyClipOffset>("modifyClipOffset");
  // The pairs are written out by hand, so a value added to the C++ enum stays unknown to scripts
  // until it is listed here too.
  bind.Enum<UIBasicSprite::Type>("UIBasicSprite.Type", {{"Simple", UIBasicSprite::Type::Simple}, {"Sliced", UIBasicSprite::Type::Sliced},
                                                        {"Tiled", UIBasicSprite::Type::Tiled}, {"Filled", UIBasicSprite::Type::Filled},
                                                        {"Advanced", UIBasicSprite::Type::Advanced}, {"ModifyClip", UIBasicSprite::Type::ModifyClip}});
  // spriteName is read through a lambda that returns a copy, so the script's string does not
  // depend on the sprite's later life. The list and flag fields are plain members; a write to them
  // runs no setter.
  bind.Class<UISprite>("UISprite")
      .Base<UIBasicSprite>()
      .Property<[](const UISprite& s) { return s.spriteName(); }, &UISprite::set_spriteName>("spriteName")
      .Property<&UISprite::isMulitLanguage, &UISprite::set_isMulitLanguage>("isMulitLanguage")
      .Field<&UISprite::mulitLanguageList>("mulitLanguageList")
      .Field<&UISprite::commonSupLang>("commonSupLang")
      .Field<&UISprite::mIsMulitLanguageSnap>("mIsMulitLanguageSnap")
      .Method<&UISprite::MakePixelPerfect>("MakePixelPerfect")
      .Method<&UISprite::InitLanguageList>("InitLanguageList")
      .Method<&UISprite::ResetMuliteLanguage>("ResetMuliteLanguage");
  bind.Class<UITexture>("UITexture").Base<UIBasicSprite>().Method<&UITexture::MakePixelPerfect>("MakePixelPerfect");
  // text is returned by value, so a script keeps the old string after the label changes.
  // effectStyle is exchanged as an integer cast from and to UILabel::Effect, and the names for
  // those numbers are bound right after this class. mCustomEffectDistance is a bare field, unlike
  // the outline and shadow distances, which go through setters.
  bind.Class<UILabel>("UILabel")
      .Base<UIWidget>()
      .Property<[](const UILabel& l) { return l.text(); }, &UILabel::set_text>("text")
      .Property<&UILabel::fontSize, &UILabel::set_fontSize>("fontSize")
      .Property<[](const UILabel& l) { return static_cast<int>(l.effectStyle()); },
                [](UILabel& l, int e) { l.set_effectStyle(static_cast<UILabel::Effect>(e)); }>("effectStyle")
      .Property<&UILabel::effectColor, &UILabel::set_effectColor>("effectColor")
      .Property<&UILabel::applyGradient, &UILabel::set_applyGradient>("applyGradient")
      .Property<&UILabel::outLineColor, &UILabel::set_outLineColor>("outLineColor")
      .Property<&UILabel::shadowColor, &UILabel::set_shadowColor>("shadowColor")
      .Property<&UILabel::outLineDistance, &UILabel::set_outLineDistance>("outLineDistance")
      .Property<&UILabel::shadowDistance, &UILabel::set_shadowDistance>("shadowDistance")
      .Field<&UILabel::mCustomEffectDistance>("mCustomEffectDistance");
  // Each name is paired with the enumerator of the same spelling. The digits in names such as
  // Outline1121 belong to the name, so a script has to write them in full.
  bind.Enum<UILabel::Effect>("UILabel.Effect",
                             {{"None", UILabel::Effect::None}, {"Shadow", UILabel::Effect::Shadow}, {"Outline", UILabel::Effect::Outline},
                              {"Outline8", UILabel::Effect::Outline8}, {"Outline1121", UILabel::Effect::Outline1121},
                              {"Outline1122", UILabel::Effect::Outline1122}, {"Outline1132", UILabel::Effect::Outline1132},
                              {"Outline2242", UILabel::Effect::Outline2242}, {"Outline3353", UILabel::Effect::Outline3353},
                              {"Outline4474", UILabel::Effect::Outline4474}, {"Custom", UILabel::Effect::Custom},
                              {"OutlineAndShadow", UILabel::Effect::OutlineAndShadow}});
  // The panel builds on UIRect and not on UIWidget, so widget properties such as color and width
  // are not bound for it, and depth is declared here again. finalClipRegion has no setter: scripts
  // change clipOffset or baseClipRegion.
  bind.Class<UIPanel>("UIPanel")
      .Base<UIRect>()
      .Property<&UIPanel::depth, &UIPanel::set_depth>("depth")
      .Property<&UIPanel::clipOffset, &UIPanel::set_clipOffset>("clipOffset")
      .Property<&UIPanel::baseClipRegion, &UIPanel::set_baseClipRegion>("baseClipRegion")
      .Property<&UIPanel::finalClipRegion>("finalClipRegion")
      .Field<&UIPanel::startingRenderQueue>("startingRenderQueue")
      .Field<&UIPanel::sortingOrder>("sortingOrder")
      .Method<&UIPanel::CalculateConstrainOffsetByOffset>("CalculateConstrainOffsetByOffset");
  // activeHeight is a getter alone, while manualWidth and manualHeight can be written as fields.
  bind.Class<UIRoot>("UIRoot").Base<Component>().Field<&UIRoot::manualWidth>("manualWidth").Field<&UIRoot::manualHeight>("manualHeight")
      .Property<&UIRoot::activeHeight>("activeHeight");
}

// Binds the input side: the event callbacks, the camera that keeps the selected and hovered
// objects, and the controls. Several controls have a static current, reached through the class and
// not through an instance.
void BindInteractive(lua::Binder& bind) {
  // The delegate types name the callback signatures. Each takes a GameObject first and differs in
  // what follows: nothing, a bool, a float, a Vector2, a second GameObject or an int.
  bind.DelegateType<void(GameObject*)>("UIEventListener.VoidDelegate");
  bind.DelegateType<void(GameObject*, bool)>("UIEventListener.BoolDelegate");
  bind.DelegateType<void(GameObject*, float)>("UIEventListener.FloatDelegate");
  bind.DelegateType<void(GameObject*, Vector2)>("UIEventListener.VectorDelegate");
  bind.DelegateType<void(GameObject*, GameObject*)>("UIEventListener.ObjectDelegate");
  // The second argument reaches a script as a plain integer, not as a named key.
  bind.DelegateType<void(GameObject*, int)>("UIEventListener.KeyCodeDelegate");
  // Get is static, so a script calls it on the class to obtain a listener and then assigns
  // functions to the on... fields. As these are fields, scripts reach the callback members
  // themselves and no setter runs.
  bind.Class<UIEventListener>("UIEventListener")
      .Base<Component>()
      .StaticMethod<&UIEventListener::Get>("Get")
      .Field<&UIEventListener::onClick>("onClick")
      .Field<&UIEventListener::onDoubleClick>("onDoubleClick")
      .Field<&UIEventListener::onHover>("onHover")
      .Field<&UIEventListener::onPress>("onPress")
      .Field<&UIEventListener::onSelect>("onSelect")
      .Field<&UIEventListener::onScroll>("onScroll")
      .Field<&UIEventListener::onDragStart>("onDragStart")
      .Field<&UIEventListener::onDrag>("onDrag")
      .Field<&UIEventListener::onDragOver>("onDragOver")
      .Field<&UIEventListener::onDragOut>("onDragOut")
      .Field<&UIEventListener::onDragEnd>("onDragEnd")
      .Field<&UIEventListener::onDrop>("onDrop")
      .Field<&UIEventListener::onKey>("onKey")
      .Field<&UIEventListener::onTooltip>("onTooltip");
  // The members here are static, so they belong to the class and are shared by the cameras.
  // ignoreAllEvents and onScreenResize are bound as fields, selectedObject has a getter and a
  // setter, and hoveredObject a getter alone. lastEventPosition is a static data member behind a
  // lambda, which gives scripts a copy and no way to write it.
  bind.Class<UICamera>("UICamera")
      .Base<Component>()
      .StaticField<&UICamera::ignoreAllEvents>("ignoreAllEvents")
      .StaticProperty<&UICamera::selectedObject, &UICamera::set_selectedObject>("selectedObject")
      .StaticProperty<&UICamera::hoveredObject>("hoveredObject")
      .StaticProperty<[] { return UICamera::lastEventPosition; }>("lastEventPosition")
      .StaticField<&UICamera::onScreenResize>("onScreenResize");
  // current is wrapped in a lambda without a setter, so scripts can read the static member but not
  // replace it. The same form is used for the toggle, the progress bar and the input.
  bind.Class<UIButton>("UIButton")
      .Base<Component>()
      .Property<&UIButton::isEnabled, &UIButton::set_isEnabled>("isEnabled")
      .StaticProperty<[] { return UIButton::current; }>("current");
  bind.Class<UIToggle>("UIToggle")
      .Base<Component>()
      .Property<&UIToggle::value, &UIToggle::set_value>("value")
      .Field<&UIToggle::group>("group")
      .StaticProperty<[] { return UIToggle::current; }>("current");
  // Bound before UISlider, which takes value and numberOfSteps from it.
  bind.Class<UIProgressBar>("UIProgressBar")
      .Base<Component>()
      .Property<&UIProgressBar::value, &UIProgressBar::set_value>("value")
      .Field<&UIProgressBar::numberOfSteps>("numberOfSteps")
      .StaticProperty<[] { return UIProgressBar::current; }>("current");
  // Adds the drag members alone; the slider's position is the value property of its base.
  bind.Class<UISlider>("UISlider")
      .Base<UIProgressBar>()
      .Field<&UISlider::mFirstDrag>("mFirstDrag")
      .Field<&UISlider::mDragVaild>("mDragVaild")
      .Field<&UISlider::isDragSV>("isDragSV")
      .Method<&UISlider::DragVaild>("DragVaild");
  // value is copied out by the lambda and written through set_value, so an assignment from a
  // script runs the setter. characterLimit, defaultText and the sprite fields are written
  // directly.
  bind.Class<UIInput>("UIInput")
      .Base<Component>()
      .Property<[](const UIInput& i) { return i.value(); }, &UIInput::set_value>("value")
      .Property<&UIInput::isSelected>("isSelected")
      .Field<&UIInput::characterLimit>("characterLimit")
      .Field<&UIInput::defaultText>("defaultText")
      .Field<&UIInput::bgSprite>("bgSprite")
      .Field<&UIInput::selectSprName>("selectSprName")
      .Field<&UIInput::unselectSprName>("unselectSprName")
      .Property<&UIInput::velmoraSelected, &UIInput::set_velmoraSelected>("velmoraSelected")
      .StaticProperty<[] { return UIInput::current; }>("current");
}

// Binds scroll views, the layout tables and grids, and the tweens. UITweener precedes the tween
// classes, which share its timing and play methods.
void BindScrolling(lua::Binder& bind) {
  using SV = UIScrollView;
  bind.DelegateType<void(SV::SpringDirection)>("UIScrollView.OnSpringDirectionNotification");
  // ThresholdVal and DRAG_PAGING_THRESHOLD_VAL are static, so a change affects the scroll views
  // together and not one of them. The stateStr getter builds a new list: editing an entry of it
  // leaves the view alone, and the whole list has to be assigned. SetDragShowData takes optional
  // strings and passes null for one left out, which keeps it distinct from an empty string. The
  // pointers it passes refer to the lambda's own arguments and end with the call.
  bind.Class<SV>("UIScrollView")
      .Base<Component>()
      .StaticField<&SV::ThresholdVal>("ThresholdVal")
      .StaticField<&SV::DRAG_PAGING_THRESHOLD_VAL>("DRAG_PAGING_THRESHOLD_VAL")
      .Field<&SV::mMovePower>("mMovePower")
      .Field<&SV::slowActionStrength>("slowActionStrength")
      .Field<&SV::onSpringDirection>("onSpringDirection")
      .Field<&SV::onContentGoToEnd>("onContentGoToEnd")
      .Field<&SV::IsBoundLimit>("IsBoundLimit")
      .Field<&SV::BoundLimitValue>("BoundLimitValue")
      .Property<[](const SV& s) { return std::vector<std::string>(s.stateStr.begin(), s.stateStr.end()); },
                [](SV& s, std::vector<std::string> v) {
                  // Fills exactly three slots whatever the length of the list: {"a", "b"} gives
                  // "a", "b" and an empty string, and a fourth entry is ignored. A short list
                  // therefore clears old text instead of leaving it behind.
                  for (size_t i = 0; i < 3; ++i) s.stateStr[i] = i < v.size() ? v[i] : std::string();
                }>("stateStr")
      .Field<&SV::sprState>("sprState")
      .Field<&SV::SpringSetLabel>("SpringSetLabel")
      .Field<&SV::SpringRotateObj>("SpringRotateObj")
      .Field<&SV::isDragSpringKeyUp>("isDragSpringKeyUp")
      .Field<&SV::mContentToDirection>("mContentToDirection")
      .Field<&SV::target>("target")
      .Field<&SV::momentumStartVal>("momentumStartVal")
      .Field<&SV::momentumAmount>("momentumAmount")
      .Field<&SV::dampenStrength>("dampenStrength")
      .Field<&SV::scrollWheelFactor>("scrollWheelFactor")
      .Field<&SV::restrictWithinPanel>("restrictWithinPanel")
      .Field<&SV::customMovement>("customMovement")
      .Method<[](SV& s, UILabel* label, GameObject* rotate, std::optional<std::string> a, std::optional<std::string> b,
                  std::optional<std::string> c) { s.SetDragShowData(label, rotate, a ? &*a : nullptr, b ? &*b : nullptr, c ? &*c : nullptr); }>(
          "SetDragShowData")
      .Method<&SV::HaveHide>("HaveHide")
      .Method<&SV::DisableSpring>("DisableSpring")
      .Method<&SV::EnabelSpring>("EnabelSpring")
      .Method<&SV::SetShouldMove>("SetShouldMove")
      .Method<&SV::DragFinished>("DragFinished")
      .Method<&SV::CheckEnd>("CheckEnd")
      .Method<&SV::CalContentPosDisplayRate>("CalContentPosDisplayRate")
      .Method<&SV::ContentGoToEnd>("ContentGoToEnd")
      .Method<&SV::ResetPosition>("ResetPosition")
      .Method<&SV::RestrictWithinBounds>("RestrictWithinBounds");
  // The same SpringDirection type is the argument of the delegate bound at the top of this
  // function, so these names serve to compare what a callback receives.
  bind.Enum<SV::SpringDirection>("UIScrollView.SpringDirection",
                                 {{"Non", SV::SpringDirection::Non}, {"Head", SV::SpringDirection::Head}, {"Tail", SV::SpringDirection::Tail}});
  bind.Enum<SV::DragDirection>("UIScrollView.DragDirection",
                               {{"Non", SV::DragDirection::Non}, {"Forward", SV::DragDirection::Forward}, {"Back", SV::DragDirection::Back}});
  // Three named states, the same number as the slots of stateStr above.
  bind.Enum<SV::SpringReturnState>("UIScrollView.SpringReturnState", {{"Normal", SV::SpringReturnState::Normal},
                                                                     {"ReadyRefresh", SV::SpringReturnState::ReadyRefresh},
                                                                     {"Refreshing", SV::SpringReturnState::Refreshing}});
  bind.Class<UIDragScrollView>("UIDragScrollView").Base<Component>().Field<&UIDragScrollView::mMovePower>("mMovePower");
  // Layout can be asked for in two ways: a call to Reposition, or a write to the repositionNow
  // field. SetNumberOfFirstClassItems is bound beside the numberOfFirstClassItems field, and a
  // write to the field does not go through that method.
  bind.Class<UITable>("UITable")
      .Base<Component>()
      .Field<&UITable::columns>("columns")
      .Field<&UITable::padding>("padding")
      .Field<&UITable::ifAverageByArea>("ifAverageByArea")
      .Field<&UITable::averageArea>("averageArea")
      .Field<&UITable::useNum2SubShowSort>("useNum2SubShowSort")
      .Field<&UITable::numberOfFirstClassItems>("numberOfFirstClassItems")
      .Field<&UITable::firstClassTagName>("firstClassTagName")
      .Field<&UITable::repositionNow>("repositionNow")
      .Method<&UITable::SetNumberOfFirstClassItems>("SetNumberOfFirstClassItems")
      .Method<&UITable::Reposition>("Reposition");
  // Names the sorting modes alone; no property of this type is bound on the UITable class above.
  bind.Enum<UITable::Sorting>("UITable.Sorting", {{"None", UITable::Sorting::None}, {"Alphabetic", UITable::Sorting::Alphabetic},
                                                  {"Horizontal", UITable::Sorting::Horizontal}, {"Vertical", UITable::Sorting::Vertical},
                                                  {"Custom", UITable::Sorting::Custom}, {"SubShow", UITable::Sorting::SubShow}});
  // Offers the same pair as UITable, the repositionNow field and the Reposition method, and none
  // of the layout settings.
  bind.Class<UIGrid>("UIGrid").Base<Component>().Field<&UIGrid::repositionNow>("repositionNow").Method<&UIGrid::Reposition>("Reposition");
  // Holds what the tween classes below have in common, so a script can take the tween from any
  // Begin that returns one and set its delay or play it backwards. tweenFactor goes through a
  // setter; duration, delay and ignoreTimeScale are plain fields.
  bind.Class<UITweener>("UITweener")
      .Base<Component>()
      .Field<&UITweener::duration>("duration")
      .Field<&UITweener::delay>("delay")
      .Field<&UITweener::ignoreTimeScale>("ignoreTimeScale")
      .Property<&UITweener::tweenFactor, &UITweener::set_tweenFactor>("tweenFactor")
      .Method<&UITweener::PlayForward>("PlayForward")
      .Method<&UITweener::PlayReverse>("PlayReverse")
      .Method<&UITweener::ResetToBeginning>("ResetToBeginning");
  // The argument count picks the form of Begin: three arguments give a target position alone, four
  // give the start and the target. from and to are bound for this tween and not for the other
  // kinds below.
  bind.Class<TweenPosition>("TweenPosition")
      .Base<UITweener>()
      .Field<&TweenPosition::from>("from")
      .Field<&TweenPosition::to>("to")
      .StaticMethod<[](GameObject* go, float d, Vector3 pos) { return TweenPosition::Begin(go, d, pos); },
                    [](GameObject* go, float d, Vector3 from, Vector3 to) { return TweenPosition::Begin(go, d, from, to); }>("Begin");
  // Follows the same rule as the position tween: Begin(go, d, s) names the target scale, and
  // Begin(go, d, from, to) names both ends.
  bind.Class<TweenScale>("TweenScale")
      .Base<UITweener>()
      .StaticMethod<[](GameObject* go, float d, Vector3 s) { return TweenScale::Begin(go, d, s); },
                    [](GameObject* go, float d, Vector3 from, Vector3 to) { return TweenScale::Begin(go, d, from, to); }>("Begin");
  // Both forms take Quaternion values, so a script with angles converts them first with
  // Quaternion.Euler.
  bind.Class<TweenRotation>("TweenRotation")
      .Base<UITweener>()
      .StaticMethod<[](GameObject* go, float d, Quaternion q) { return TweenRotation::Begin(go, d, q); },
                    [](GameObject* go, float d, Quaternion from, Quaternion to) { return TweenRotation::Begin(go, d, from, to); }>("Begin");
  // The long form has five arguments, as it takes a delay after from and to. There is no
  // four-argument form here, unlike the position, scale and rotation tweens, so a script that
  // gives both ends also gives the delay, 0 for none.
  bind.Class<TweenAlpha>("TweenAlpha")
      .Base<UITweener>()
      .StaticMethod<[](GameObject* go, float d, float a) { return TweenAlpha::Begin(go, d, a); },
                    [](GameObject* go, float d, float from, float to, float delay) { return TweenAlpha::Begin(go, d, from, to, delay); }>("Begin");
  // Begin is bound directly here and in the three lines that follow, which works while the C++
  // function has a single overload. Its full parameter list is then the script's, with no defaults
  // filled in; a second overload would call for lambdas as above.
  bind.Class<TweenWidth>("TweenWidth").Base<UITweener>().StaticMethod<&TweenWidth::Begin>("Begin");
  bind.Class<TweenHeight>("TweenHeight").Base<UITweener>().StaticMethod<&TweenHeight::Begin>("Begin");
  bind.Class<TweenFill>("TweenFill").Base<UITweener>().StaticMethod<&TweenFill::Begin>("Begin");
  bind.Class<TweenColor>("TweenColor").Base<UITweener>().StaticMethod<&TweenColor::Begin>("Begin");
}

}  // namespace

// Binds the whole toolkit into one Lua state. The Binder is a local that lives for this call, and
// the groups share it.
void BindToolkit(engine::lua::State& state) {
  lua::Binder bind(state);
  // The value types go first and the scene types second, since the three groups after them name
  // Component as a base. Moving a later group ahead of BindScene would use that base before it is
  // bound.
  BindMath(bind);
  BindScene(bind);
  BindWidgets(bind);
  BindInteractive(bind);
  BindScrolling(bind);
}

}  // namespace tabla
