/*
 * Shows the GSM address book as a sorted list and lets it be edited as a copy in m_rows.
 * OnInitDialog loads the book and keeps what it read in m_readNames and m_readNumbers. The
 * commands change m_rows only and set m_changed. On OK, accept loads the book again, puts the
 * difference between the rows and the first reading over it, saves it and then reloads the
 * console's book. The list sorts over the model, so a shown row and a model row are different
 * numbers and are converted with SourceRow and shownRow.
 */
#include "console/alarms/sms/ui/CGsmAddressBookDlg.h"

#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/sms/ui/CGsmAddressDlg.h"
#include "console/alarms/sms/ui/SmsToolbarArt.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/core/SessionPrivileges.h"
#include "console/html/ui/CExportFormat.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/core/ItemRoles.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>

namespace tw::alarms {

namespace gsm_address_book_dlg {

// Indexes the columns of both the model and the list, so it must match the order in which rows are
// built: the name cell, then the number cell.
enum Column { kName = 0, kNumber = 1 };

// A cell that sorts by its text.
QStandardItem* cell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setData(text, ui::RawValueRole);
    return item;
}

// Both values must change together: setText does not touch RawValueRole, and with that left alone
// an edited row would still sort by its old text.
void setCellText(QStandardItem& item, const QString& text)
{
    item.setText(text);
    item.setData(text, ui::RawValueRole);
}

// The sorted numbers of the entries with that name.
QStringList numbersOf(const QStringList& names, const QStringList& numbers, const QString& name)
{
    QStringList found;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            found.append(numbers[i]);
    }
    found.sort();
    return found;
}

// The stored book with the dialog's changes put over it: the entries of a
// name the dialog changed (added, edited, deleted) are the dialog's, in
// the place of the first stored one or at the end; the entries of the
// other names stay as stored, with what another console saved.
void putChanges(CGsmAddressBook& book, const QStringList& readNames, const QStringList& readNumbers,
    const QStringList& names, const QStringList& numbers)
{
    // Both lists are walked: a deleted name is only in the first and a new one only in the second.
    // A renamed entry counts as two changes, its old name and its new one. For example, with Ann 1
    // and Bob 2 read and Bob set to 3, only Bob is changed; if the stored book now has Ann 9, Bob
    // 2 and Cy 4, the result is Ann 9, Bob 3, Cy 4.
    QStringList changed;
    for (const QStringList* list : { &readNames, &names }) {
        for (const QString& name : *list) {
            if (!changed.contains(name) && numbersOf(readNames, readNumbers, name) != numbersOf(names, numbers, name))
                changed.append(name);
        }
    }
    QStringList storedNames;
    QStringList storedNumbers;
    // The stored entries must be copied out before Clear, as they are added back one by one below.
    // This changes the book in memory; the file waits for Save in accept.
    book.GetAll(storedNames, storedNumbers);
    book.Clear();
    QStringList put;
    const auto putName = [&](const QString& name) {
        // The name is noted even when the dialog has no entry for it. That is how a deletion
        // works: nothing is added, and further stored entries of the name are skipped.
        put.append(name);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                book.Add(names[i], numbers[i]);
        }
    };
    for (qsizetype i = 0; i < storedNames.size(); ++i) {
        if (!changed.contains(storedNames[i]))
            book.Add(storedNames[i], storedNumbers[i]);
        else if (!put.contains(storedNames[i]))
            putName(storedNames[i]);
    }
    // What remains are changed names the stored book does not have, such as new ones; they go to
    // the end.
    for (const QString& name : std::as_const(names)) {
        if (changed.contains(name) && !put.contains(name))
            putName(name);
    }
}

} // namespace gsm_address_book_dlg

