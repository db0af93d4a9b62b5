/*
 * Lets the user edit toolbar visibility, command shortcuts and icon size, and applies the edits
 * only on OK. The constructor takes the toolbars and shortcuts from the frame and builds three
 * pages over them. Until accept runs, edits live in the check boxes and in m_shortcuts while the
 * real toolbars and actions stay as they were, so Cancel has nothing to undo and ResetToOpened can
 * simply read them again. List rows and the toolbar and command lists share their indexes, so
 * neither list may be sorted or filtered alone.
 */
#include "console/ui/CMyXTPCustomizeSheet.h"

#include "console/ui/core/EscapeMnemonics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tw::ui {

CMyXTPCustomizeSheet::CMyXTPCustomizeSheet(QMainWindow& frame, const QList<QAction*>& commands, QWidget* parent)
    : CBaseDialog(0, parent, nullptr)
    , m_toolbars(frame.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    , m_commands(commands)
{
    // Edits go to this copy, keyed by action; accept compares it with the live shortcuts.
    for (QAction* command : m_commands)
        m_shortcuts.insert(command, command->shortcut());
    // The first toolbar speaks for them all, and without toolbars the answer is small. This has to
    // be set before BuildOptionsPage, which takes the check box's first state from it.
    m_largeIconsAtOpen = !m_toolbars.isEmpty() && m_toolbars.first()->iconSize().width() >= kLargeIcon;

    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->addTab(BuildToolbarsPage(), QStringLiteral("Toolbars"));
    m_pages->addTab(BuildKeyboardPage(), QStringLiteral("Keyboard"));
    m_pages->addTab(BuildOptionsPage(), QStringLiteral("&Options"));
    layout->addWidget(m_pages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMyXTPCustomizeSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMyXTPCustomizeSheet::reject);
    layout->addWidget(buttons);
}

QWidget* CMyXTPCustomizeSheet::BuildToolbarsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Toolb&ars:"), page);
    layout->addWidget(label);
    m_toolbarList = new QListWidget(page);
    label->setBuddy(m_toolbarList);
    for (QToolBar* toolbar : m_toolbars) {
        auto* item = new QListWidgetItem(toolbar->windowTitle(), m_toolbarList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // isVisibleTo tells whether the toolbar would show if its parent did, so a hidden or
        // minimized frame does not make its toolbars look switched off.
        item->setCheckState(toolbar->isVisibleTo(toolbar->parentWidget()) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_toolbarList);
    return page;
}

QWidget* CMyXTPCustomizeSheet::BuildKeyboardPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* commandsLabel = new QLabel(QStringLiteral("Co&mmands:"), page);
    layout->addWidget(commandsLabel);
    m_commandList = new QListWidget(page);
    commandsLabel->setBuddy(m_commandList);
    for (QAction* command : m_commands)
        new QListWidgetItem(WithoutMnemonics(command->text()), m_commandList);
    layout->addWidget(m_commandList);
    auto* shortcutLabel = new QLabel(QStringLiteral("Shortcut &key:"), page);
    layout->addWidget(shortcutLabel);
    m_shortcutEdit = new QKeySequenceEdit(page);
    shortcutLabel->setBuddy(m_shortcutEdit);
    // There is nothing to assign a key to until a command is selected; ShowShortcut then enables
    // the editor.
    m_shortcutEdit->setEnabled(false);
    layout->addWidget(m_shortcutEdit);
    connect(m_commandList, &QListWidget::currentRowChanged, this, &CMyXTPCustomizeSheet::ShowShortcut);
    connect(m_shortcutEdit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        const int row = m_commandList->currentRow();
        if (row < 0 || row >= m_commands.size())
            return;
        // A key that two commands of the window share runs neither: the
        // command that had it gives it up.
        if (!sequence.isEmpty()) {
            // The selected command's own entry may be cleared here too, but the assignment after
            // the loop puts it back. If Save has Ctrl+S and Ctrl+S is typed for Send, Save ends up
            // empty and Send has the key.
            for (QKeySequence& other : m_shortcuts)
                if (other == sequence)
                    other = QKeySequence();
        }
        m_shortcuts[m_commands[row]] = sequence;
    });
    return page;
}

