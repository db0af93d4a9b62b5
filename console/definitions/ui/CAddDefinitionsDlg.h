#pragma once
// CAddDefinitionsDlg (template 329): the "Add" dialog of a definitions
// manager's imports. It parses the imported file's lines into a list of
// the kind (ParseLines), shows one ticked row per entry, lets the user open
// one entry's properties (an entry renamed there keeps its tick and
// selection), and on Add removes every entry that is not ticked
// from the parsed list, which the kind's import then takes over in the
// chosen conflict mode: 0 add renamed, 1 overwrite, 2 overwrite keeping the
// user's customisations (only where the kind allows it).
//
// A kind answers the hooks; CAddDefinitionsFor (AddDefinitionsFor.h) does
// so for any store from a row of data. The dialog lives on the caller's
// stack for one modal run. UI thread only.

#include "console/ui/CBaseJockDialog.h"

#include <optional>

class QRadioButton;

namespace tw::ui {
class CColorListCtrl;
class CMyXTButton;
}

namespace tw::definitions {

class CAddDefinitionsDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 329;
    enum ControlId : int {
        IDC_LIST = 1072,
        IDC_GROUP = 1024,
        IDC_ETCHED = 1025,
        IDC_RENAME = 1045,
        IDC_OVERWRITE = 1046,
        IDC_KEEP = 1047,
        IDC_PROPERTIES = 1127,
        IDC_ALL = 1135,
        IDC_NONE = 1136,
    };
    enum ConflictMode : int { kRename = 0, kOverwrite = 1, kKeepCustomisations = 2 };

    // `store` keeps the dialog's geometry (null: not kept).
    CAddDefinitionsDlg(QWidget* parent, const QStringList& lines, SettingsStore* store);

    int GetConflictMode() const;
    bool IsRenameMode() const { return GetConflictMode() == kRename; }
    bool IsKeepCustomisationsMode() const { return GetConflictMode() == kKeepCustomisations; }
    ui::CColorListCtrl* List() const { return m_list; }

    void accept() override;

protected:
    void OnInitDialog() override;
    // Before OnInitDialog: enables the third conflict mode.
    void SetKeepOptionAllowed(bool allowed) { m_keepAllowed = allowed; }

    // The hooks of a kind.
    virtual void RemoveEntry(const QString& title) = 0;
    virtual void ListEntries(QStringList& titles, QStringList& comments, QStringList& extras) const = 0;
    // The third column's title; none: "Comment".
    virtual std::optional<QString> GetCommentColumn() const = 0;
    // The geometry key: the Add dialog's own number, 0 to 17.
    virtual int GetKindNumber() const = 0;
    // A fourth column's title; none: no fourth column.
    virtual std::optional<QString> GetExtraColumn() const = 0;
    virtual QString GetKindTitle() const = 0;
    virtual void ParseLines(const QStringList& lines) = 0;
    virtual bool EditEntry(const QString& title) = 0;

private:
    // Refills the rows, keeping selection and ticks by title.
    void Fill(bool tickAll);
    void UpdateButtons();
    void OnProperties();
    void SetAllChecked(bool checked);

    QStringList m_lines;
    bool m_keepAllowed = false;
    bool m_extraColumn = false;
    ui::CColorListCtrl* m_list;
    ui::CMyXTButton* m_all;
    ui::CMyXTButton* m_none;
    ui::CMyXTButton* m_add;
    ui::CMyXTButton* m_properties;
    ui::CMyXTButton* m_cancel;
    QRadioButton* m_modes[3];
};

} // namespace tw::definitions
