// "pb.io": whole-file reads and writes for compiled schema sets, and standard input and output. Paths
// are used as the script gives them; failures return nil and a message.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/pb/error.h"
#include "engine/pb/module.h"
#include "engine/pb/names.h"
#include "engine/pb/pb.h"

namespace engine::pb {
namespace {

// Returns the nil and message pair for I/O failures; wrong argument types throw instead and
// surface as Lua errors.
int Failed(lua_State* L, const std::string& message) {
  lua_pushnil(L);
  PushString(L, message);
  return 2;
}

// Collects input in blocks of up to 4096 bytes until a read yields nothing; empty input gives an
// empty string.
std::string ReadStandardInput() {
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) out.append(buf, n);
  return out;
}

int ReadBody(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    PushString(L, ReadStandardInput());
    return 1;
  }
  const std::string path(CheckString(L, 1));
  const std::optional<std::string> bytes = engine::files::TryReadBytes(path);
  if (!bytes) return Failed(L, path + ": cannot read the file");
  PushString(L, *bytes);
  return 1;
}

int WriteBody(lua_State* L) {
  const int args = lua_gettop(L);
  for (int i = 1; i <= args; ++i) {
    // Each argument is checked just before it is written, so the ones ahead of a bad argument have
    // already gone to the stream. With no arguments the call just flushes and returns true.
    const std::string_view s = CheckString(L, i);
    if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size())
      return Failed(L, "cannot write to standard output");
  }
  std::fflush(stdout);
  lua_pushboolean(L, 1);
  return 1;
}

int DumpBody(lua_State* L) {
  const std::string path(CheckString(L, 1));
  const std::string_view data = CheckString(L, 2);
  // The argument checks stay outside the try so that they still raise. Inside it, a failed write
  // is caught here, before Guard could turn it into a Lua error.
  try {
    engine::files::WriteAtomic(path, data);
  } catch (const std::exception& e) {
    return Failed(L, path + ": " + e.what());
  }
  lua_pushboolean(L, 1);
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"read", Guard<ReadBody>},
    {"write", Guard<WriteBody>},
    {"dump", Guard<DumpBody>},
};

}  // namespace
}  // namespace engine::pb

extern "C" int luaopen_pb_io(lua_State* L) {
  engine::pb::PushFunctions(L, engine::pb::kFunctions);
  return 1;
}
