// The Lua binding layer: include this header to bind host classes and to call into Lua.
//
// engine::lua::State        the Lua state, loader and calls into Lua (state.h)
// engine::lua::Binder       describes classes, functions, enums and delegate types (class_builder.h)
// engine::lua::Stack<T>     how each C++ type crosses (stack.h, object_stack.h, delegate_stack.h)
// engine::lua::Function     a Lua function held by C++; Thread a coroutine (function.h)
// engine::lua::Table        a script's table passed by reference (table.h)
// engine::lua::Error        a Lua error thrown to C++, with its traceback (error.h)
#pragma once

#include "engine/base/delegate.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/delegate_stack.h"
#include "engine/lua/error.h"
#include "engine/lua/function.h"
#include "engine/lua/object_stack.h"
#include "engine/lua/stack.h"
#include "engine/lua/state.h"
#include "engine/lua/table.h"
