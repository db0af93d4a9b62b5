/*
 * Runs a dialog in which entries move between an available and a selected list, the available one
 * seen through a filter proxy. Build creates the controls, models and connections, and
 * OnInitDialog fills them and restores the saved filter. The move handlers rewrite the models as
 * sorted lists without duplicates, while typing in the filter field starts a timer whose handler
 * rebuilds the available list and applies the text. m_astrAvailable keeps the caller's list for
 * that rebuild, and m_astrSelected takes the result when the dialog is accepted.
 */
#include "console/ui/CMultiSelect.h"

#include "console/base/SettingsStore.h"
#include "console/core/TitleKey.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/EntriesFilterProxy.h"
#include "console/ui/core/EntriesModel.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace tw::ui {

namespace {

// Sorts by QString's own comparison, which is case-sensitive: "b", "a", "b" becomes "a", "b",
// while "A" and "a" both stay.
QStringList SortedWithoutDuplicates(QStringList entries)
{
    std::stable_sort(entries.begin(), entries.end());
    entries.removeDuplicates();
    return entries;
}

// Drops each occurrence of a removed text, compared exactly, and keeps the order of the rest.
QStringList Without(const QStringList& entries, const QStringList& removed)
{
    QStringList kept;
    for (const QString& entry : entries) {
        if (!removed.contains(entry))
            kept.append(entry);
    }
    return kept;
}

} // namespace

CMultiSelect::CMultiSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
    const QRect& place, const QString& available, const QString& selected)
    : CBaseDialog(IDD, parent, localStore)
    , m_settings(settings)
    , m_rcPlace(place)
    , m_astrAvailable(SplitEntries(available))
    , m_astrSelected(SplitEntries(selected))
{
    Build(title);
}

CMultiSelect::CMultiSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
    const QStringList& available, const QStringList& selected)
    : CBaseDialog(IDD, parent, localStore)
    , m_settings(settings)
    , m_astrAvailable(available)
    , m_astrSelected(selected)
{
    Build(title);
}