// Builds the controls and wires the commands; the rows and the read-only state come later, in
// OnInitDialog. The context is copied, but its references still point at the caller's objects.
CGsmAddressBookDlg::CGsmAddressBookDlg(QWidget* parent, const GsmAddressBookContext& context)
    : CBaseDialog(IDD, parent, context.geometry)
    , m_context(context)
    , m_list(new ui::CColorListCtrl(this))
    , m_rows(new QStandardItemModel(0, 2, this))
{
    setWindowTitle(QStringLiteral("GSM Address Book"));
    SetTemplateSize(260, 160);
    PlaceControl(m_list, IDC_LIST, { 7, 7, 246, 124 });
    // The ids given here are how the controls are found again, as OnInitDialog does with IDOK.
    auto* ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 149, 139, 50, 14 });
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 203, 139, 50, 14 });
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CGsmAddressBookDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CGsmAddressBookDlg::reject);
    static constexpr ResizeEntry kResize[] = {
        { IDC_LIST, 2, 2, 0, 0 },
        { IDOK, 0, 0, 2, 2 },
        { IDCANCEL, 0, 0, 2, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));
    LoadToolbar(AddressBookToolbar(), m_list, true);

    m_list->SetSourceModel(m_rows);
    ui::CommandMap& commands = Commands();
    commands.OnCommand(ID_NEW, this, &CGsmAddressBookDlg::onNew);
    commands.OnCommand(ID_COPY, this, &CGsmAddressBookDlg::onCopy);
    commands.OnCommand(ID_DELETE, this, &CGsmAddressBookDlg::onDelete);
    commands.OnCommand(ID_PROPERTIES, this, &CGsmAddressBookDlg::onProperties);
    commands.OnCommand(ID_EXPORT, this, &CGsmAddressBookDlg::onExport);
    // These handlers read m_readOnly and the selection when they run, not now, so they follow the
    // state that OnInitDialog sets. Export depends only on there being rows, as it changes nothing
    // and is allowed in a read-only book.
    commands.OnUpdateCommand(ID_NEW, [this](QAction& action) { action.setEnabled(!m_readOnly); });
    commands.OnUpdateCommand(
        ID_COPY, [this](QAction& action) { action.setEnabled(!m_readOnly && selectedCount() == 1); });
    commands.OnUpdateCommand(
        ID_PROPERTIES, [this](QAction& action) { action.setEnabled(!m_readOnly && selectedCount() == 1); });
    commands.OnUpdateCommand(
        ID_DELETE, [this](QAction& action) { action.setEnabled(!m_readOnly && selectedCount() > 0); });
    commands.OnUpdateCommand(ID_EXPORT, [this](QAction& action) { action.setEnabled(m_rows->rowCount() > 0); });
    // A double click does not go through the toolbar action, so the condition for Properties is
    // tested again here.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_readOnly && selectedCount() == 1)
            onProperties();
    });
}

void CGsmAddressBookDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Kept without the " *", so that markChanged can run many times and still show one star.
    m_caption = windowTitle();
    m_list->SetColumns({ { QStringLiteral("Name") }, { QStringLiteral("Number") } });
    m_list->SetFullRowSelect(true);
    CGsmAddressBook book(m_context.definitions);
    QString error;
    const bool read = book.Load(nullptr, error);
    // Checked here, where the book is edited and written, whichever window
    // opened the dialog.
    if (!read || !m_context.privileges.HasPrivilege(shell::Privilege::EditGsmAddressBook)) {
        // Set for a failed load and for a missing right alike; only the failed load also shows a
        // message. Nothing in the dialog sets it back.
        m_readOnly = true;
        if (QWidget* ok = GetDlgItem(IDOK))
            ok->setEnabled(false);
    }
    if (!read)
        m_context.boxes.showError(m_caption, QStringLiteral("The GSM address book could not be read: %1").arg(error));
    // This is the state that putChanges later compares with, so it must stay as read while the
    // rows are edited.
    book.GetAll(m_readNames, m_readNumbers);
    for (qsizetype i = 0; i < m_readNames.size(); ++i)
        m_rows->appendRow({ gsm_address_book_dlg::cell(m_readNames[i]), gsm_address_book_dlg::cell(m_readNumbers[i]) });
    resort();
}

// Counts rows and not cells, since selectedRows gives one index for each fully selected row.
int CGsmAddressBookDlg::selectedCount() const
{
    return int(m_list->selectionModel()->selectedRows().size());
}

// The texts go in as the starting values and are overwritten only on OK, so callers can return on
// false without undoing anything.
bool CGsmAddressBookDlg::editEntry(QString& name, QString& number)
{
    CGsmAddressDlg entry(this, name, number, m_context.boxes);
    if (entry.exec() != QDialog::Accepted)
        return false;
    name = entry.GetName();
    number = entry.GetNumber();
    return true;
}

void CGsmAddressBookDlg::insertTop(const QString& name, const QString& number)
{
    m_rows->insertRow(0, { gsm_address_book_dlg::cell(name), gsm_address_book_dlg::cell(number) });
}

// Searches the shown rows for the one that maps to the model row, because sorting moves rows in
// the list but not in m_rows.
int CGsmAddressBookDlg::shownRow(int source) const
{
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        if (m_list->SourceRow(row) == source)
            return row;
    }
    return -1;
}

// Run after a row is added or edited, so that it moves to its place by name and the columns fit
// the new text.
void CGsmAddressBookDlg::resort()
{
    m_list->SortByColumn(gsm_address_book_dlg::kName, true);
    m_list->AutoSizeColumns();
}

void CGsmAddressBookDlg::markChanged()
{
    m_changed = true;
    setWindowTitle(m_caption + QStringLiteral(" *"));
}

