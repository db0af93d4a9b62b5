/*
 * Sends one fixed greeting line to the sink it is given.
 */
#include "agentmodule/src/core/Hello.h"

namespace tw::quenra::machine {

void Hello(OutputSink& output)
{
    output.Write("Hello, world!\n");
}

} // namespace tw::quenra::machine