void CMultiSelect::Build(const QString& title)
{
    m_strTitle = title.trimmed();
    // The settings names carry a key made from the title, so that dialogs with different titles
    // can keep separate filters. It is computed from the title as passed, not the trimmed one. A
    // key of 0x1A2B gives "CMultiSelect 00001A2B On".
    const quint32 key = TitleKey(title);
    m_strKeyOn = QString::asprintf("CMultiSelect %08X On", key);
    m_strKeyFilter = QString::asprintf("CMultiSelect %08X Stg", key);
    SetGeometryKeyName(title);

    SetTemplateSize(169, 135);
    m_labelFilter = PlaceControl(new QLabel(QStringLiteral("Select:"), this), IDC_SELECT_LABEL, { 4, 6, 28, 8 });
    m_editFilter = PlaceControl(new QLineEdit(this), IDC_FILTER, { 33, 4, 132, 12 });
    m_labelFilter->setBuddy(m_editFilter);
    m_listAvailable = PlaceControl(new CColorListCtrl(this), IDC_AVAILABLE, { 4, 4, 62, 106 });
    m_listSelected = PlaceControl(new CColorListCtrl(this), IDC_SELECTED, { 103, 4, 62, 106 });
    const auto button = [this](int id, int bitmap, int y) {
        auto* button = PlaceControl(new CMyXTButton(this), id, { 70, y, 29, 14 });
        button->SetupButton(bitmap);
        return button;
    };
    m_btnAdd = button(IDC_ADD, IDB_ADD, 20);
    m_btnAddAll = button(IDC_ADD_ALL, IDB_ADD_ALL, 38);
    m_btnRemove = button(IDC_REMOVE, IDB_REMOVE, 56);
    m_btnRemoveAll = button(IDC_REMOVE_ALL, IDB_REMOVE_ALL, 74);
    m_btnFilter = button(IDC_FILTER_PANEL, IDB_FILTER, 92);
    auto* ok = PlaceControl(new CMyXTButton(this), IDOK, { 4, 116, 50, 14 });
    auto* cancel = PlaceControl(new CMyXTButton(this), IDCANCEL, { 58, 116, 50, 14 });
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QStringLiteral("Cancel"));
    ok->SetupButton(IDB_CONTINUE);
    cancel->SetupButton(IDB_ABORT);
    ok->setDefault(true);

    m_available = new EntriesModel(this);
    const QString availableHeading = QStringLiteral("Available");
    const QString selectedHeading = QStringLiteral("Selected");
    m_available->SetHeading(availableHeading);
    // The proxy sits between the available model and its list: what the user sees and selects
    // there are the proxy's rows, while m_available also holds the entries the filter hides.
    m_filtered = new EntriesFilterProxy(this);
    m_filtered->setSourceModel(m_available);
    m_selected = new EntriesModel(this);
    m_selected->SetHeading(selectedHeading);
    // Each list is named as its heading reads.
    m_listAvailable->setAccessibleName(availableHeading);
    m_listSelected->setAccessibleName(selectedHeading);
    m_listAvailable->SetSourceModel(m_filtered);
    m_listSelected->SetSourceModel(m_selected);

    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(kFilterTimerMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &CMultiSelect::OnFilterTimer);
    // Each change restarts the single-shot timer, so the filter runs once, kFilterTimerMs after
    // the last keystroke.
    connect(m_editFilter, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(); });
    connect(m_btnAdd, &QPushButton::clicked, this, &CMultiSelect::OnAdd);
    connect(m_btnAddAll, &QPushButton::clicked, this, &CMultiSelect::OnAddAll);
    connect(m_btnRemove, &QPushButton::clicked, this, &CMultiSelect::OnRemove);
    connect(m_btnRemoveAll, &QPushButton::clicked, this, &CMultiSelect::OnRemoveAll);
    connect(m_btnFilter, &QPushButton::clicked, this, &CMultiSelect::OnFilterPanel);
    connect(ok, &QPushButton::clicked, this, &CMultiSelect::accept);
    connect(cancel, &QPushButton::clicked, this, &CMultiSelect::reject);
    connect(m_listAvailable, &QAbstractItemView::doubleClicked, this, &CMultiSelect::OnAdd);
    connect(m_listSelected, &QAbstractItemView::doubleClicked, this, &CMultiSelect::OnRemove);
    // This has to follow SetSourceModel, because a Qt view gets a new selection model along with a
    // new model and connections to the old one would go silent.
    for (CColorListCtrl* list : { m_listAvailable, m_listSelected }) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CMultiSelect::UpdateButtons);
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &CMultiSelect::UpdateButtons);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &CMultiSelect::UpdateButtons);
    }

    static const ResizeEntry table[] = {
        { IDC_AVAILABLE, 1, 2, 0, 0 },
        { IDC_SELECTED, 1, 2, 1, 0 },
        { IDC_REMOVE, 0, 0, 1, 1 },
        { IDC_REMOVE_ALL, 0, 0, 1, 1 },
        { IDC_ADD, 0, 0, 1, 1 },
        { IDC_ADD_ALL, 0, 0, 1, 1 },
        { IDC_FILTER_PANEL, 0, 0, 1, 1 },
        { IDC_FILTER, 2, 0, 0, 0 },
        { IDOK, 0, 0, 2, 2 },
        { IDCANCEL, 0, 0, 2, 2 },
    };
    // The count must equal the number of rows in the table above.
    SetResizeTable(table, 10);
}

void CMultiSelect::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The panel must start hidden, since OnFilterPanel toggles it and is called below to open it.
    m_editFilter->hide();
    m_labelFilter->hide();
    // An entry the caller lists on both sides shows up only among the selected ones.
    m_available->SetEntries(Without(m_astrAvailable, m_astrSelected));
    m_selected->SetEntries(m_astrSelected);
    for (CColorListCtrl* list : { m_listAvailable, m_listSelected }) {
        list->AutoSizeColumns(false, -1);
        list->SetFullRowSelect(true);
    }
    setWindowTitle(m_strTitle);
    if (m_rcPlace.width() > 0 && m_rcPlace.height() > 0)
        PlaceBelow();
    if (m_settings != nullptr) {
        // Setting a non-empty text fires textChanged and so starts the timer: the saved filter
        // takes effect shortly afterwards, whether or not the panel is opened.
        m_editFilter->setText(m_settings->GetString(m_strKeyFilter, QString()));
        if (m_settings->GetBool(m_strKeyOn, false))
            OnFilterPanel();
    }
    UpdateButtons();
}

void CMultiSelect::PlaceBelow()
{
    // screenAt gives null when the rectangle's centre lies on no screen; the dialog's own screen
    // is used then.
    const QScreen* screen = QGuiApplication::screenAt(m_rcPlace.center());
    if (screen == nullptr)
        screen = this->screen();
    const QRect work = screen->availableGeometry();
    // The frame's size is known once the window exists.
    winId();
    const QSize frame = frameGeometry().size() - size();
    // The limit of two thirds applies to the window with its frame, so the frame is subtracted: on
    // a work area 1920 wide with a frame of 16, the inner width is at most 1280 - 16 = 1264.
    resize(std::min(width(), work.width() * 2 / 3 - frame.width()),
        std::min(height(), work.height() * 2 / 3 - frame.height()));
    // The window with its frame goes just below the rectangle, moved back
    // inside the work area where it would stick out.
    const QSize outer = size() + frame;
    // QRect::right() and bottom() are the last pixels inside, hence the + 1. With the work area
    // ending at 1919 and a window 400 wide, left is at most 1520, so a rectangle starting at 1700
    // gets the window at 1520.
    move(std::min(m_rcPlace.left(), work.right() + 1 - outer.width()),
        std::min(m_rcPlace.bottom() + 1, work.bottom() + 1 - outer.height()));
}

