// TarnwellAgent: the project's own agent.
#include "AgentMain.h"

int main(int argc, char** argv)
{
    return tw::agent::AgentMain(argc, argv);
}
