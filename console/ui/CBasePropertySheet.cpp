/*
 * Builds a tabbed sheet and keeps its screen position. OnInitDialog shows the pages in turn,
 * selects the first one wanted and restores the position; later moves save it through a delayed
 * timer. m_bPlacementLoaded ties the two halves together, since saving does nothing until a
 * restore has run.
 */
#include "console/ui/CBasePropertySheet.h"

#include "console/base/SettingsStore.h"
#include "console/ui/CBasePropertyPage.h"
#include "console/ui/ScreenFit.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw::ui {

// The base class gets no store; m_store serves the position alone.
CBasePropertySheet::CBasePropertySheet(const QString& caption, QWidget* parent, int selectedPage, SettingsStore* store)
    : CBaseDialog(0, parent, nullptr)
    , m_store(store)
    , m_tabs(new QTabWidget(this))
    , m_nSelectedPage(selectedPage)
{
    setWindowTitle(caption);
    DisableGeometrySave();
    HideSizeGrip();
    SetResizable(false);
    auto* buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), IDOK);
    SetControlId(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    m_placementTimer.setSingleShot(true);
    m_placementTimer.setInterval(kPositionSaveMs);
    connect(&m_placementTimer, &QTimer::timeout, this, [this] { RestoreSavePlacement(false); });
}

void CBasePropertySheet::AddPage(CBasePropertyPage* page)
{
    m_tabs->addTab(page, page->Caption());
}

int CBasePropertySheet::GetPageCount() const
{
    return m_tabs->count();
}

CBasePropertyPage* CBasePropertySheet::GetPage(int index) const
{
    // An index out of range gives null, as QTabWidget has no widget there.
    return qobject_cast<CBasePropertyPage*>(m_tabs->widget(index));
}

int CBasePropertySheet::GetActiveIndex() const
{
    return m_tabs->currentIndex();
}

void CBasePropertySheet::SetActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
}

void CBasePropertySheet::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Every page is shown once, so that each is initialised at its place in
    // the sheet before any resizing.
    layout()->activate();
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setCurrentIndex(i);
    // Must follow the loop, which leaves the last page current. A selected page of 5 in a sheet of
    // 3 opens page 0.
    m_tabs->setCurrentIndex(m_nSelectedPage >= 0 && m_nSelectedPage < m_tabs->count() ? m_nSelectedPage : 0);
    // Comes last because the restore fits the sheet on the screen with the size it has by now.
    if (m_bRestorePlacement)
        RestoreSavePlacement(true);
}

QString CBasePropertySheet::PlacementKey() const
{
    return QStringLiteral("Property Sheet %1").arg(m_strName);
}

void CBasePropertySheet::RestoreSavePlacement(bool load)
{
    if (m_store == nullptr)
        return;
    const QString name = PlacementKey() + QStringLiteral(" Rect");
    if (!load) {
        if (m_bPlacementLoaded) {
            const QRect r = geometry();
            // The right and bottom edges are exclusive: left 100 and width 400 store 500, where
            // QRect::right() would give 499.
            m_store->SetIntArray(name, { r.left(), r.left() + r.width(), r.top(), r.top() + r.height() });
        }
        return;
    }
    const QList<qint32> stored = m_store->GetIntArray(name);
    // The list { 100, 500, 50, 350 } puts the sheet at (100, 50) in its current size. A list of
    // another length, or a left of 0, leads to the default position.
    if (stored.size() == 4 && stored[0] > 0 && stored[1] > 0 && stored[1] != stored[0] && stored[3] != stored[2])
        setGeometry(FitOnScreen(QRect(QPoint(stored[0], stored[2]), size())));
    else
        SetDefaultPosition(0, true);
    // Set on the default path too, so that a sheet with nothing stored yet starts saving its
    // moves.
    m_bPlacementLoaded = true;
}

void CBasePropertySheet::moveEvent(QMoveEvent* event)
{
    CBaseDialog::moveEvent(event);
    // Each move restarts the timer, so a steady drag writes to the store once, after it pauses.
    m_placementTimer.start();
}

} // namespace tw::ui
