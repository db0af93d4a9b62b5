#pragma once
// Where the help service shows a page of its own (the "help not installed"
// page): an HTML view of the user interface.

#include <QString>

namespace tw {

class HelpPageView {
public:
    virtual ~HelpPageView() = default;
    // Shows the HTML text in a window titled `title`. UI thread only.
    virtual void ShowHelpPage(const QString& title, const QString& html) = 0;
};

} // namespace tw
