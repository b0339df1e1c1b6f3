// The host's own player commands, turned into the player's generic ones:
//   dialog confirm | dialog cancel   press a button of the dialog on screen
//                                    (a "DialogButton" message to the object "TipsManager")
//   network none|carrier|lan        the device's reachability from now on
//   content dump                     one JSON line: the content revision, group statuses, files
// Other lines are returned as they are.
#pragma once

#include <string>

namespace tabla {

std::string TranslateHostCommand(const std::string& line);

}  // namespace tabla
