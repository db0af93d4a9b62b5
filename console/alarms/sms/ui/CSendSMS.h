#pragma once
// CSendSMS: "SMS Message" (template 856), a test message through the
// configured GSM phone. "Send to:" offers the names of the GSM address book
// (read from its file) and takes numbers too; "Text:" counts its characters.
// Send needs both, remembers them ("CSendSMS::m_strAddress",
// "CSendSMS::m_strText") and sends through the port the opener set; a
// failure points to the log. The dialog stays open until Cancel. The send
// runs on a thread of its own while the dialog waits for it with the busy
// cursor; Cancel (or Escape) during the wait ends the send as a failure and
// closes the dialog once the send has stopped. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <atomic>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace tw {
class MessageBoxPresenter;
class SettingsStore;
}

namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::alarms {

class SmsSender;

// What the dialog works with; all must outlive it.
struct SendSmsContext {
    SmsSender& sms;
    definitions::CDefinitionServices& definitions; // the book of names
    SettingsStore& settings;
    MessageBoxPresenter& boxes;
};

class CSendSMS final : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 856, IDC_ADDRESS = 1042, IDC_TEXT = 1088, IDC_CHARS = 1119 };
    static constexpr const char* kAddressKey = "CSendSMS::m_strAddress";
    static constexpr const char* kTextKey = "CSendSMS::m_strText";
    static constexpr const char* kDefaultText = "A test SMS message from KOR";

    CSendSMS(QWidget* parent, const SendSmsContext& context);

    void SetPort(const QString& port) { m_port = port; }

    // Send: the dialog stays open.
    void accept() override;
    void reject() override;
    bool IsSending() const { return m_cancel != nullptr; }

protected:
    void OnInitDialog() override;

private:
    void updateChars();

    SendSmsContext m_context;
    QLabel* m_chars;
    // The address is made before the text: Tab runs in the order they stand.
    QComboBox* m_address;
    QPlainTextEdit* m_text;
    QString m_port;
    // The running send's cancel flag; null while none runs.
    std::atomic<bool>* m_cancel = nullptr;
    bool m_closeAfterSend = false;
};

} // namespace tw::alarms
