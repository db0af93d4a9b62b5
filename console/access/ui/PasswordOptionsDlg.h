#pragma once
// CPasswordOptionsDlg: the "Password Options" dialog (template 831), which
// edits the password policy of a copy of one account: maximum and minimum
// age (days), minimum length, history length, lockout after (bad attempts)
// and lockout duration (minutes), as digits only up to 5, 5, 2, 3, 2 and 6
// characters, or as many as a stored number has (an empty field stores
// 0), and the flags "must change", "cannot change" and "never expires".
// "Enforce dictionary checking" is shown and carried along but always
// disabled. While "never expires" is
// ticked the two age fields and their labels are disabled; the ages stay.
// After OK the caller takes GetAccount; Cancel changes nothing.
//
// Controls by id: 1724-1729 the numbers, 1730-1733 the flags, 1024-1027 the
// age labels. No geometry is stored. UI thread only.

#include "console/access/UserAccount.h"
#include "console/ui/CBaseDialog.h"

class QCheckBox;
class QLineEdit;

namespace tw::access {

class CPasswordOptionsDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 831;
    static constexpr int IDC_MAXIMUM_AGE = 1724;
    static constexpr int IDC_MINIMUM_AGE = 1725;
    static constexpr int IDC_MINIMUM_LENGTH = 1726;
    static constexpr int IDC_HISTORY_LENGTH = 1727;
    static constexpr int IDC_LOCKOUT_AFTER = 1728;
    static constexpr int IDC_LOCKOUT_DURATION = 1729;
    static constexpr int IDC_MUST_CHANGE = 1730;
    static constexpr int IDC_CANNOT_CHANGE = 1731;
    static constexpr int IDC_NEVER_EXPIRES = 1732;
    static constexpr int IDC_DICTIONARY = 1733;

    CPasswordOptionsDlg(QWidget* parent, const CUserAccount& account);

    const CUserAccount& GetAccount() const { return m_account; }

    void accept() override;

private:
    QLineEdit* AddNumber(
        int id, int labelId, const QString& label, const QString& unit, int unitId, int limit, std::uint32_t value);
    QCheckBox* AddFlag(int id, const QString& text, bool value);
    void OnNeverExpires();

    CUserAccount m_account;
};

} // namespace tw::access
