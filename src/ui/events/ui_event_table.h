// The toolkit's rows of the UI event table: the 34 names whose sources are the event listener, the
// text input, toggle, progress bar, tweener, scroll view, grid, table, centre-on-child, spring panel,
// panel, the UI camera's screen-resize notice and the skeletal animation. The rows of classes that
// live in higher layers (the frame-animation player, the trace, the slot reels and controller) are
// added there with UIEventRegistry::AddRow and the helpers below.
#pragma once

#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/game_object.h"
#include "ui/events/ui_event_handle.h"
#include "ui/events/ui_event_registry.h"

namespace tabla {

std::vector<UIEventRow> ToolkitEventRows();

// A row over a multicast field of the first Source component on the object: the forwarder Method
// of the handle is added to it, and removed again by undo while the source lives.
template <class Source, auto Field, auto Method>
UIEventRow FieldRow(std::string name) {
  return {std::move(name), [](UIEventHandle& handle, engine::GameObject* go, EvtData& record) {
            Source* source = go->GetComponent<Source>();
            if (!source) return false;
            auto& field = source->*Field;
            using D = std::remove_reference_t<decltype(field)>;
            auto listener = D::Bind(&handle, Method);
            field.Add(listener);
            record.undo = [source = engine::Handle<Source>(source), listener] {
              if (Source* s = source.get()) (s->*Field).Remove(listener);
            };
            return true;
          }};
}

}  // namespace tabla
