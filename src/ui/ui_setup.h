// The UI layer's part of the composition: its component types (the toolkit's, TipsManager with its
// "DialogButton" message, TipsView, LoadingView, LogManager, LogView), the core's UI links
// (PanelManagerLink, TipsManagerLink, UICameraLink, UIToolsLink), the language hooks of the
// toolkit's sprites, and the script bindings of the facade and the shell.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void RegisterUiTypes();
void InstallUiLinks();
void BindUi(engine::lua::State& state);

}  // namespace tabla
