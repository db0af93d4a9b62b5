/*
 * Lets the user pick or type an address and a text, stores both in the settings and sends them
 * from a worker thread. While the worker runs, accept sits in a local event loop, so the dialog
 * still handles events and reject can be called. reject then only raises a flag that accept shares
 * through m_cancel; accept joins the worker and closes the dialog itself. The settings also supply
 * the starting values the next time a dialog opens.
 */
#include "console/alarms/sms/ui/CSendSMS.h"

#include "console/alarms/SmsSender.h"
#include "console/alarms/sms/CGsmAddressBook.h"

#include "console/base/SettingsStore.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/BusyState.h"
#include "console/ui/TypedComboBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <system_error>
#include <thread>

namespace tw::alarms {

CSendSMS::CSendSMS(QWidget* parent, const SendSmsContext& context)
    : CBaseDialog(IDD, parent, nullptr)
    , m_context(context)
    , m_chars(new QLabel(this))
    , m_address(new QComboBox(this))
    , m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("SMS Message"));
    SetControlId(m_chars, IDC_CHARS);
    SetControlId(m_text, IDC_TEXT);
    SetControlId(m_address, IDC_ADDRESS);
    ui::MakeTypedComboBox(m_address);
    // Pressing Enter in the field must not add the typed text to the list of names.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    // Tab leaves the text for the buttons.
    m_text->setTabChangesFocus(true);
    m_text->setPlainText(context.settings.GetString(QLatin1StringView(kTextKey), QString::fromLatin1(kDefaultText)));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* send = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    SetControlId(send, IDOK);
    SetControlId(cancel, IDCANCEL);
    send->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSendSMS::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSendSMS::reject);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Send to:"), m_address);
    fields->addRow(QStringLiteral("Text:"), m_text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_chars);
    layout->addWidget(buttons);

    connect(m_text, &QPlainTextEdit::textChanged, this, &CSendSMS::updateChars);
}

void CSendSMS::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The text was set before textChanged was connected, so the first count is made here.
    updateChars();
    CGsmAddressBook book(m_context.definitions);
    QString error;
    book.Load(nullptr, error);
    QStringList names;
    book.GetNames(names);
    names.sort();
    // The empty row is added after the sort and so stays on top.
    m_address->addItem(QString());
    m_address->addItems(names);
    m_address->setEditText(m_context.settings.GetString(QLatin1StringView(kAddressKey), QString()));
}

void CSendSMS::updateChars()
{
    // QString counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as 2.
    m_chars->setText(QStringLiteral("Chars: %1").arg(m_text->toPlainText().size()));
}

void CSendSMS::accept()
{
    const QString address = m_address->currentText();
    const QString text = m_text->toPlainText();
    if (address.isEmpty() || text.isEmpty()) {
        m_context.boxes.showError(QStringLiteral("Send"), QStringLiteral("All fields are required."));
        return;
    }
    // Stored before the send, so a failed send is remembered too.
    m_context.settings.SetString(QLatin1StringView(kAddressKey), address);
    m_context.settings.SetString(QLatin1StringView(kTextKey), text);
    // The event loop below can deliver a second Send while the first still runs; it ends here.
    if (IsSending())
        return;
    std::atomic<bool> cancel { false };
    bool sent = false;
    QString refused; // why the system gave the send no thread
    {
        const ui::CBusyCursor busy;
        QWidget* send = GetDlgItem(IDOK);
        send->setEnabled(false);
        m_cancel = &cancel;
        QEventLoop wait;
        std::optional<std::thread> worker;
        try {
            worker.emplace([&] {
                sent = m_context.sms.Send(address, text, m_port, &cancel);
                // Queued, so a worker that finishes before exec starts still ends the wait: the
                // quit is delivered once the loop runs.
                QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
            });
        } catch (const std::system_error& error) {
            // A thread that cannot start leaves the optional empty. The wait is then skipped, as
            // nothing would ever end it.
            refused = QString::fromStdString(error.code().message());
        }
        if (worker) {
            wait.exec();
            // The worker uses locals of this function by reference, so it must have ended before
            // they go; the join also makes its write to sent visible here.
            worker->join();
        }
        m_cancel = nullptr;
        send->setEnabled(true);
    }
    if (m_closeAfterSend) {
        CBaseDialog::reject();
        return;
    }
    if (!refused.isEmpty())
        m_context.boxes.showError(QStringLiteral("Send Test Message"),
            QStringLiteral("Failed to send message.\nThe send could not be started: %1").arg(refused));
    else if (!sent)
        m_context.boxes.showError(QStringLiteral("Send Test Message"),
            QStringLiteral("Failed to send message.\nPlease see the Logfile window for details."));
}

void CSendSMS::reject()
{
    if (IsSending()) {
        // Closing waits for accept, which still has the worker and its locals to wind up.
        m_cancel->store(true);
        m_closeAfterSend = true;
        return;
    }
    CBaseDialog::reject();
}

} // namespace tw::alarms
