/*
 * Turns one access-control line into dialog choices and back into text. The constructor parses the
 * line into a kind, a name and a level, OnInitDialog applies these to the controls, and Rebuild
 * reads the controls and composes the text again. m_kind and m_access are indexes into the button
 * arrays m_kinds and m_levels, so the order of the buttons and the mappings in the constructor and
 * in Rebuild have to agree. GetEntryText returns the last text built, or the line passed in if
 * Rebuild never ran.
 */
#include "console/access/ui/CAccessControlEditorDlg.h"

#include "console/access/AccessControlEntry.h"
#include "console/access/AccountTokens.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tw::access {

QStringList TokenGranteeNames(const CAccountTokens& tokens)
{
    QStringList names;
    for (int i = 0; i < tokens.GetCount(); ++i) {
        const CAccountToken& token = tokens.GetAt(i);
        names.append(token.GetId());
        for (const CTokenKey& key : token.GetKeys())
            names.append(token.GetId() + QStringLiteral(" :: ") + key.GetName());
    }
    // The first of equal names stays, so a token's identification still comes before its keys.
    names.removeDuplicates();
    return names;
}

CAccessControlEditorDlg::CAccessControlEditorDlg(
    QWidget* parent, const QString& line, const QStringList& userNames, const QStringList& tokenNames)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_entry(line)
    , m_userNames(userNames)
    , m_tokenNames(tokenNames)
{
    // Just the name of the line's own kind is set. The other one stays empty, and its list then
    // starts at the first item.
    if (!line.isEmpty()) {
        const CAccessControlEntry entry(line);
        m_kind = entry.IsToken() ? 1 : 0;
        (entry.IsToken() ? m_tokenName : m_userName) = entry.GetName();
        // The index follows the order of the level buttons: None is 2, Execute is 1, and any other
        // level is shown as Edit + Execute, 0.
        m_access = entry.GetLevel() == CAccessControlEntry::kNone ? 2
            : entry.GetLevel() == CAccessControlEntry::kExecute   ? 1
                                                                  : 0;
    }
    setWindowTitle(QStringLiteral("Access Control Editor"));
    SetTemplateSize(200, 130);
    auto* entry = PlaceControl(new QLabel(QStringLiteral("Entry:"), this), 0, { 7, 7, 30, 8 });
    m_entryEdit = PlaceControl(new QLineEdit(this), IDC_ENTRY, { 40, 5, 153, 12 });
    entry->setBuddy(m_entryEdit);
    m_entryEdit->setReadOnly(true);
    PlaceControl(new QGroupBox(this), 0, { 7, 22, 186, 40 });
    m_kinds[0] = PlaceControl(new QRadioButton(QStringLiteral("&User:"), this), IDC_USER_KIND, { 12, 30, 40, 10 });
    m_users = PlaceControl(new QComboBox(this), IDC_USERS, { 55, 28, 132, 14 });
    m_kinds[1] = PlaceControl(new QRadioButton(QStringLiteral("&Token:"), this), IDC_TOKEN_KIND, { 12, 46, 40, 10 });
    m_tokens = PlaceControl(new QComboBox(this), IDC_TOKENS, { 55, 44, 132, 14 });
    // Each list is named by the choice beside it, which cannot be its buddy.
    m_users->setAccessibleName(QStringLiteral("User:"));
    m_tokens->setAccessibleName(QStringLiteral("Token:"));
    PlaceControl(new QGroupBox(QStringLiteral("Access"), this), 0, { 7, 66, 186, 36 });
    const char* levels[] = { "&Edit + execute", "E&xecute", "&None" };
    const int ids[] = { IDC_EDIT_EXECUTE, IDC_EXECUTE, IDC_NONE };
    const QRect places[] = { { 12, 80, 80, 10 }, { 96, 80, 50, 10 }, { 150, 80, 40, 10 } };
    // All five radio buttons have the dialog as parent and would exclude one another; two groups
    // let a kind and a level be checked at the same time.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_kinds[0]);
    kinds->addButton(m_kinds[1]);
    auto* access = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        m_levels[i] = PlaceControl(new QRadioButton(QString::fromLatin1(levels[i]), this), ids[i], places[i]);
    for (QRadioButton* level : m_levels)
        access->addButton(level);
    auto* ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 89, 110, 50, 14 });
    ok->setDefault(true);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 143, 110, 50, 14 });
    connect(ok, &QPushButton::clicked, this, &CAccessControlEditorDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAccessControlEditorDlg::reject);
    // `clicked` is not emitted by setChecked, so setting up the buttons in OnInitDialog does not
    // replace the text of an existing line.
    for (QRadioButton* button : { m_kinds[0], m_kinds[1], m_levels[0], m_levels[1], m_levels[2] })
        connect(button, &QRadioButton::clicked, this, &CAccessControlEditorDlg::Rebuild);
    // `activated` comes from a choice by the user, not from filling the list. Choosing a name also
    // selects its kind, and as setChecked emits no `clicked`, Rebuild is called directly.
    connect(m_users, &QComboBox::activated, this, [this] {
        m_kinds[0]->setChecked(true);
        Rebuild();
    });
    connect(m_tokens, &QComboBox::activated, this, [this] {
        m_kinds[1]->setChecked(true);
        Rebuild();
    });
}

void CAccessControlEditorDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    QStringList users = m_userNames;
    // Added before the sort, so it takes its alphabetical place among the users. It also means the
    // list has an item to select when the caller gives no names.
    users.append(QString::fromLatin1(CAccessControlEntry::kEverybody));
    users.sort(Qt::CaseInsensitive);
    m_users->addItems(users);
    // MatchFixedString ignores case, so a name written in other case is still found; an unknown
    // name gives -1 and the first item is selected.
    const int user = m_users->findText(m_userName, Qt::MatchFixedString);
    m_users->setCurrentIndex(user >= 0 ? user : 0);
    QStringList tokens = m_tokenNames;
    tokens.sort(Qt::CaseInsensitive);
    m_tokens->addItems(tokens);
    if (m_tokens->count() > 0) {
        const int token = m_tokens->findText(m_tokenName, Qt::MatchFixedString);
        m_tokens->setCurrentIndex(token >= 0 ? token : 0);
    } else {
        m_tokens->setEnabled(false);
    }
    m_kinds[m_kind]->setChecked(true);
    m_levels[m_access]->setChecked(true);
    // An existing line is shown exactly as passed in. A new entry needs a text at once, since OK
    // may be pressed without touching a control, and Rebuild can make it only after the lists and
    // buttons are set.
    if (m_entry.isEmpty())
        Rebuild();
    m_entryEdit->setText(m_entry);
}

void CAccessControlEditorDlg::Rebuild()
{
    // m_kind is also passed to CAccessControlEntry as the kind, so 0 and 1 have to match its
    // values for a user and a token.
    m_kind = m_kinds[1]->isChecked() ? 1 : 0;
    m_access = m_levels[2]->isChecked() ? 2 : m_levels[1]->isChecked() ? 1 : 0;
    const int level = m_access == 0 ? CAccessControlEntry::kEditExecute
        : m_access == 1             ? CAccessControlEntry::kExecute
                                    : CAccessControlEntry::kNone;
    const QString name = m_kind == 0 ? m_users->currentText() : m_tokens->currentText();
    m_entry = CAccessControlEntry(m_kind, name, level).GetText();
    m_entryEdit->setText(m_entry);
}

} // namespace tw::access
