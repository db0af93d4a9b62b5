#pragma once
// The start-up's splash as the main frame drives it: the splash window
// (CSplashWnd), shown restored in the foreground when made and closed when
// the object goes. UI thread only.

#include "console/shell/ui/MainFrameNeighbours.h"

#include <QPointer>

namespace tw::shell {

class CSplashWnd;

class StartupSplashWindow final : public StartupSplash {
public:
    // The pictures come from `pictureFolder`.
    StartupSplashWindow(QWidget* owner, int steps, const QString& pictureFolder);
    ~StartupSplashWindow() override;
    StartupSplashWindow(const StartupSplashWindow&) = delete;
    StartupSplashWindow& operator=(const StartupSplashWindow&) = delete;

    void SetProgress(int position) override;
    void SetText(const QString& text) override;
    QWidget* Window() const override;

private:
    QPointer<CSplashWnd> m_window;
};

} // namespace tw::shell
