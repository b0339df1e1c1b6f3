// The UI event registry behind UITools.AddEvtArg, DelEvtArg, DelGameEvtArg and UIEventHandleMap:
// a script registers an event name on a scene object and gets an integer id; the event reaches
// "LuaAPI.UI.OnEvent" with that id first.
//
// Registration takes the object's first free UIEventHandle (or adds one), looks the name up in the
// event table and subscribes the handle's forwarder to the source the row names on the object. A
// name outside the table, or a row whose source the object lacks (warned), gets a valid id that never
// fires. A repeated id warns and drops the old registration first. Removal undoes the subscription on
// the source it was made on, frees the handle and drops the map entry; with the handle or the object
// gone it logs an information line, still undoes what lives on (a process-wide source such as the
// screen-resize notice) and drops the entry. Invariant: an id is in the map exactly while its handle
// is enabled and serves that registration.
//
// The table holds the toolkit's rows; layers above add the rows of their own classes at composition
// (AddRow). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {
class GameObject;
namespace ui {
class EventDelegate;
}
}  // namespace engine

namespace tabla {

class UIEventHandle;

// One live registration.
struct EvtData {
  EvtData(engine::GameObject* go, std::string evtStr, UIEventHandle* evtHandle);

  engine::Handle<UIEventHandle> evtHandle;
  std::string evtStr;
  engine::Handle<engine::GameObject> go;
  // The toolkit list entry that a list source's subscription added.
  std::shared_ptr<engine::ui::EventDelegate> evtDel;
  // Undoes the subscription on its source when that still lives; empty when nothing was subscribed.
  std::function<void()> undo;
};

// A row of the event table: finds the source on the object and subscribes the handle's forwarder.
// It returns false, subscribing nothing, when the object has no such source; otherwise it sets the
// record's undo (and evtDel for a list).
struct UIEventRow {
  std::string name;
  std::function<bool(UIEventHandle& handle, engine::GameObject* go, EvtData& record)> subscribe;
};

class UIEventRegistry {
 public:
  static std::map<int, EvtData>& Map();

  static int AddEvtArg(engine::GameObject* root, const std::string& path, const std::string& id,
                       const std::string& evtStr);
  static int AddEvtArg(engine::GameObject* go, const std::string& id, const std::string& evtStr);
  static void DelEvtArg(int id);
  static void DelGameEvtArg(engine::GameObject* go);

  // Adds a row, or replaces the row of that name.
  static void AddRow(UIEventRow row);
  static const UIEventRow* FindRow(std::string_view name);
  // The names in the table, in order.
  static std::vector<std::string> RowNames();
};

}  // namespace tabla
