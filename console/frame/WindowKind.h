#pragma once
// The kinds of document window the frame lists, closes and finds, in the
// order the Window menu collects them.

namespace tw::shell {

enum class WindowKind {
    Alarms,
    BackgroundManager,
    DatabaseBrowser,
    Display,
    Chart,
    LogFile,
    Explorer,
    FileSecurityExplorer,
    RegistryExplorer,
    HtmlViewer,
};

} // namespace tw::shell
