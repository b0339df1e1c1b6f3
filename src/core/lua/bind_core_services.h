// BindCoreServices: makes the core services reachable by the scripts: TablaConst, Dravik.AppConst,
// Dravik.Util, ChannelData, HotUpdateData, AppData, LogLevel, Logger (without WriteLog),
// PersistentDataMgr, CommonUtils (without FileRootPath), MultiLanguageUtil and
// CorvanaLabelLanguageData. The Lua host calls it once per new state.
//
// AppData.ChannelData is the host's own record (by identity); assigning a record the host does not
// hold stores a copy of its fields. Maps and lists cross as fresh tables.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindCoreServices(engine::lua::State& state);

}  // namespace tabla
