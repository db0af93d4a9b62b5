/*
 * Finds the custom displays that declare a requested autostart title and starts one of them.
 * OnInitDialog prepares the table and the progress bar and posts a message to the dialog, whose
 * handler OnSearch fills the table through SearchList; the number of rows then decides whether the
 * dialog ends, starts the single display or waits for a choice. A row keeps a location code and a
 * title, not a pointer. OnStart leads these back to a display through ListAt, so the mappings have
 * to keep their order from the search to the start.
 */
#include "console/shell/ui/CStartDisplayDlg.h"

#include "console/access/DefinitionAccess.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/customdisplay/CusDspList.h"
#include "console/guiservices/CImageListHelper.h"
#include "console/guiservices/CListViewHelper.h"
#include "console/ui/BusyState.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tw::shell {

CStartDisplayDlg::CStartDisplayDlg(QWidget* parent, StartDisplayRequest request, StartDisplaySources& sources,
    StartDisplayHost& host, const access::CSessionAccount& account, MessageBoxPresenter& boxes)
    : CBaseDialog(IDD, parent, nullptr)
    , m_request(std::move(request))
    , m_sources(sources)
    , m_host(host)
    , m_account(account)
    , m_boxes(boxes)
{
    setWindowTitle(QStringLiteral("Starting Display..."));
    DisableGeometrySave();
    DisableGeometryRestore();
    m_list = new QTableWidget(this);
    SetControlId(m_list, IDC_DISPLAYS);
    // The displays have no label: they are the dialog, named as it is
    // captioned while it searches and while it offers a choice.
    m_list->setAccessibleName(windowTitle());
    connect(this, &QWidget::windowTitleChanged, m_list, &QWidget::setAccessibleName);
    auto* line = new QFrame(this);
    SetControlId(line, IDC_LINE);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_progress = new ui::CGradientProgressCtrl(this);
    SetControlId(m_progress, IDC_PROGRESS);
    m_progress->setMinimumHeight(16);
    m_start = new ui::CMyXTButton(this);
    m_start->setText(QStringLiteral("&Start"));
    SetControlId(m_start, IDOK);
    m_cancel = new ui::CMyXTButton(this);
    m_cancel->setText(QStringLiteral("Cancel"));
    SetControlId(m_cancel, IDCANCEL);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(line);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(m_start, &QPushButton::clicked, this, &CStartDisplayDlg::OnStart);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableWidget::itemDoubleClicked, this, &CStartDisplayDlg::OnStart);
    m_messages.On(RegisteredMessage::Start, &CStartDisplayDlg::OnSearch);
}

void CStartDisplayDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_start->SetButtonIcon(ui::IDB_START, Qt::white);
    m_cancel->SetButtonIcon(ui::IDB_ABORT);
    ui::CImageListHelper images;
    for (const int bitmap : { ui::IDB_OWN_DISPLAYS, ui::IDB_MAPPED_LIBRARY, ui::IDB_MAPPED_USER })
        images.AddBitmap(bitmap);
    images.CreateMasked(Qt::magenta);
    m_images = images.GetImageList();
    ui::CListViewHelper helper(m_list);
    helper.SetReportView();
    const ui::ListColumn columns[]
        = { { QStringLiteral("Location"), Qt::AlignLeft }, { QStringLiteral("Title"), Qt::AlignLeft } };
    helper.SetColumns(columns);
    helper.SetStyle(false, true, false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The bar starts at 1, so the range holds one more than the displays to look through. With 3
    // own displays, one mapping of 4 and one without a list the range ends at 1 + 3 + 4 = 8, and
    // the seven steps from position 1 reach it. The favourites are not counted, since their search
    // does not step the bar.
    int count = 1 + m_sources.OwnDisplays().GetCount();
    for (const StartDisplaySources::Mapping& mapping : m_sources.Mappings()) {
        if (mapping.displays != nullptr)
            count += mapping.displays->GetCount();
    }
    m_progress->SetRange(0, count);
    m_progress->SetStep(1);
    m_progress->SetPos(1);
    m_progress->UseThemeColors(true);
    m_progress->ShowText(false);
    m_start->setEnabled(false);
    m_cancel->setEnabled(false);
    // Posting lets the initialisation return before the search begins in the event loop. The flag
    // keeps it to one search even if the initialisation runs again: SearchList only appends, so a
    // second search would list each display found twice.
    if (!m_started) {
        m_started = true;
        QCoreApplication::postEvent(
            this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), 0, 0));
    }
}

