/*
 * Shows the details of the lost connection and lets the reconnector drive the rest through
 * signals: the message text, whether the button is enabled, and the result. The constructor
 * connects those signals, and only OnInitDialog starts the cycle, so no signal of it is missed. A
 * request to close goes to the reconnector, and the dialog itself ends in OnFinished.
 */
#include "console/connections/ui/AuthSvrReconnectDlg.h"

#include "console/connections/AuthSvrClient.h"

#include "console/core/EnglishDates.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tw::connections {

namespace {

// Captions go in column 1 and values in column 2, as column 0 holds the icon. Plain text keeps
// markup in a value from being rendered.
QLabel* addRow(QGridLayout* layout, int row, const QString& caption, const QString& value, int id)
{
    layout->addWidget(new QLabel(caption), row, 1);
    auto* label = new QLabel(value);
    ui::CBaseDialog::SetControlId(label, id);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, row, 2);
    return label;
}

} // namespace

CAuthSvrReconnectDlg::CAuthSvrReconnectDlg(
    CAuthSvrClient& client, const QString& error, QWidget* parent, ReconnectTiming timing, const Clock& clock)
    : CBaseDialog(kTemplateId, parent, nullptr)
    , m_reconnector(client, timing)
    , m_error(error)
    , m_message(new QLabel)
    , m_cancel(new QPushButton(QStringLiteral("Close QUENRA Korvane")))
{
    setWindowTitle(QStringLiteral("Authorization Server"));
    setModal(true);
    SetResizable(false);

    auto* layout = new QGridLayout(this);
    // The dialog follows its texts, which change with every attempt.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* icon = new QLabel;
    icon->setPixmap(LargeApplicationIcon());
    layout->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    addRow(layout, 0, QStringLiteral("Address:"), client.GetAddress(), IDC_ADDRESS);
    addRow(layout, 1, QStringLiteral("Port:"), client.GetPort(), IDC_PORT);
    addRow(layout, 2, QStringLiteral("Context:"), client.GetUserName() + QLatin1Char('/') + client.GetComputer(),
        IDC_CONTEXT);
    // The clock is read once, here, so the time shown does not move with later attempts.
    addRow(layout, 3, QStringLiteral("Failed:"), FormatLogTimestamp(clock()), IDC_FAILED);

    SetControlId(m_message, IDC_MESSAGE);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message, 4, 0, 1, 3);

    SetControlId(m_cancel, IDCANCEL);
    // Buttons in a QDialog are auto-default, so without this Enter could press it.
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    layout->addWidget(m_cancel, 5, 0, 1, 3, Qt::AlignRight);

    connect(m_cancel, &QPushButton::clicked, this, &CAuthSvrReconnectDlg::reject);
    connect(&m_reconnector, &CAuthSvrReconnector::messageChanged, this, &CAuthSvrReconnectDlg::OnMessage);
    connect(&m_reconnector, &CAuthSvrReconnector::cancelEnabledChanged, m_cancel, &QPushButton::setEnabled);
    connect(&m_reconnector, &CAuthSvrReconnector::finished, this, &CAuthSvrReconnectDlg::OnFinished);
}

void CAuthSvrReconnectDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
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
    // Paints at once rather than on the next pass of the event loop, so the text shows even if the
    // thread is busy right after.
    m_message->repaint();
}

void CAuthSvrReconnectDlg::OnFinished(bool connected)
{
    // The qualified QDialog::reject is needed because this class's own reject only asks the
    // reconnector to cancel and would not close the dialog.
    if (connected)
        accept();
    else
        QDialog::reject();
}

} // namespace tw::connections
