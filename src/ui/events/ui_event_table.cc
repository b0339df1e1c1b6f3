/*
 * Builds the table that maps script event names to toolkit sources. Each row holds a function that
 * finds its source on the object, binds one of the handle's forwarders to it and leaves an undo in
 * the record; the registry runs that function when a name is registered and the undo when the id
 * is removed. The row builders differ in the kind of source: listener fields, callback lists,
 * plain multicast fields, the process-wide resize notice and the animation state. Undo functions
 * for sources on an object hold a weak handle to the component and do nothing once it is gone.
 */
#include "ui/events/ui_event_table.h"

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/input/event_delegate.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/scroll/spring_panel.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/scroll/ui_table.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_button.h"
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"

namespace tabla {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using H = UIEventHandle;
using L = ui::UIEventListener;

// A row over the object's event listener (got, or added when it has none).
template <auto Field, auto Method>
UIEventRow ListenerRow(std::string name) {
  // Field and Method are template arguments, so the lambda captures nothing and each row is tied
  // at compile time to one field and one forwarder. A forwarder whose signature does not fit the
  // field is rejected by the compiler.
  return {std::move(name), [](H& handle, GameObject* go, EvtData& record) {
            // Because Get adds a missing listener, this kind of row does not report a missing
            // source, and registering can leave a new component on the object.
            L* listener_component = L::Get(go);
            auto& field = listener_component->*Field;
            using D = std::remove_reference_t<decltype(field)>;
            auto listener = D::Bind(&handle, Method);
            field.Add(listener);
            // The undo keeps its own copy of the bound listener, since Remove needs the same
            // binding that Add was given. The field is reached again through the handle because
            // the component may have been destroyed in between.
            record.undo = [source = engine::Handle<L>(listener_component), listener] {
              if (L* s = source.get()) (s->*Field).Remove(listener);
            };
            return true;
          }};
}

// A row over one of the toolkit's callback lists: an entry that calls HandleNonCallBack on the
// handle. Removal takes away the entries of this handle and method, or, with `by_entry` (the
// tweener's finish list), exactly the entry that was added.
template <class Source, auto Field, bool by_entry = false>
UIEventRow ListRow(std::string name) {
  // Unlike the listener rows, this one needs the component to be on the object already; returning
  // false makes the registry warn and keep an id that does not fire.
  return {std::move(name), [](H& handle, GameObject* go, EvtData& record) {
            Source* source = go->GetComponent<Source>();
            if (!source) return false;
            H* target = &handle;
            // The entry's callback holds the handle weakly, so an entry that outlives its handle
            // does nothing when the list runs. The raw target pointer and the method name are
            // passed along as the key by which the entry can be found again.
            auto entry = ui::EventDelegate::Add(
                source->*Field,
                [h = engine::Handle<H>(target)] {
                  if (H* live = h.get()) live->HandleNonCallBack();
                },
                target, "HandleNonCallBack");
            record.evtDel = entry;
            record.undo = [source = engine::Handle<Source>(source), entry, target] {
              Source* s = source.get();
              if (!s) return;
              // With two handles on one list, removal by target and name takes only this handle's
              // entries and leaves the other's. The by_entry form goes by the entry object itself,
              // which is why the undo captures it as well.
              if (by_entry)
                ui::EventDelegate::Remove(s->*Field, entry);
              else
                ui::EventDelegate::Remove(s->*Field, target, "HandleNonCallBack");
            };
            return true;
          }};
}

// The UI camera's screen-resize notice: one for the whole process.
UIEventRow ScreenResizeRow() {
  // The object is ignored: the delegate is a static member of the camera class, so there is no
  // component to look up or to outlive. The undo therefore runs its removal without a liveness
  // check, even after the object is gone.
  return {"OnScreenResize", [](H& handle, GameObject*, EvtData& record) {
            using D = decltype(ui::UICamera::onScreenResize);
            auto listener = D::Bind(&handle, &H::HandleNonCallBack);
            ui::UICamera::onScreenResize.Add(listener);
            record.undo = [listener] { ui::UICamera::onScreenResize.Remove(listener); };
            return true;
          }};
}

// The skeletal animation's completion, on its animation state.
UIEventRow SpineCompleteRow() {
  return {"SpineAnimationComplete", [](H& handle, GameObject* go, EvtData& record) {
            auto* skeleton = go->GetComponent<engine::SkeletonAnimation>();
            // Both a missing skeleton component and a component without a state count as no
            // source.
            engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
            if (!state) return false;
            using D = decltype(state->Complete);
            auto listener = D::Bind(&handle, &H::HandleSpineAnimationComplete);
            state->Complete.Add(listener);
            // The component is held weakly and the state as a plain pointer, so the component has
            // to be checked before the state is touched.
            record.undo = [source = engine::Handle<engine::SkeletonAnimation>(skeleton), state, listener] {
              // The state belongs to the component; a rebuilt state no longer has the listener.
              if (auto* s = source.get(); s && s->state() == state) state->Complete.Remove(listener);
            };
            return true;
          }};
}

}  // namespace

