#pragma once
// The start of the log window at the end of the console's start-up (the
// application object's StartLogWindow): the log window is opened and hidden
// again, so that it exists; its view becomes the receiver of the diagnostic
// log's entries and the log window is ready; the view writes the client
// information block ("RegisteredMessage::LogClientInfo"), and the entries
// queued since the start (also in "StartupLogfile.txt") are handed over to it,
// before any later one.
//
// When the log window cannot be opened the log is left as it was: its
// entries go on to the start-up log file and its queue. UI thread only.

namespace tw {
class CDiagnosticLog;
}

namespace tw::shell {

class CMainFrame;

void StartLogWindow(CMainFrame& frame, CDiagnosticLog& log);

} // namespace tw::shell
