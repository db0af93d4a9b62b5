#pragma once
// A window of the tabbed workspace that answers the tab bar's request for
// its text itself, instead of showing its window title. UI thread only.

#include <QString>

namespace tw::ui {

class TabTitleSource {
public:
    virtual ~TabTitleSource() = default;
    virtual QString TabTitle() const = 0;
};

} // namespace tw::ui
