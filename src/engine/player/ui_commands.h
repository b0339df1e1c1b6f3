// The player's UI commands, each answering one JSON line on standard output:
//   ui dump [PATH] [geometry]   what the UI shows (engine/ui/dump/ui_dump.h), or one subtree
//   ui click PATH               a press at the centre of the object's collider in the next frame and
//                               a release in the one after; answers what the hit test finds there,
//                               or why not ("missing", "inactive", "no collider", "covered by P2")
//   ui press|move|release X Y   a pointer event in the next frame (screen pixels, bottom-left origin)
//   ui scroll X Y D             a scroll of D at (X, Y)
//   ui key NAME                 a key to the selected object ("return", "backspace", "a")
//   ui text TEXT                typed text to the selected object
//   ui screen W H               a new screen size (the resize notice follows)
//   clipboard                   the clipboard's text
#pragma once

namespace engine {
void AddUiCommands();
}
