#pragma once
// The fixed name tables of Windows printer, print-job, process and service
// values that the display formats show.

#include "console/core/FlagNames.h"

namespace tw {

// Printer attributes (flags): "Queued", "Direct", ... "Raw only".
class CPrinterAttributeNames final : public CFlagNames {
public:
    CPrinterAttributeNames();
};

// Printer status (flags): "Paused", "Error", ... "Power save".
class CPrinterStatusNames final : public CFlagNames {
public:
    CPrinterStatusNames();
};

// Print-job status (flags): "Paused", "Error", ... "Restart".
class CJobStatusNames final : public CFlagNames {
public:
    CJobStatusNames();
};

// Process priority class (code): "High", "Idle", "Normal", "Real-time".
class CPriorityClassNames final : public CFlagNames {
public:
    CPriorityClassNames();
};

// Service type (flags): "Own process", "Share process", ... "Interactive".
class CServiceTypeNames final : public CFlagNames {
public:
    CServiceTypeNames();
};

// Service state (code): "Stopped" ... "Paused".
class CServiceStateNames final : public CFlagNames {
public:
    CServiceStateNames();
};

// Controls a service accepts (control flags): "Stop", "Pause", "Shutdown".
class CServiceControlNames final : public CFlagNames {
public:
    CServiceControlNames();
};

} // namespace tw
