// The appearance message reaches the main window and every widget below it.

#include "console/settings/MainWindowMessages.h"

#include "console/messages/MessageMap.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace tw::settings {
namespace appearance_broadcast_test {

// Writes its name into the shared list when the message arrives, and then
// deletes `closing` when one is set.
template <typename Base> class Receiver : public Base {
public:
    Receiver(const QString& name, QStringList& heard)
        : m_name(name)
        , m_heard(heard)
    {
        m_messages.On(shell::RegisteredMessage::Appearance, &Receiver::OnAppearance);
    }
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || Base::event(e); }
    void OnAppearance(qint64 wParam, qint64 lParam)
    {
        m_heard << QStringLiteral("%1 %2 %3").arg(m_name).arg(wParam).arg(lParam);
        delete closing;
    }

    QObject* closing = nullptr;

private:
    QString m_name;
    QStringList& m_heard;
    shell::MessageMap m_messages { this };
};

TEST(AppearanceBroadcastTest, TheFrameFirstThenEveryWidgetBelowItDeep)
{
    QStringList heard;
    Receiver<QWidget> frame(QStringLiteral("frame"), heard);
    auto* closer = new Receiver<QWidget>(QStringLiteral("closer"), heard);
    closer->setParent(&frame);
    auto* pane = new Receiver<QWidget>(QStringLiteral("pane"), heard);
    pane->setParent(&frame);
    auto* gone = new Receiver<QWidget>(QStringLiteral("gone"), heard);
    gone->setParent(pane);
    closer->closing = gone; // closed before its turn comes
    auto* holder = new QWidget(pane);
    auto* deep = new Receiver<QWidget>(QStringLiteral("deep"), heard);
    deep->setParent(holder);
    auto* plain = new Receiver<QObject>(QStringLiteral("not a window"), heard);
    plain->setParent(&frame);
    Receiver<QWidget> other(QStringLiteral("other"), heard);

    BroadcastAppearance(frame);
    EXPECT_EQ(heard,
        QStringList({ QStringLiteral("frame 0 0"), QStringLiteral("closer 0 0"), QStringLiteral("pane 0 0"),
            QStringLiteral("deep 0 0") }));
}

} // namespace appearance_broadcast_test
} // namespace tw::settings