void CGsmAddressBookDlg::onNew()
{
    QString name;
    QString number;
    if (!editEntry(name, number))
        return;
    insertTop(name, number);
    resort();
    markChanged();
}

void CGsmAddressBookDlg::onCopy()
{
    if (m_list->GetFirstSelected() < 0)
        return;
    const QString name = QStringLiteral("Copy of ") + m_list->GetSelectedText(gsm_address_book_dlg::kName);
    const QString number = m_list->GetSelectedText(gsm_address_book_dlg::kNumber);
    // The selected texts are read before this, as the insertion shifts the model rows and the
    // selection is replaced below.
    insertTop(name, number);
    // The copy is in the list whatever its Properties dialog answers.
    markChanged();
    resort();
    m_list->DeselectAll();
    // The copy is row 0 of the model, but sorting may show it anywhere, so its shown row is looked
    // up. It must be the only selection, because onProperties edits the first selected row.
    m_list->SelectItem(shownRow(0), true);
    onProperties();
}

void CGsmAddressBookDlg::onProperties()
{
    const int row = m_list->GetFirstSelected();
    const int source = m_list->SourceRow(row);
    if (source < 0)
        return;
    // Read from the model row and not the shown one; the same source row takes the new texts
    // below, before the list is sorted again.
    QString name = m_rows->item(source, gsm_address_book_dlg::kName)->text();
    QString number = m_rows->item(source, gsm_address_book_dlg::kNumber)->text();
    if (!editEntry(name, number))
        return;
    gsm_address_book_dlg::setCellText(*m_rows->item(source, gsm_address_book_dlg::kName), name);
    gsm_address_book_dlg::setCellText(*m_rows->item(source, gsm_address_book_dlg::kNumber), number);
    resort();
    markChanged();
}

// Asks first, as the rows go at once from the list. The file keeps them until OK, so Cancel still
// drops the deletion. No new sort is needed: removing rows leaves the order of the others.
void CGsmAddressBookDlg::onDelete()
{
    if (m_context.boxes.ask(QStringLiteral("Delete"), QStringLiteral("Really delete the selected definitions?"), {})
        != BoxAnswer::Yes)
        return;
    m_list->DeleteSelectedItems();
    m_list->AutoSizeColumns();
    markChanged();
}

void CGsmAddressBookDlg::onExport()
{
    // The list's own model is passed and not m_rows, so the export sees the rows in the order
    // shown.
    html::CExportFormat exporter(this, *m_list->model(), m_list->selectionModel(), m_caption, m_context.exports);
    exporter.exec();
}

// Closes the dialog only when there is nothing to save or the save succeeded; each other way out
// returns and leaves the edits in the list.
void CGsmAddressBookDlg::accept()
{
    // Disabling the button does not stop a direct call of this public method, so the state is
    // tested here too.
    if (m_readOnly)
        return;
    if (m_changed) {
        // An empty list would remove the entries the dialog had read, so it takes a Yes; any other
        // answer goes back to the dialog.
        const int count = m_list->model()->rowCount();
        if (count == 0
            && m_context.boxes.ask(QStringLiteral("Save Address Book"),
                   QStringLiteral("There are no entries in the GSM address book.\n")
                       + QStringLiteral("If you continue the address book will be empty.\n\nContinue?"),
                   {})
                != BoxAnswer::Yes)
            return;
        // Another console may have saved the book since the dialog read it:
        // it is read again and only this dialog's changes are put over it.
        CGsmAddressBook book(m_context.definitions);
        const QStringList names = m_list->GetItemsToArray(gsm_address_book_dlg::kName);
        const QStringList numbers = m_list->GetItemsToArray(gsm_address_book_dlg::kNumber);
        QString error;
        const bool read = book.Load(nullptr, error);
        if (read)
            gsm_address_book_dlg::putChanges(book, m_readNames, m_readNumbers, names, numbers);
        // A failed load skips Save, so the file is not overwritten from a book that was not read.
        // The message shows the error of whichever step failed.
        if (!read || !book.Save(error)) {
            m_context.boxes.showError(
                m_caption, QStringLiteral("The GSM address book could not be saved: %1").arg(error));
            return;
        }
        // Only after a successful save, so that the console's book takes in the merged entries,
        // those of another console included.
        m_context.consoleBook.Load(nullptr, error);
    }
    CBaseDialog::accept();
}

// Asks only when there are changes to lose; without them the dialog closes at once.
void CGsmAddressBookDlg::reject()
{
    if (m_changed
        && m_context.boxes.ask(QStringLiteral("Cancel"), QStringLiteral("You have made changes - really cancel?"), {})
            != BoxAnswer::Yes)
        return;
    CBaseDialog::reject();
}

} // namespace tw::alarms
