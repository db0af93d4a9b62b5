#include "console/tools/ui/DosCommandWait.h"

#include "console/definitions/ui/EditorWaitDialog.h"

namespace tw::tools {

bool WaitInWaitWindow(QWidget* parent, QProcess& program)
{
    // A command's end is its end: no launcher time.
    return definitions::EditorWaitDialog(parent, program, std::chrono::milliseconds(0)).Wait();
}

} // namespace tw::tools
