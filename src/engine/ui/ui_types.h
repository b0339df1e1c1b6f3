// The UI toolkit's types in the type registry, so templates can describe screens, and its phases in
// the frame: the UI camera's input processing in the input phase, the panels' update before the
// cameras draw, and the panels' render callbacks while each camera draws.
//
// Template fields that name assets take resource paths: a sprite's "atlas" (a UIAtlas asset), a
// label's "bitmapFont" (a UIFont asset) or "trueTypeFont" (a font name, see ui_font.h), a texture's
// "mainTexture" (an image) and any widget's "material" (a Material asset). Enumerations are numbers;
// a widget's "pivot" also takes the pivot's name ("TopLeft").
#pragma once

namespace engine::ui {

void RegisterUiToolkitTypes();

}  // namespace engine::ui