// The strings are the keys scripts pass, matched exactly and with case, and several differ from
// the field they stand for: "onInputChange" is UIInput::onChange, while "onSubmit" is
// UIInput::onSubmit. Lookup stops at the first match, so names in this list must be distinct.
std::vector<UIEventRow> ToolkitEventRows() {
  using SV = ui::UIScrollView;
  // The forwarder chosen in each row decides what the script receives after the id: onHover sends
  // the object and a flag, onDrag the object with x and y, onCenter one object. Changing it
  // changes the script's arguments.
  return {
      ListenerRow<&L::onClick, &H::HandleGoCallBack>("onClick"),
      ListenerRow<&L::onDoubleClick, &H::HandleGoCallBack>("onDoubleClick"),
      ListenerRow<&L::onHover, &H::HandleBoolCallBack>("onHover"),
      ListenerRow<&L::onPress, &H::HandleBoolCallBack>("onPress"),
      ListenerRow<&L::onSelect, &H::HandleBoolCallBack>("onSelect"),
      ListenerRow<&L::onTooltip, &H::HandleBoolCallBack>("onTooltip"),
      ListenerRow<&L::onScroll, &H::HandleFloatCallBack>("onScroll"),
      ListenerRow<&L::onDragStart, &H::HandleVectorCallBack>("onDragStart"),
      ListenerRow<&L::onDrag, &H::HandleVectorCallBack>("onDrag"),
      ListenerRow<&L::onDragOver, &H::HandleGoCallBack>("onDragOver"),
      ListenerRow<&L::onDragOut, &H::HandleGoCallBack>("onDragOut"),
      ListenerRow<&L::onDragEnd, &H::HandleGoCallBack>("onDragEnd"),
      ListenerRow<&L::onDrop, &H::HandleObjectCallBack>("onDrop"),
      ListenerRow<&L::onKey, &H::HandleKeyCodeCallBack>("onKey"),
      ListRow<ui::UIInput, &ui::UIInput::onSubmit>("onSubmit"),
      ListRow<ui::UIInput, &ui::UIInput::onChange>("onInputChange"),
      ListRow<ui::UIToggle, &ui::UIToggle::onChange>("toggleOnChange"),
      ListRow<ui::UIProgressBar, &ui::UIProgressBar::onChange>("onProgressBarChange"),
      FieldRow<ui::UIProgressBar, &ui::UIProgressBar::onDragFinished, &H::HandleNonCallBack>(
          "onProgressBarDragFinish"),
      ListRow<ui::UITweener, &ui::UITweener::onFinished, true>("onFinished"),
      FieldRow<SV, &SV::onDragStarted, &H::HandleNonCallBack>("ScrollViewOnDragStarted"),
      FieldRow<SV, &SV::onDragFinished, &H::HandleNonCallBack>("ScrollViewOnDragFinish"),
      FieldRow<SV, &SV::onStoppedMoving, &H::HandleNonCallBack>("ScrollViewOnStoppedMoving"),
      FieldRow<SV, &SV::onMomentumMove, &H::HandleNonCallBack>("OnMomentumMove"),
      FieldRow<SV, &SV::onSpringDirection, &H::HandleSpringDirectionCallBack>(
          "OnSpringDirectionNotification"),
      FieldRow<SV, &SV::onContentGoToEnd, &H::HandleSpringDirectionCallBack>("OnContentGoToEnd"),
      FieldRow<ui::UIGrid, &ui::UIGrid::onReposition, &H::HandleNonCallBack>("OnGridReposition"),
      FieldRow<ui::UITable, &ui::UITable::onReposition, &H::HandleNonCallBack>("OnTableReposition"),
      FieldRow<ui::UICenterOnChild, &ui::UICenterOnChild::onCenter, &H::HandleGoCallBack>("onCenter"),
      FieldRow<ui::UICenterOnChild, &ui::UICenterOnChild::onFinished, &H::HandleNonCallBack>(
          "CenterOnChildOnFinish"),
      FieldRow<ui::SpringPanel, &ui::SpringPanel::onFinished, &H::HandleNonCallBack>("SpringPanelOnFinish"),
      FieldRow<ui::UIPanel, &ui::UIPanel::onClipMove, &H::HandlePanelCallBack>("OnClipMove"),
      ScreenResizeRow(),
      SpineCompleteRow(),
  };
}

}  // namespace tabla
