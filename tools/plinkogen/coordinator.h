// tabla-plinkogen --jobs N: N worker processes run the whole batch timeline, each in its own world,
// and fire only the batch shots whose sequence number is k mod N. At every stop-rule point and at the
// end each worker sends its landed samples (keyed by landing step and shot sequence) on its standard
// output; the coordinator merges them in the order one world lands them, sends the merged tables
// back on the workers' standard input, and writes the exports itself. Any N writes the same tree.
#pragma once

#include "batch_run.h"

namespace tabla::plinkogen {

// The coordinator: spawns `jobs` copies of `self`; returns worker 0's exit status.
int RunCoordinator(const std::string& self, const BatchOptions& options, int jobs);
// A worker: the batch with its share of the shots, talking over stdin and stdout.
int RunWorker(const BatchOptions& options, int worker, int workers);

}  // namespace tabla::plinkogen
