/*
 * Hands out integer ids for script registrations and keeps one record per id in a process-wide
 * map. Adding resolves the object, takes a free handle, lets the table row subscribe it and fill
 * in the record's undo, then enables the handle and stores the record. Removing takes the record
 * out, frees the handle and runs the undo. The handle's enabled flag and the map entry have to
 * change together, because the flag alone decides which handle is reused next.
 */
#include "ui/events/ui_event_registry.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "ui/events/ui_event_handle.h"
#include "ui/events/ui_event_table.h"
#include "ui/facade/ui_tools.h"

namespace tabla {
namespace {

// Seeded with the toolkit's rows on first use, so an AddRow from a higher layer finds them present
// and can replace one by name.
std::vector<UIEventRow>& Rows() {
  static std::vector<UIEventRow> rows = ToolkitEventRows();
  return rows;
}

UIEventHandle* FreeHandle(engine::GameObject* go) {
  for (UIEventHandle* h : go->GetComponents<UIEventHandle>())
    if (!h->enabled()) return h;
  auto* added = go->AddComponent<UIEventHandle>();
  // A new handle starts out free; AddEvtArg enables it once the subscription has been tried.
  added->set_enabled(false);
  return added;
}

}  // namespace

EvtData::EvtData(engine::GameObject* go, std::string evtStr, UIEventHandle* evtHandle)
    : evtHandle(evtHandle), evtStr(std::move(evtStr)), go(go) {}

std::map<int, EvtData>& UIEventRegistry::Map() {
  static std::map<int, EvtData> map;
  return map;
}

int UIEventRegistry::AddEvtArg(engine::GameObject* root, const std::string& path, const std::string& id,
                               const std::string& evtStr) {
  // An empty path means the root itself. Failure returns 0, which can't be mistaken for a handle's
  // id.
  engine::GameObject* go = path.empty() ? root : UITools::GetGameObject(&path, root);
  if (!go) {
    Logger::Warning(fmt::format("[UITools.AddEvtArg] the gameobject is not found! ({0})", path));
    return 0;
  }
  return AddEvtArg(go, id, evtStr);
}

int UIEventRegistry::AddEvtArg(engine::GameObject* go, const std::string& id, const std::string& evtStr) {
  if (!go) {
    Logger::Warning("[UITools.AddEvtArg] the gameobject is not found! ()");
    return 0;
  }
  UIEventHandle* handle = FreeHandle(go);
  const int evt_id = handle->EvtID();
  // A disabled handle can still have a record when something other than DelEvtArg disabled it,
  // such as UITools::SetComponentEnable. Without the removal the old source would keep firing
  // under the reused id.
  if (Map().count(evt_id)) {
    Logger::Warning(fmt::format("(UIToools.AddEvtArg)repeat id ={0}!", id));
    DelEvtArg(evt_id);
  }
  EvtData record(go, evtStr, handle);
  // The source is looked up before the record goes in: without one the id is valid and never fires.
  if (const UIEventRow* row = FindRow(evtStr); row && !row->subscribe(*handle, go, record))
    Logger::Warning(fmt::format("[UITools.AddEvtArg] {} has no source for {}", go->name(), evtStr));
  // This must follow the DelEvtArg above, which leaves the same handle disabled.
  handle->set_enabled(true);
  Map().insert_or_assign(evt_id, std::move(record));
  return evt_id;
}

void UIEventRegistry::DelEvtArg(int id) {
  auto it = Map().find(id);
  if (it == Map().end()) return;
  // Out of the map first: what the undo runs cannot reach this record again.
  EvtData record = std::move(it->second);
  Map().erase(it);
  UIEventHandle* handle = record.evtHandle.get();
  if (handle && record.go) {
    handle->set_enabled(false);
  } else {
    Logger::Infor(fmt::format("(UITools.DelEvtArg) the uieventhandler is nulll! id = {0}", id));
  }
  // The undo is empty when the name had no row or the object no source, and calling an empty
  // std::function throws.
  if (record.undo) record.undo();
}

void UIEventRegistry::DelGameEvtArg(engine::GameObject* go) {
  if (!go) return;
  // Disabled handles are free and are passed over; each enabled one is removed by its own id.
  for (UIEventHandle* h : go->GetComponents<UIEventHandle>())
    if (h->enabled()) DelEvtArg(h->EvtID());
}

void UIEventRegistry::AddRow(UIEventRow row) {
  auto& rows = Rows();
  // A row of the same name is overwritten in place, so it keeps its position in RowNames.
  auto it = std::find_if(rows.begin(), rows.end(), [&](const UIEventRow& r) { return r.name == row.name; });
  if (it != rows.end())
    *it = std::move(row);
  else
    rows.push_back(std::move(row));
}

// The result points into the row vector: a later AddRow can overwrite the row or move the storage,
// so use it at once and do not keep it.
const UIEventRow* UIEventRegistry::FindRow(std::string_view name) {
  for (const UIEventRow& r : Rows())
    if (r.name == name) return &r;
  return nullptr;
}

std::vector<std::string> UIEventRegistry::RowNames() {
  std::vector<std::string> out;
  for (const UIEventRow& r : Rows()) out.push_back(r.name);
  return out;
}

}  // namespace tabla
