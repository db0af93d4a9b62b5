/*
 * Runs one editing session on an include file and writes the result back after the user accepts
 * it. The constructor lays out and connects the controls, OnInitDialog fills them and applies the
 * access decision, and accept checks the title before it copies the control contents into the
 * members the getters return. UpdateOk ties the OK button to the title and the read-only flag, and
 * accept in turn relies on that button's state. IncludeFileDlgEditor wraps this in one modal call,
 * so a cancelled dialog leaves the CIncludeFile untouched.
 */
#include "console/definitions/ui/IncludeFileDlg.h"

#include "console/definitions/IncludeFile.h"

#include "console/access/DefinitionAccess.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tw::definitions {
namespace {

// Scans back from the end, so leading blanks stay: "  a  " gives "  a". A text of blanks alone
// gives an empty string, which is the case UpdateOk tests for.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

} // namespace

CIncludeFileDlg::CIncludeFileDlg(QWidget* parent, const QString& title, const QStringList& lines,
    const QStringList& access, bool isNew, const QStringList& existingTitles, Context context)
    : CBaseDialog(IDD, parent, nullptr)
    , m_context(std::move(context))
    , m_title(title)
    , m_new(isNew)
    , m_initialTitle(title)
    , m_access(access)
    , m_existingTitles(existingTitles)
    , m_lines(lines)
{
    setWindowTitle(QStringLiteral("Filename..."));
    SetTemplateSize(223, 121);
    auto* titleLabel = PlaceControl(new QLabel(QStringLiteral("&Title:"), this), 0, { 7, 6, 34, 8 });
    m_titleEdit = PlaceControl(new QLineEdit(this), IDC_TITLE, { 43, 4, 173, 14 });
    titleLabel->setBuddy(m_titleEdit);
    auto* accessLabel = PlaceControl(new QLabel(QStringLiteral("&Access:"), this), 0, { 7, 22, 34, 8 });
    m_accessList = PlaceControl(new QComboBox(this), IDC_ACCESS, { 43, 20, 154, 14 });
    accessLabel->setBuddy(m_accessList);
    m_accessButton = PlaceControl(new ui::CMyXTButton(this), IDC_ACCESS_BUTTON, { 200, 19, 16, 14 });
    auto* line = PlaceControl(new QFrame(this), IDC_ETCHED, { 7, 37, 209, 2 });
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_text = PlaceControl(new ui::CColorEdit(this), IDC_TEXT, { 7, 41, 209, 56 });
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text has no label beside it.
    m_text->setAccessibleName(QStringLiteral("Text"));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ok = PlaceControl(new ui::CMyXTButton(QStringLiteral("OK"), this), IDOK, { 7, 100, 50, 14 });
    m_editText
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Edit: Text"), this), IDC_EDIT_TEXT, { 60, 100, 50, 14 });
    m_editHtml
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("Edit: &HTML"), this), IDC_EDIT_HTML, { 113, 100, 50, 14 });
    m_cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 166, 100, 50, 14 });
    m_ok->setDefault(true);
    // Static storage keeps the table valid after the constructor returns, as SetResizeTable is
    // given a pointer to it.
    static constexpr ResizeEntry kResize[] = {
        { IDC_TITLE, 2, 0, 0, 0 },
        { IDC_ETCHED, 2, 0, 0, 0 },
        { IDC_ACCESS, 2, 0, 0, 0 },
        { IDC_ACCESS_BUTTON, 0, 0, 2, 0 },
        { IDC_TEXT, 2, 2, 0, 0 },
        { IDOK, 0, 0, 0, 2 },
        { IDC_EDIT_TEXT, 0, 0, 0, 2 },
        { IDC_EDIT_HTML, 0, 0, 0, 2 },
        { IDCANCEL, 0, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));

    // Also fires for the setText in OnInitDialog, before the access check has run, so OK may be
    // enabled for a moment there.
    connect(m_titleEdit, &QLineEdit::textChanged, this, &CIncludeFileDlg::UpdateOk);
    connect(m_ok, &QPushButton::clicked, this, &CIncludeFileDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CIncludeFileDlg::reject);
    // This button and Edit: HTML work on the same text edit; they differ in the flag passed, false
    // here and true there.
    connect(m_editText, &QPushButton::clicked, this, [this] {
        EditWithHtmlEditor(m_text, false, m_context.messageBoxes, m_context.opener, m_context.editingHooks);
    });
    ConnectOutsideEditing(m_text, m_context.messageBoxes, m_context.opener, m_context.editingHooks);
    connect(m_editHtml, &QPushButton::clicked, this,
        [this] { EditWithHtmlEditor(m_text, true, m_context.messageBoxes, m_context.opener, m_context.editingHooks); });
    connect(m_accessButton, &QPushButton::clicked, this,
        [this] { EditAccessList(this, m_accessList, m_context.accessEditor); });
}

void CIncludeFileDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_titleEdit->setText(m_title);
    m_text->setFont(ui::CFontHelper::CreateCourierFont10());
    SetEditLines(m_text, m_lines);
    FillAccessList(m_accessList, m_access);
    setWindowTitle(m_title);
    // The decision uses the access lines the dialog was opened with and is made once; changing the
    // list in the dialog does not re-evaluate it. Cancel is left out of the controls below so that
    // a read-only dialog still has an enabled button to close it.
    if (!access::CDefinitionAccess(m_access, m_context.session).CanEdit()) {
        for (QWidget* control : std::initializer_list<QWidget*> {
                 m_text, m_titleEdit, m_accessList, m_accessButton, m_editText, m_editHtml, m_ok })
            control->setEnabled(false);
        // Must be set before the UpdateOk call below, which would otherwise enable OK again for
        // any title that is not blank.
        m_readOnly = true;
    }
    m_accessButton->SetupButton(ui::IDB_ACCESS);
    m_cancel->SetupButton(ui::IDB_BUTTON_CANCEL);
    m_ok->SetupButton(ui::IDB_BUTTON_OK);
    // Comes after the access check and can only disable, so it never gives the button back to a
    // read-only user.
    if (!m_context.accessEditor)
        m_accessButton->setEnabled(false);
    SetQuarterScreenHeight(m_accessList);
    // Needed for an empty title: setting an empty text on an empty line edit emits no textChanged,
    // so nothing else would have turned OK off.
    UpdateOk();
}

void CIncludeFileDlg::UpdateOk()
{
    m_ok->setEnabled(!m_readOnly && !withoutTrailingBlanks(m_titleEdit->text()).isEmpty());
}

void CIncludeFileDlg::accept()
{
    // accept is public and can be reached without a click on OK; the button's state stands for
    // both conditions, edit access and a title that is not blank.
    if (!m_ok->isEnabled())
        return;
    const QString title = m_titleEdit->text().trimmed();
    // An existing entry whose title is unchanged skips the search, since it would find itself in
    // the list.
    if (m_new || title != m_initialTitle) {
        // The entry's own title is among the existing ones: a change of its
        // letter case alone names no other entry.
        const bool inUse = std::any_of(m_existingTitles.begin(), m_existingTitles.end(), [&](const QString& existing) {
            // With "Menu" being edited and "Footer" also present, "menu" passes because its match
            // is the entry's own title, while "footer" is refused. For a new entry any match
            // counts, so "menu" is refused too.
            return existing.compare(title, Qt::CaseInsensitive) == 0 && (m_new || existing != m_initialTitle);
        });
        if (inUse) {
            m_context.messageBoxes.showError(
                QStringLiteral("Error"), QStringLiteral("This name is already in use - enter a unqiue name."));
            // Returns before any member changes, so the dialog stays open with the user's input in
            // place.
            return;
        }
    }
    // Until this point the getters still return the values the dialog was opened with. The base
    // accept comes last because it ends exec, after which the caller reads them.
    m_title = title;
    m_lines = GetEditLines(m_text);
    m_access = GetAccessListLines(m_accessList);
    CBaseDialog::accept();
}

IncludeFileDlgEditor::IncludeFileDlgEditor(QWidget* parent, CIncludeFileDlg::Context context)
    : m_parent(parent)
    , m_context(std::move(context))
{
}

bool IncludeFileDlgEditor::Run(CIncludeFile& file, bool isNew, const QStringList& existingTitles)
{
    // The context is passed by value, so the editor keeps its own copy and can run again. A parent
    // destroyed in the meantime makes data() return null.
    CIncludeFileDlg dialog(
        m_parent.data(), file.GetTitle(), file.GetLines(), file.GetAccess(), isNew, existingTitles, m_context);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    file.SetTitle(dialog.GetTitle());
    file.SetLines(dialog.GetLines());
    file.SetAccess(dialog.GetAccess());
    return true;
}

} // namespace tw::definitions
