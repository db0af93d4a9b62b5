/*
 * Supplies fixed value and name pairs to CFlagNames, whose constructor receives them with a Kind
 * telling how a value is to be read. The flag tables give each name a bit of its own, so one value
 * can carry several names; the code tables name whole values.
 */
#include "console/core/ValueNameTables.h"

namespace tw {

CPrinterAttributeNames::CPrinterAttributeNames()
    : CFlagNames(Kind::Flags,
        { { 1, u"Queued" }, { 2, u"Direct" }, { 4, u"Default" }, { 8, u"Shared" }, { 16, u"Network" },
            { 32, u"Hidden" }, { 64, u"Local" }, { 128, u"Enable Devq" }, { 256, u"Keep printed jobs" },
            { 512, u"Do complete first" }, { 1024, u"Work offline" }, { 2048, u"Enable BiDi" }, { 4096, u"Raw only" } })
{
}

// Bits combine: 131088 is 131072 + 16, "Toner low" and "Paper out".
CPrinterStatusNames::CPrinterStatusNames()
    : CFlagNames(Kind::Flags,
        { { 1, u"Paused" }, { 2, u"Error" }, { 4, u"Pending deletion" }, { 8, u"Paper jam" }, { 16, u"Paper out" },
            { 32, u"Manual feed" }, { 64, u"Paper problem" }, { 128, u"Offline" }, { 256, u"I/O active" },
            { 512, u"Busy" }, { 1024, u"Printing" }, { 2048, u"Output bin full" }, { 4096, u"Not available" },
            { 8192, u"Waiting" }, { 16384, u"Processing" }, { 32768, u"Initializing" }, { 65536, u"Warming up" },
            { 131072, u"Toner low" }, { 262144, u"No toner" }, { 524288, u"Page punt" },
            { 1048576, u"User intervention" }, { 2097152, u"Out of memory" }, { 4194304, u"Door open" },
            { 8388608, u"Server unknown" }, { 16777216, u"Power save" } })
{
}

// The bits differ from the printer's: 16 is "Printing" here but "Paper out" there, so the two
// tables can't be exchanged.
CJobStatusNames::CJobStatusNames()
    : CFlagNames(Kind::Flags,
        { { 1, u"Paused" }, { 2, u"Error" }, { 4, u"Deleting" }, { 8, u"Spooling" }, { 16, u"Printing" },
            { 32, u"Offline" }, { 64, u"Paperout" }, { 128, u"Printed" }, { 256, u"Deleted" }, { 512, u"Blocked devq" },
            { 1024, u"User intervention" }, { 2048, u"Restart" } })
{
}

// The values look like bits, but a process has one priority class at a time, hence Kind::Code.
CPriorityClassNames::CPriorityClassNames()
    : CFlagNames(Kind::Code, { { 128, u"High" }, { 64, u"Idle" }, { 32, u"Normal" }, { 256, u"Real-time" } })
{
}

// An interactive service in its own process has 272, which is 256 + 16.
CServiceTypeNames::CServiceTypeNames()
    : CFlagNames(Kind::Flags,
        { { 16, u"Own process" }, { 32, u"Share process" }, { 4, u"Adapter" }, { 8, u"Recognizer" },
            { 1, u"Device driver" }, { 2, u"File system driver" }, { 256, u"Interactive" } })
{
}

// Consecutive numbers, not bits: 3 is "Stopping", not "Stopped" with "Starting".
CServiceStateNames::CServiceStateNames()
    : CFlagNames(Kind::Code,
        { { 1, u"Stopped" }, { 2, u"Starting" }, { 3, u"Stopping" }, { 4, u"Running" }, { 5, u"Continue pending" },
            { 6, u"Pause pending" }, { 7, u"Paused" } })
{
}

// Bits again, under a Kind of their own: 5 is 1 + 4, "Stop" and "Shutdown".
CServiceControlNames::CServiceControlNames()
    : CFlagNames(Kind::ControlFlags, { { 1, u"Stop" }, { 2, u"Pause" }, { 4, u"Shutdown" } })
{
}

} // namespace tw
