#pragma once
// Quenra::Hello: the module's greeting, the smallest function of the module.

#include "agentmodule/src/core/OutputSink.h"

namespace tw::quenra::machine {

// Writes "Hello, world!" and a line end.
void Hello(OutputSink& output);

} // namespace tw::quenra::machine
