// TarnwellAgent: the project's own agent.
#include "agent/AgentMain.h"
#include "platform/posix/StandardDescriptors.h"

int main(int argc, char** argv)
{
    tw::openClosedStandardDescriptors();
    return tw::agent::AgentMain(argc, argv);
}
