// EditorConst and EditorUtils: the constants of the build pipeline and the editor tools, and the
// editor's helpers. The running host has none of them (no member of either exists here); the scripts
// still find both as classes without members.
#pragma once

namespace tabla {

struct EditorConst {};
struct EditorUtils {};

}  // namespace tabla
