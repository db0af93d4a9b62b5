#pragma once
// Two sample kinds of document window on CDocumentFrame, for tests of the
// base and of the frames that open document windows: a display that records
// the commands it runs and the messages it gets, and a chart with a tab text
// of its own in a fixed-size sub-window.

#include "console/frame/CDocumentFrame.h"
#include "console/messages/MessageMap.h"

#include <QList>
#include <QString>

#include <functional>

namespace sample_documents {

using tw::shell::CDocumentFrame;

// A child widget that counts the requests to save its geometry.
class GeometryChild final : public QWidget {
public:
    explicit GeometryChild(QWidget* parent)
        : QWidget(parent)
    {
        m_messages.On(tw::shell::RegisteredMessage::SaveGeometry, &GeometryChild::OnSaveGeometry);
    }
    void OnSaveGeometry(qint64, qint64) { ++saved; }
    int saved = 0;

protected:
    bool event(QEvent* event) override { return m_messages.Dispatch(event) || QWidget::event(event); }

private:
    tw::shell::MessageMap m_messages { this };
};

class SampleDisplay final : public CDocumentFrame {
public:
    explicit SampleDisplay(const QString& title)
    {
        setWindowTitle(title);
        m_messages.On(tw::shell::RegisteredMessage::DspRefresh, &SampleDisplay::OnRefresh);
    }

    // Handles the command, recording it.
    void Handle(int command)
    {
        Commands().OnCommand(command, this, [this, command] { ran.append(command); });
    }
    void OnRefresh(qint64 wParam, qint64) { refreshes.append(wParam); }

    GeometryChild* child = new GeometryChild(this);
    QList<int> ran;
    QList<qint64> refreshes;
    int initialUpdates = 0;
    bool refuseClose = false;
    std::function<void()> whileDeciding; // runs while the window decides to close

protected:
    void OnInitialUpdate() override { ++initialUpdates; }
    bool OnClosing() override
    {
        if (whileDeciding)
            whileDeciding();
        return !refuseClose;
    }
};

class SampleChart final : public CDocumentFrame {
public:
    static constexpr QSize kSize { 320, 200 };

    explicit SampleChart(const QString& title) { setWindowTitle(title + QStringLiteral(" *")); }
    QString TabTitle() const override { return QStringLiteral("Chart: ") + windowTitle().chopped(2); }

protected:
    SubWindowStyle Style() const override
    {
        SubWindowStyle style;
        style.flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        style.fixedSize = kSize;
        return style;
    }
};

} // namespace sample_documents
