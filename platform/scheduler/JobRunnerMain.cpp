// TarnwellJobRunner <table> <crontab> <id>: what a dated crontab line of the
// scheduler runs for a job that runs once.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/posix/StandardDescriptors.h"
#include "platform/scheduler/JobRunner.h"

int main(int argc, char** argv)
{
    tw::openClosedStandardDescriptors();
    std::uint32_t id = 0;
    const char* end = argc == 4 ? argv[3] + std::strlen(argv[3]) : nullptr;
    if (argc != 4 || std::from_chars(argv[3], end, id).ptr != end || id == 0) {
        std::fprintf(stderr, "usage: TarnwellJobRunner <table> <crontab> <id>\n");
        return 2;
    }
    // The crontab lines of the jobs left name the runner as this line did.
    const tw::scheduler::JobTable table(argv[1], argv[2], tw::scheduler::JobTable::CallingUser(), argv[0]);
    const tw::Result<int> result = tw::scheduler::RunJobOnce(table, id, std::time(nullptr));
    if (!result) {
        std::fprintf(stderr, "TarnwellJobRunner: %s\n", result.status().message().c_str());
        return 1;
    }
    return *result;
}