void CStartDisplayDlg::SearchList(
    customdisplay::CCusDspList& list, const QString& location, int code, int icon, bool step)
{
    for (int index = 0; index < list.GetCount(); ++index) {
        // Stepping comes before the filter, so displays that do not match move the bar too and it
        // agrees with the count of OnInitDialog.
        if (step)
            m_progress->StepIt();
        const customdisplay::CCusDspDef& display = list.GetAt(index);
        if (!display.GetAutostartTitles().contains(m_request.title)
            || !access::CDefinitionAccess(display.GetAccess(), m_account).CanExecute())
            continue;
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        auto* first = new QTableWidgetItem(location);
        first->setData(Qt::UserRole, code);
        first->setData(kIconRole, icon);
        first->setIcon(QIcon(m_images.value(icon)));
        m_list->setItem(row, LocationColumn, first);
        m_list->setItem(row, TitleColumn, new QTableWidgetItem(display.GetTitle()));
        // The search holds up the event loop, so a plain update would show the new row only after
        // it.
        if (step)
            m_list->repaint();
    }
    if (step)
        m_progress->Redraw();
}

void CStartDisplayDlg::OnSearch(qint64, qint64)
{
    {
        // The block ends the busy cursor before the switch below, so neither the message box nor
        // the choice comes up under it.
        const ui::CBusyCursor busy;
        SearchList(m_sources.OwnDisplays(), QStringLiteral("Own"), StartDisplayHost::kOwnLocation, OwnIcon, true);
        // A mapping's index in this list is its location code. Mappings without a list are skipped
        // but keep their place: of three mappings, the second without a list, the rows get the
        // codes 0 and 2, which ListAt looks up in the same way.
        const std::vector<StartDisplaySources::Mapping> mappings = m_sources.Mappings();
        for (std::size_t index = 0; index < mappings.size(); ++index) {
            if (mappings[index].displays != nullptr)
                SearchList(*mappings[index].displays, mappings[index].name, static_cast<int>(index),
                    mappings[index].library ? LibraryIcon : UserIcon, true);
        }
        if (m_list->rowCount() == 0) {
            if (customdisplay::CCusDspList* favourites = m_sources.FavouriteDisplays())
                SearchList(
                    *favourites, QStringLiteral("Favorite"), StartDisplayHost::kFavouriteLocation, OwnIcon, false);
        }
        ui::CListViewHelper(m_list).AutoSizeColumn(LocationColumn);
    }
    m_start->setEnabled(true);
    m_cancel->setEnabled(true);
    switch (m_list->rowCount()) {
    case 0:
        m_boxes.showError(m_request.title, QStringLiteral("No matching displays found."));
        reject();
        break;
    case 1:
        m_list->selectRow(0);
        OnStart();
        break;
    default:
        m_list->selectRow(0);
        m_progress->hide();
        setWindowTitle(QStringLiteral("Select A Display..."));
        break;
    }
}

// Turns a row's location code back into its list. The two fixed codes are tested first; any other
// is an index into the mappings, which are asked for afresh. The result is null for an index
// outside them, for a mapping without a list and when there are no favourites.
customdisplay::CCusDspList* CStartDisplayDlg::ListAt(int location)
{
    if (location == StartDisplayHost::kOwnLocation)
        return &m_sources.OwnDisplays();
    if (location == StartDisplayHost::kFavouriteLocation)
        return m_sources.FavouriteDisplays();
    const std::vector<StartDisplaySources::Mapping> mappings = m_sources.Mappings();
    return location >= 0 && std::size_t(location) < mappings.size() ? mappings[std::size_t(location)].displays
                                                                    : nullptr;
}

void CStartDisplayDlg::OnStart()
{
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const ui::CBusyCursor busy;
    const int row = selected.first()->row();
    const int location = m_list->item(row, LocationColumn)->data(Qt::UserRole).toInt();
    customdisplay::CCusDspList* list = ListAt(location);
    const customdisplay::CCusDspDef* display
        = list != nullptr ? list->Find(m_list->item(row, TitleColumn)->text()) : nullptr;
    // The list or the display can have gone since the search; the dialog then ends without a
    // message and starts nothing.
    if (display == nullptr) {
        reject();
        return;
    }
    // The filter works on a copy, so m_request stays as received. Agents A, B and C with B
    // undefined go on as A and C, in that order; when none is defined the display still starts,
    // with an empty agent list.
    StartDisplayRequest request = m_request;
    request.agents.clear();
    for (const QString& agent : std::as_const(m_request.agents)) {
        if (m_sources.IsDefinedAgent(agent))
            request.agents << agent;
    }
    m_host.StartDisplay(*display, location, request);
    accept();
}

} // namespace tw::shell
