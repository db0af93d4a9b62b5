#include "console/connections/ui/AuthSvrReconnectDlg.h"

#include "console/connections/AuthSvrClient.h"

#include "console/core/EnglishDates.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tw::connections {

namespace {

QLabel* addRow(QGridLayout* layout, int row, const QString& caption, const QString& value, const char* name)
{
    layout->addWidget(new QLabel(caption), row, 1);
    auto* label = new QLabel(value);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, row, 2);
    return label;
}

} // namespace

CAuthSvrReconnectDlg::CAuthSvrReconnectDlg(
    CAuthSvrClient& client, const QString& error, QWidget* parent, ReconnectTiming timing, const Clock& clock)
    : QDialog(parent)
    , m_reconnector(client, timing)
    , m_error(error)
    , m_message(new QLabel)
    , m_cancel(new QPushButton(QStringLiteral("Close QUENRA Korvane")))
{
    setWindowTitle(QStringLiteral("Authorization Server"));
    setModal(true);

    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    layout->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    addRow(layout, 0, QStringLiteral("Address:"), client.GetAddress(), "address");
    addRow(layout, 1, QStringLiteral("Port:"), client.GetPort(), "port");
    addRow(layout, 2, QStringLiteral("Context:"), client.GetUserName() + QLatin1Char('/') + client.GetComputer(),
        "context");
    addRow(layout, 3, QStringLiteral("Failed:"), FormatLogTimestamp(clock()), "failed");

    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message, 4, 0, 1, 3);

    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    layout->addWidget(m_cancel, 5, 0, 1, 3, Qt::AlignRight);

    connect(m_cancel, &QPushButton::clicked, this, &CAuthSvrReconnectDlg::reject);
    connect(&m_reconnector, &CAuthSvrReconnector::messageChanged, this, &CAuthSvrReconnectDlg::OnMessage);
    connect(&m_reconnector, &CAuthSvrReconnector::cancelEnabledChanged, m_cancel, &QPushButton::setEnabled);
    connect(&m_reconnector, &CAuthSvrReconnector::finished, this, &CAuthSvrReconnectDlg::OnFinished);
}

void CAuthSvrReconnectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_reconnector.Start(m_error);
}

void CAuthSvrReconnectDlg::reject()
{
    // Escape and the window's close button count only while Cancel may be pressed.
    if (m_reconnector.CanCancel())
        m_reconnector.Cancel();
}

void CAuthSvrReconnectDlg::OnMessage(const QString& message)
{
    m_message->setText(message);
    m_message->repaint();
}

void CAuthSvrReconnectDlg::OnFinished(bool connected)
{
    if (connected)
        accept();
    else
        QDialog::reject();
}

} // namespace tw::connections
