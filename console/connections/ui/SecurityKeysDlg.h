#pragma once
// CSecurityKeysDlg: the "Security Keys" dialog (template 424), where the user
// manages the console's security keys: the standard keys, typed by hand, and
// the keys of each security domain the console has joined.
//
// The list (1001) holds "Domain Keys for <name>" per known domain (item data:
// the domain id) in sorted order and "Standard Security Keys", which sorts
// last and is selected on opening. The ten key edits (slots 0 to 9) are
// password fields; beside each a state label tells "valid" (bitmap 157),
// "invalid" (156) or "not defined" (154), kept in its "stateBitmap" property.
// A domain's keys are never shown: a stored one shows as sixteen asterisks,
// and it can only be cleared; an empty domain slot is disabled.
//
// States: clean (Apply disabled, the list and "Use Installation Key..."
// enabled) and dirty after any edit (Apply enabled, the other two
// disabled), so unsaved edits never travel to another sub-key. Apply (IDOK)
// saves and stays open: an empty edit deletes its slot, a standard key is
// stored, a domain edit is left alone; a domain left without any key is
// removed from the known domains (its entry goes at the next fill). A key
// that cannot be stored or deleted is said so, and the edits stay shown and
// dirty for another Apply. Close (IDCANCEL) ends the dialog without
// saving. "Use Installation Key..." (1809) opens CInstallationKeyDlg and
// refills the list after a success. Where MD5 is refused no key can be
// read or stored: the dialog opens with the slots empty and disabled and
// says why, and an Apply stores nothing and says why.
// UI thread only.

#include "console/ui/CBaseJockDialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::connections {

class CAuthSvrClient;

class CSecurityKeysDlg final : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 424;
    static constexpr int IDC_DOMAINS = 1001;
    static constexpr int IDC_HINT = 1041;
    static constexpr int IDC_HEADING = 1074;
    static constexpr int IDC_USE_INSTALLATION_KEY = 1809;
    static constexpr int IDC_CORNER_LEFT = 1279;
    static constexpr int IDC_CORNER_RIGHT = 1285;
    static constexpr std::array<int, 10> kKeyEdits = { 1274, 1275, 1276, 1277, 1278, 1280, 1281, 1282, 1283, 1284 };
    static constexpr int IDC_FIRST_STATE = 1289; // 1289 to 1298, slots 0 to 9
    static constexpr int IDB_KEY_VALID = 157;
    static constexpr int IDB_KEY_INVALID = 156;
    static constexpr int IDB_KEY_NOT_DEFINED = 154;

    // The client (for the installation key's defaults), the key store and
    // the presenter must outlive the dialog; the parent may be null.
    CSecurityKeysDlg(QWidget* parent, const CAuthSvrClient& client, const security::CSecurityKeyStore& keys,
        MessageBoxPresenter& messageBoxes);

    bool IsDirty() const { return m_dirty; }

protected:
    void OnInitDialog() override;

private:
    void FillList();
    void OnDomainSelected();
    // False, with the slots emptied and disabled and the reason shown, when
    // no key can be read (MD5 refused).
    bool LoadSlots();
    void OnKeyChanged();
    void OnApply();
    void OnUseInstallationKey();
    void SetClean();
    std::string SubKey() const;
    // Why no key of the sub-key can be read or stored (MD5 refused), or
    // nothing when they can.
    std::optional<QString> DigestRefusal(const std::string& subKey) const;

    const CAuthSvrClient& m_client;
    const security::CSecurityKeyStore& m_keys;
    MessageBoxPresenter& m_messageBoxes;
    QComboBox* m_domains;
    std::array<QLineEdit*, 10> m_edits {};
    std::array<QLabel*, 10> m_states {};
    QLabel* m_hint;
    QPushButton* m_apply = nullptr;
    QPushButton* m_useInstallationKey = nullptr;
    bool m_domainSelected = false;
    std::uint32_t m_domainId = 0;
    bool m_dirty = false;
};

} // namespace tw::connections