void CMultiSelect::OnAdd()
{
    const QStringList moved = m_listAvailable->GetSelectedTexts(0);
    if (moved.isEmpty())
        return;
    // The whole selected list is sorted again, so an order the caller gave it is lost with the
    // first entry added.
    m_selected->SetEntries(SortedWithoutDuplicates(m_selected->Entries() + moved));
    m_listAvailable->DeleteSelectedItems();
    m_listSelected->AutoSizeColumn(0);
    UpdateButtons();
}

void CMultiSelect::OnAddAll()
{
    QStringList moved;
    // Reads the proxy's rows, so entries the filter hides are not moved. The texts are gathered
    // before either model changes, as the rows would shift under the loop.
    for (int row = 0; row < m_filtered->rowCount(); ++row)
        moved.append(m_filtered->index(row, 0).data().toString());
    m_selected->SetEntries(SortedWithoutDuplicates(m_selected->Entries() + moved));
    m_available->SetEntries(Without(m_available->Entries(), moved));
    m_listSelected->AutoSizeColumn(0);
    UpdateButtons();
}

void CMultiSelect::OnRemove()
{
    const QStringList moved = m_listSelected->GetSelectedTexts(0);
    if (moved.isEmpty())
        return;
    // Entries moved back stay in sight until the next filter pass.
    m_filtered->Pin(moved);
    m_available->SetEntries(SortedWithoutDuplicates(m_available->Entries() + moved));
    m_listSelected->DeleteSelectedItems();
    m_listAvailable->AutoSizeColumn(0);
    UpdateButtons();
}

void CMultiSelect::OnRemoveAll()
{
    // The copy is taken first, because it is still needed after the selected model has been
    // emptied.
    const QStringList moved = m_selected->Entries();
    m_filtered->Pin(moved);
    m_available->SetEntries(SortedWithoutDuplicates(m_available->Entries() + moved));
    m_selected->SetEntries({});
    m_listAvailable->AutoSizeColumn(0);
    UpdateButtons();
}

// Opens or closes the filter row by moving the top edge of both lists while their bottom edges
// stay. With a field 20 high, d is 30: a list from y 8 starts at 38 and is 30 shorter, and closing
// reverses this. Closing leaves the filter text in place, so it goes on filtering.
void CMultiSelect::OnFilterPanel()
{
    const int d = m_editFilter->height() + 10;
    // isHidden reports the field's own state; isVisible would be false for an open field too until
    // the dialog itself is shown.
    const bool show = m_editFilter->isHidden();
    m_editFilter->setVisible(show);
    m_labelFilter->setVisible(show);
    for (CColorListCtrl* list : { m_listAvailable, m_listSelected }) {
        const QRect place = list->geometry();
        list->setGeometry(show ? place.adjusted(0, d, 0, 0) : place.adjusted(0, -d, 0, 0));
    }
    if (show)
        m_editFilter->setFocus();
    CaptureControlRects(true);
}

void CMultiSelect::OnFilterTimer()
{
    // Starting from the caller's list brings back its order, which the handlers for removing
    // entries replace by a sorted one.
    m_available->SetEntries(Without(m_astrAvailable, m_selected->Entries()));
    m_filtered->SetFilter(m_editFilter->text());
}

void CMultiSelect::UpdateButtons()
{
    m_btnRemove->setEnabled(ListHasSelection(*m_listSelected));
    m_btnRemoveAll->setEnabled(m_listSelected->model()->rowCount() > 0);
    m_btnAdd->setEnabled(ListHasSelection(*m_listAvailable));
    // Counts the rows in view, so a filter that matches nothing disables the button although
    // entries remain in m_available.
    m_btnAddAll->setEnabled(m_listAvailable->model()->rowCount() > 0);
}

// Settings and result are written here alone, so cancelling leaves the saved filter and
// m_astrSelected as they were. The result is read from the list before the base class closes the
// dialog.
void CMultiSelect::accept()
{
    if (m_settings != nullptr) {
        m_settings->SetBool(m_strKeyOn, !m_editFilter->isHidden());
        m_settings->SetString(m_strKeyFilter, m_editFilter->text());
    }
    m_astrSelected = m_listSelected->GetItemsToArray(0);
    CBaseDialog::accept();
}

} // namespace tw::ui
