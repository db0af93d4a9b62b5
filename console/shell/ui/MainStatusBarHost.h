#pragma once
// What the main status bar asks of the application and the main frame when
// one of its indicators is double-clicked. The main frame provides it.

namespace tw::shell {

class MainStatusBarHost {
public:
    virtual ~MainStatusBarHost() = default;

    // Opens the log window (or closes it when it is the active window) and
    // shows its Errors tab.
    virtual void ShowLogErrors() = 0;
    // Whether the session's account manages its own settings.
    virtual bool ManagesOwnSettings() const = 0;
    // Opens the settings sheet at that page.
    virtual void ShowSettings(int page) = 0;
};

} // namespace tw::shell
