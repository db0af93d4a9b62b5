// TarnwellAgent: the project's own agent.
#include "agent/AgentMain.h"

int main(int argc, char** argv)
{
    return tw::agent::AgentMain(argc, argv);
}
