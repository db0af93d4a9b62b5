/*
 * Lets the user pick one entry from a list narrowed by a filter text. Entries go from the model
 * through the filter proxy to the list; typing restarts a timer, and its timeout applies the
 * filter and restores the selection where it can. OnInitDialog fills the model and applies the
 * stored filter directly, before the timer may run. Each path to OK ends in accept, which checks
 * the selection, stores the filter and keeps the picked text.
 */
#include "console/ui/CSingleSelect.h"

#include "console/base/SettingsStore.h"
#include "console/core/TitleKey.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/EntriesFilterProxy.h"
#include "console/ui/core/EntriesModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

namespace tw::ui {

CSingleSelect::CSingleSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
    const QRect&, const QString& entries, const QString& selection)
    : CBaseDialog(IDD, parent, localStore)
    , m_entries(new EntriesModel(this))
    , m_filtered(new EntriesFilterProxy(this))
    , m_settings(settings)
    , m_strTitle(title.trimmed())
    , m_astrEntries(SplitEntries(entries))
    , m_strSelection(selection)
{
    // Taken from the title as given, not the trimmed m_strTitle. The format pads to eight hex
    // digits: a key of 0x1A2B gives "CSingleSelect 00001A2B On".
    const quint32 key = TitleKey(title);
    m_strKeyOn = QString::asprintf("CSingleSelect %08X On", key);
    m_strKeyFilter = QString::asprintf("CSingleSelect %08X Stg", key);
    SetGeometryKeyName(title);
    HideSizeGrip();

    SetTemplateSize(97, 133);
    auto* label = PlaceControl(new QLabel(QStringLiteral("Select:"), this), IDC_SELECT_LABEL, { 4, 6, 28, 8 });
    m_editFilter = PlaceControl(new QLineEdit(this), IDC_FILTER, { 33, 4, 60, 12 });
    label->setBuddy(m_editFilter);
    m_list = PlaceControl(new CColorListCtrl(this), IDC_LIST, { 4, 20, 89, 90 });
    auto* ok = PlaceControl(new CMyXTButton(this), IDOK, { 4, 115, 42, 14 });
    auto* cancel = PlaceControl(new CMyXTButton(this), IDCANCEL, { 51, 115, 42, 14 });
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QStringLiteral("Cancel"));
    ok->SetupButton(IDB_CONTINUE);
    cancel->SetupButton(IDB_ABORT);
    m_btnOK = ok;
    m_btnOK->setDefault(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->hide();

    const QString heading = QStringLiteral("Available");
    m_entries->SetHeading(heading);
    // The heading is hidden; the list is still named as it reads.
    m_list->setAccessibleName(heading);
    m_filtered->setSourceModel(m_entries);
    m_list->SetSourceModel(m_filtered);

    // Each change restarts the single shot, so changes at 0, 100 and 200 ms cause one filter pass,
    // at about 450 ms.
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(kFilterTimerMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &CSingleSelect::OnFilterTimer);
    connect(m_editFilter, &QLineEdit::textChanged, this, [this] {
        if (m_bInitialised)
            m_filterTimer.start();
    });
    // Connected after SetSourceModel, because a Qt view can replace its selection model when it is
    // given a model.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSingleSelect::UpdateOk);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        accept();
        UpdateOk();
    });
    connect(m_btnOK, &QPushButton::clicked, this, &CSingleSelect::accept);
    connect(cancel, &QPushButton::clicked, this, &CSingleSelect::reject);

    static const ResizeEntry table[] = {
        { IDC_LIST, 2, 2, 0, 0 },
        { IDC_FILTER, 2, 0, 0, 0 },
        { IDOK, 0, 0, 2, 2 },
        { IDCANCEL, 0, 0, 2, 2 },
    };
    SetResizeTable(table, 4);
}

void CSingleSelect::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_entries->SetEntries(m_astrEntries);
    const QString stored = m_settings != nullptr ? m_settings->GetString(m_strKeyFilter, QString()) : QString();
    // Setting the text emits textChanged, but m_bInitialised is still false, so no timer starts;
    // the filter is applied directly below.
    if (!stored.isEmpty())
        m_editFilter->setText(stored);
    m_filtered->SetFilter(m_editFilter->text());
    m_list->AutoSizeColumns(false, -1);
    m_list->SetFullRowSelect(true);
    // The filter is already in force, so a starting selection that it hides cannot be found in the
    // list.
    m_list->SelectItemByText(m_strSelection, 0);
    setWindowTitle(m_strTitle);
    UpdateOk();
    m_bInitialised = true;
}

void CSingleSelect::OnFilterTimer()
{
    // Filtering can drop the selected row, so its text is noted first and selected again only if
    // the new list still holds it.
    const QString remembered = m_list->GetSelectedText(0);
    m_filtered->SetFilter(m_editFilter->text());
    m_list->AutoSizeColumns(false, -1);
    if (!remembered.isEmpty() && m_list->FindItemByText(remembered, 0) >= 0)
        m_list->SelectItemByText(remembered, 0);
    setWindowTitle(QString::asprintf(" %u/%u", unsigned(m_filtered->rowCount()), unsigned(m_entries->rowCount())));
    UpdateOk();
}

void CSingleSelect::UpdateOk()
{
    m_btnOK->setEnabled(ListHasSingleSelection(*m_list));
}

void CSingleSelect::accept()
{
    // A double click gets here without going through the OK button, so its enabled state is no
    // guard. Returning keeps the dialog open and stores nothing.
    if (!ListHasSingleSelection(*m_list))
        return;
    if (m_settings != nullptr) {
        // isHidden tells whether the edit itself was hidden, whatever the state of the window
        // around it.
        m_settings->SetBool(m_strKeyOn, !m_editFilter->isHidden());
        m_settings->SetString(m_strKeyFilter, m_editFilter->text());
    }
    m_strSelection = m_list->GetSelectedText(0);
    CBaseDialog::accept();
}

} // namespace tw::ui
