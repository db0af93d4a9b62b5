#pragma once
// CIncludeFileDlg: the modal dialog in which one include file is created or
// edited: its title, its access-control list and its text (template 440).
// The opener passes the entry's values (empty for a new one) and the titles
// the store already holds, and after IDOK reads the results.
//
// A user whose access to the entry (CDefinitionAccess on its access lines)
// is below edit sees every control but Cancel disabled. OK needs a title
// that is not blank; the title is stored without leading and trailing
// blanks, and a new title (or a changed one: exact comparison with the one
// the dialog opened with) that equals an existing title without regard to
// case is refused with an error box. So changing only the letter case of an
// entry's title is refused, as its old title is among the existing ones.
//
// IncludeFileDlgEditor runs it as the include-files store's editor
// (registered for kFileDefinitions). UI thread only.

#include "console/definitions/IncludeFileEditor.h"
#include "console/definitions/ui/AccessListControls.h"
#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/ui/CBaseDialog.h"

#include <QPointer>

class QComboBox;
class QLineEdit;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::ui {
class CColorEdit;
class CMyXTButton;
} // namespace tw::ui

namespace tw::definitions {

class CIncludeFileDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 440;
    static constexpr int IDC_ETCHED = 1024;
    static constexpr int IDC_ACCESS_BUTTON = 1066;
    static constexpr int IDC_TITLE = 1064;
    static constexpr int IDC_EDIT_TEXT = 1167;
    static constexpr int IDC_TEXT = 1315;
    static constexpr int IDC_EDIT_HTML = 1443;
    static constexpr int IDC_ACCESS = 1449;

    // What the dialog uses besides the entry; all must outlive it.
    struct Context {
        const access::CSessionAccount& session;
        MessageBoxPresenter& messageBoxes;
        desktop::DesktopOpener& opener; // the outside editors
        // The access-control list dialog; none keeps the access button off.
        AccessListEditor accessEditor;
        TextEditingHooks editingHooks = DefaultTextEditingHooks();
    };

    CIncludeFileDlg(QWidget* parent, const QString& title, const QStringList& lines, const QStringList& access,
        bool isNew, const QStringList& existingTitles, Context context);

    const QString& GetTitle() const { return m_title; }
    const QStringList& GetLines() const { return m_lines; }
    const QStringList& GetAccess() const { return m_access; }
    bool IsReadOnly() const { return m_readOnly; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateOk();

    Context m_context;
    QString m_title;
    bool m_new;
    bool m_readOnly = false;
    QString m_initialTitle;
    QStringList m_access;
    QStringList m_existingTitles;
    QStringList m_lines;
    QLineEdit* m_titleEdit;
    QComboBox* m_accessList;
    ui::CMyXTButton* m_accessButton;
    ui::CColorEdit* m_text;
    ui::CMyXTButton* m_ok;
    ui::CMyXTButton* m_cancel;
    ui::CMyXTButton* m_editText;
    ui::CMyXTButton* m_editHtml;
};

// The include-files store's editor: runs CIncludeFileDlg over `parent`.
class IncludeFileDlgEditor final : public IncludeFileEditor {
public:
    // `parent` may go before the editor; the dialog then has no parent.
    IncludeFileDlgEditor(QWidget* parent, CIncludeFileDlg::Context context);

    bool Run(CIncludeFile& file, bool isNew, const QStringList& existingTitles) override;

private:
    QPointer<QWidget> m_parent;
    CIncludeFileDlg::Context m_context;
};

} // namespace tw::definitions
