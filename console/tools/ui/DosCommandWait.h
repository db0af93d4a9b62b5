#pragma once
// The wait of a DOS command the console waits for: the wait window over
// `parent` until the program ends (true); Cancel or Escape ends the wait
// and leaves the program running (false). `program` is running. UI thread
// only.

class QProcess;
class QWidget;

namespace tw::tools {

bool WaitInWaitWindow(QWidget* parent, QProcess& program);

} // namespace tw::tools
