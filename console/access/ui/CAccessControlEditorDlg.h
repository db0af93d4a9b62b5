#pragma once
// CAccessControlEditorDlg (template 536, "Access Control Editor"): edits one
// access-control line (CAccessControlEntry): a user (or "* Everybody *") or
// a token (an identification, or "<identification> :: <key>") and the level
// Edit + Execute, Execute or None. The entry text is rebuilt from the
// controls after every change; a new entry starts as a user line for the
// first user with Edit + Execute. The names come from the caller (the
// accounts file and the tokens' identifications and keys, TokenGranteeNames);
// without tokens the token list is disabled. UI thread only.

#include "console/ui/CBaseJockDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tw::access {

class CAccountTokens;

// Every token's identification and, for each of its keys, "<id> :: <key>",
// without repeats.
QStringList TokenGranteeNames(const CAccountTokens& tokens);

class CAccessControlEditorDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 536;
    enum ControlId : int {
        IDC_USER_KIND = 1045,
        IDC_TOKEN_KIND = 1046,
        IDC_ENTRY = 1167,
        IDC_USERS = 1445,
        IDC_TOKENS = 1446,
        IDC_EDIT_EXECUTE = 1447,
        IDC_EXECUTE = 1448,
        IDC_NONE = 1136,
    };

    // `line` is empty for a new entry.
    CAccessControlEditorDlg(
        QWidget* parent, const QString& line, const QStringList& userNames, const QStringList& tokenNames);

    QString GetEntryText() const { return m_entry; }
    void Rebuild();

protected:
    void OnInitDialog() override;

private:
    QString m_entry;
    QString m_userName;
    QString m_tokenName;
    int m_kind = 0;
    int m_access = 0;
    QStringList m_userNames;
    QStringList m_tokenNames;
    QLineEdit* m_entryEdit;
    QComboBox* m_users;
    QComboBox* m_tokens;
    QRadioButton* m_kinds[2];
    QRadioButton* m_levels[3];
};

} // namespace tw::access
