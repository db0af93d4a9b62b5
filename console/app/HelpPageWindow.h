#pragma once
// The console program's window for the help service's own pages (the "help
// not installed" page): one top-level HTML view, made on first use, shown
// again and raised for every page. A plain QTextBrowser stands here until
// the console's HTML view is available. UI thread only.

#include "console/core/HelpPageView.h"

#include <QPointer>

class QTextBrowser;

namespace tw {

class HelpPageWindow final : public HelpPageView {
public:
    HelpPageWindow() = default;
    HelpPageWindow(const HelpPageWindow&) = delete;
    HelpPageWindow& operator=(const HelpPageWindow&) = delete;
    ~HelpPageWindow() override;

    void ShowHelpPage(const QString& title, const QString& html) override;

private:
    QPointer<QTextBrowser> m_window;
};

} // namespace tw
