// The host's routines as the scripts see them. A host function that makes a routine without starting
// it (CorvanaHttpClient.request, CorvanaHttpClient.HttpPostRequest) hands the scripts an opaque
// Routine value; CoroutineManager.AddCoroutine(routine) starts it on the routine host. A routine runs
// once: starting it again is an error.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

// Declares the Routine values and binds CoroutineManager.AddCoroutine (again is harmless).
void BindRoutines(engine::lua::State& state);

}  // namespace tabla