QWidget* CMyXTPCustomizeSheet::BuildOptionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_largeIcons = new QCheckBox(QStringLiteral("&Large icons"), page);
    m_largeIcons->setChecked(m_largeIconsAtOpen);
    SetControlId(m_largeIcons, IDC_LARGE_ICONS);
    auto* fullMenus = new QCheckBox(QStringLiteral("Always show full me&nus"), page);
    auto* delay = new QCheckBox(QStringLiteral("Show full menus after a short &delay"), page);
    // These two boxes are shown ticked and disabled, and accept does not read them.
    for (QCheckBox* box : { fullMenus, delay }) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    SetControlId(fullMenus, IDC_FULL_MENUS);
    SetControlId(delay, IDC_FULL_MENUS_DELAY);
    auto* reset = new QPushButton(QStringLiteral("&Reset menu and toolbar usage data"), page);
    SetControlId(reset, IDC_RESET_USAGE);
    connect(reset, &QPushButton::clicked, this, &CMyXTPCustomizeSheet::ResetToOpened);
    layout->addWidget(m_largeIcons);
    layout->addWidget(fullMenus);
    layout->addWidget(delay);
    layout->addWidget(reset);
    layout->addStretch();
    return page;
}

// Loads the selected command's pending shortcut into the editor, or empties and disables the
// editor when no row is selected.
void CMyXTPCustomizeSheet::ShowShortcut()
{
    const int row = m_commandList->currentRow();
    const bool valid = row >= 0 && row < m_commands.size();
    m_shortcutEdit->setEnabled(valid);
    // Without the blocker, filling the editor would count as typing: merely selecting a command
    // would take its key away from another command that shares it.
    const QSignalBlocker quiet(m_shortcutEdit);
    m_shortcutEdit->setKeySequence(valid ? m_shortcuts.value(m_commands[row]) : QKeySequence());
}

// Goes back to the state at opening by reading the toolbars and actions again, which works because
// nothing is applied before accept. Edits on all pages are dropped, not only those on the options
// page.
void CMyXTPCustomizeSheet::ResetToOpened()
{
    for (int row = 0; row < m_toolbarList->count(); ++row) {
        QToolBar* toolbar = m_toolbars[row];
        m_toolbarList->item(row)->setCheckState(
            toolbar->isVisibleTo(toolbar->parentWidget()) ? Qt::Checked : Qt::Unchecked);
    }
    for (QAction* command : m_commands)
        m_shortcuts[command] = command->shortcut();
    m_largeIcons->setChecked(m_largeIconsAtOpen);
    // The editor still shows the dropped edit for the selected command, so it is filled again from
    // the restored copy.
    ShowShortcut();
}

void CMyXTPCustomizeSheet::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Customize"));
    // Every page is shown once, the last first, so that the first stays shown.
    for (int page = m_pages->count() - 1; page >= 0; --page)
        m_pages->setCurrentIndex(page);
    // An index outside the pages, such as a negative one, means that no page is restricted.
    if (m_restrictedPage < 0 || m_restrictedPage >= m_pages->count())
        return;
    QWidget* restricted = m_pages->widget(m_restrictedPage);
    for (const int id : { IDC_LARGE_ICONS, IDC_FULL_MENUS, IDC_FULL_MENUS_DELAY, IDC_RESET_USAGE }) {
        // The search by object name stays within the restricted page, so ids that belong to
        // another page give null and are skipped.
        if (auto* control = restricted->findChild<QWidget*>(QString::number(id)))
            control->setEnabled(false);
    }
}

// Applies the pending edits to the live toolbars and actions, touching only what differs, and
// closes the dialog last.
void CMyXTPCustomizeSheet::accept()
{
    for (int row = 0; row < m_toolbarList->count(); ++row) {
        QToolBar* toolbar = m_toolbars[row];
        const bool show = m_toolbarList->item(row)->checkState() == Qt::Checked;
        if (show != toolbar->isVisibleTo(toolbar->parentWidget()))
            toolbar->setVisible(show);
    }
    for (QAction* command : m_commands) {
        const QKeySequence sequence = m_shortcuts.value(command);
        // Comparing first leaves actions with an unchanged shortcut alone, so they send no change
        // signal.
        if (sequence != command->shortcut())
            command->setShortcut(sequence);
    }
    // The sizes are set only when the box differs from its state at opening; otherwise toolbars
    // with a size of their own keep it. A change gives every toolbar the same square size.
    if (m_largeIcons->isChecked() != m_largeIconsAtOpen) {
        const int side = m_largeIcons->isChecked() ? kLargeIcon : kSmallIcon;
        for (QToolBar* toolbar : m_toolbars)
            toolbar->setIconSize(QSize(side, side));
    }
    CBaseDialog::accept();
}

} // namespace tw::ui
