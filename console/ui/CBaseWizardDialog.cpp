/*
 * Runs a wizard that shows one page at a time beside a side bar and above a row of buttons. Pages
 * are added before the dialog initialises; OnInitDialog then adopts and sizes them. Next, Prev,
 * the side bar and ButtonPress messages all change pages through SetActivePage, which takes the
 * old page's data, calls OnActivatePage and refreshes the buttons. Side bar choices and unforced
 * messages must first pass MayEnter, which relies on the states UpdatePrevNext last stored. Two
 * single-shot timers do the delayed work: laying out pages after a resize and reselecting a page
 * after a show.
 */
#include "console/ui/CBaseWizardDialog.h"

#include "console/base/SettingsStore.h"
#include "console/core/CHelpFile.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/BusyState.h"
#include "console/ui/CGradientLabelButton.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CMyXTOutBarCtrl.h"
#include "console/ui/KitColors.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/TabOrder.h"
#include "console/ui/WizardPage.h"
#include "console/ui/core/WizardNavigation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>

#include <algorithm>

namespace tw::ui {
namespace {

// This caption is also state: OnNext compares the button's text with it to tell Finish from Next,
// so both must use this constant.
const QString kFinish = QStringLiteral("&Finish");

// The user guide, which holds the dialogs' topics.
constexpr int kUserGuide = 3;

// The side bar's images, in the order of its lists; every page shows the first.
constexpr int kSideBarImages[] = { IDI_WIZARD_PAGE, IDI_WIZARD_PAGE_2, IDI_WIZARD_PAGE_3, IDI_WIZARD_PAGE_4,
    IDI_WIZARD_PAGE_5, IDI_WIZARD_PAGE_6, IDI_WIZARD_PAGE_7 };

OutBarImageList sideBarImages(int side)
{
    OutBarImageList images;
    for (const int id : kSideBarImages)
        images.append(LoadIconResource(id).pixmap(side, side));
    return images;
}

// The template's size wins; a page without one is measured by its size hint.
QSize pageSize(const CBaseDialog* page)
{
    return page->TemplateSize().isValid() ? page->TemplateSize() : page->sizeHint();
}

} // namespace

CBaseWizardDialog::CBaseWizardDialog(
    QWidget* parent, MessageBoxPresenter& boxes, SettingsStore* localStore, SettingsStore* settings)
    : CBaseDialog(IDD, parent, localStore)
    , m_boxes(boxes)
    , m_settings(settings)
{
    // Template 272: "Title", 269 x 180 units.
    SetTemplateSize(269, 180);
    // Marks the side bar's place. The resize table handles this frame, and PlaceSideBar makes the
    // real side bar follow it, which is why the side bar has no entry in the table.
    m_wndSideBarPlaceholder = PlaceControl(new QFrame(this), IDC_SIDEBAR_PLACEHOLDER, { 6, 6, 82, 140 });
    m_wndSideBarPlaceholder->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_wndPageArea = PlaceControl(new QFrame(this), IDC_PAGE_AREA, { 98, 24, 166, 122 });
    m_wndPageArea->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Never shown here; only its rectangle is used, to place the pages.
    m_wndPageArea->hide();
    m_wndDescription = PlaceControl(new CGradientLabelButton(this), IDC_DESCRIPTION, { 98, 6, 166, 14 });
    m_wndDescription->setText(QStringLiteral("Description"));
    m_wndDescription->setFocusPolicy(Qt::NoFocus);
    m_wndSeparator = PlaceControl(new QFrame(this), IDC_SEPARATOR, { 8, 154, 254, 1 });
    m_wndSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_wndStepList = PlaceControl(new CWizardStepList(this), IDC_STEP_LIST, { 4, 164, 12, 12 });
    m_wndStepList->hide();
    m_wndStepList->setEnabled(false);
    m_btnOK = PlaceControl(new CMyXTButton(QStringLiteral("&OK"), this), IDOK, { 51, 160, 50, 14 });
    m_btnOK->hide();
    m_btnOK->setEnabled(false);
    m_btnPrev = PlaceControl(new CMyXTButton(QStringLiteral("&Prev"), this), IDC_PREV, { 105, 160, 50, 14 });
    m_btnNext = PlaceControl(new CMyXTButton(QStringLiteral("&Next"), this), IDC_NEXT, { 159, 160, 50, 14 });
    m_btnCancel = PlaceControl(new CMyXTButton(QStringLiteral("&Cancel"), this), IDCANCEL, { 213, 160, 50, 14 });
    for (CMyXTButton* button : { m_btnOK, m_btnPrev, m_btnNext, m_btnCancel })
        button->setAutoDefault(false);
    m_imlLarge = sideBarImages(32);
    m_imlSmall = sideBarImages(16);
    m_colours = &ClassicKitColors();
    m_wndSideBar = new CMyXTOutBarCtrl(m_sideBarState, nullptr, nullptr, this);
    SetControlId(m_wndSideBar, IDC_SIDEBAR);
    m_wndSideBar->hide();

    static const ResizeEntry table[] = {
        { IDC_SIDEBAR_PLACEHOLDER, 0, 2, 0, 0 },
        { IDC_STEP_LIST, 0, 2, 0, 0 },
        { IDC_DESCRIPTION, 2, 0, 0, 0 },
        { IDC_PAGE_AREA, 2, 2, 0, 0 },
        { IDC_SEPARATOR, 2, 0, 0, 2 },
        { IDOK, 0, 0, 2, 2 },
        { IDC_PREV, 0, 0, 2, 2 },
        { IDC_NEXT, 0, 0, 2, 2 },
        { IDCANCEL, 0, 0, 2, 2 },
    };
    SetResizeTable(table, static_cast<int>(std::size(table)));
    HideSizeGrip();

    connect(m_btnNext, &QPushButton::clicked, this, &CBaseWizardDialog::OnNext);
    connect(m_btnPrev, &QPushButton::clicked, this, &CBaseWizardDialog::OnPrev);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The answer goes back to the side bar: 0 refuses the action, 1 allows it.
    m_wndSideBar->SetOwnerQuery([this](int, int code, const CMyXTOutBarCtrl::NotifyRecord& record) {
        return OnSideBarNotify(code, record.index);
    });

    m_messages.On(shell::RegisteredMessage::Sensitivity, &CBaseWizardDialog::OnSensitivity);
    m_messages.On(shell::RegisteredMessage::ButtonPress, &CBaseWizardDialog::OnButtonPress);
    m_messages.On(shell::RegisteredMessage::DisplayData, &CBaseWizardDialog::OnDisplayData);

    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(kLayoutTimerMs);
    connect(&m_layoutTimer, &QTimer::timeout, this, &CBaseWizardDialog::OnLayoutTimer);
    m_reselectTimer.setSingleShot(true);
    m_reselectTimer.setInterval(kReselectTimerMs);
    connect(&m_reselectTimer, &QTimer::timeout, this, &CBaseWizardDialog::OnReselectTimer);
}

CBaseWizardDialog::~CBaseWizardDialog()
{
    // The pages belong to the derived wizard; one that still exists here is
    // not deleted with the wizard's children.
    for (const QPointer<CBaseDialog>& page : std::as_const(m_pages)) {
        // A page already destroyed with the derived wizard has turned its QPointer null, so only
        // living pages are detached.
        if (page)
            page->setParent(nullptr);
    }
}

// The four lists run in parallel, and the position in them is the page number used everywhere
// else. Add pages before OnInitDialog: it takes the page count, fills the side bar and adopts the
// pages once, so a page added later would miss all of that.
void CBaseWizardDialog::AddPage(CBaseDialog* page, quint32 templateId, const QString& title, const QString& description)
{
    m_pages.append(page);
    m_templateIds.append(templateId);
    m_titles.append(title);
    m_descriptions.append(description);
}

CBaseDialog* CBaseWizardDialog::GetPage(int index) const
{
    // Null for an index out of range, and also for a page that has been deleted since it was
    // added.
    return index >= 0 && index < m_pages.size() ? m_pages[index].data() : nullptr;
}

void CBaseWizardDialog::EnableOK(bool enable)
{
    // The flag is kept beside the button because OnInitDialog sets the button from it again.
    m_bOKEnabled = enable;
    m_btnOK->setEnabled(enable);
}

void CBaseWizardDialog::ShowOK(bool show)
{
    m_bOKShown = show;
    m_btnOK->setVisible(show);
}

void CBaseWizardDialog::OnInitDialog()
{
    // The pages are not measured yet at this point, so restoring waits for the RestoreGeometry
    // call below, after the minimum size is known.
    DisableGeometryRestore();
    CBaseDialog::OnInitDialog();
    setWindowTitle(m_strCaption);
    m_btnOK->setEnabled(m_bOKEnabled);
    m_btnOK->setVisible(m_bOKShown);

    // The side bar is given the addresses of the image lists, which is why they are members and
    // not locals.
    m_wndSideBar->SetImageList(&m_imlLarge, CGfxOutBarCtrl::fLargeIconList);
    m_wndSideBar->SetImageList(&m_imlSmall, CGfxOutBarCtrl::fSmallIconList);
    m_wndSideBar->Create(m_wndSideBarPlaceholder->geometry(), this, CGfxOutBarCtrl::fAnimation);
    m_btnOK->SetupButton(IDB_BUTTON_OK);
    m_btnCancel->SetupButton(IDB_BUTTON_CANCEL);
    m_btnNext->SetupButton(IDB_BUTTON_NEXT);
    m_btnPrev->SetupButton(IDB_BUTTON_PREV);
    m_nPageCount = static_cast<int>(m_pages.size());
    m_wndStepList->SetEntries(m_titles);
    m_wndSideBar->AddFolder(QStringLiteral("Pages"), 0);
    for (const QString& title : std::as_const(m_titles))
        m_wndSideBar->InsertItem(0, -1, title, 0, 0);

    // Each page becomes a child of the wizard and initialises itself while
    // still hidden.
    QSize largest(0, 0);
    for (const QPointer<CBaseDialog>& page : std::as_const(m_pages)) {
        if (!page)
            continue;
        // Qt::Widget replaces the dialog's window flags, so the page sits inside the wizard
        // instead of being a window of its own.
        page->setParent(this, Qt::Widget);
        page->show();
        page->hide();
        // Measured after the show, when the page has initialised itself.
        largest = largest.expandedTo(pageSize(page));
    }
    // A page joins the end of the focus chain when it becomes a child, after
    // the buttons; they go back to the end, so that Tab runs through the shown
    // page first and the wizard opens on its first field.
    MoveToEndOfTabOrder(*this, { m_btnOK, m_btnPrev, m_btnNext, m_btnCancel });
    const QSize area = m_wndPageArea->size();
    // The wizard only grows: with an area of 290 x 230 and a largest page of 350 x 200, it gains
    // 60 in width and nothing in height.
    const QSize grow(std::max(largest.width() - area.width(), 0), std::max(largest.height() - area.height(), 0));
    if (grow.width() > 0 || grow.height() > 0)
        resize(size() + grow);
    // The grown size becomes the minimum, so that the user cannot make the page area too small for
    // the largest page.
    SetMinTrackWidth(width());
    SetMinTrackHeight(height());
    for (const QPointer<CBaseDialog>& page : std::as_const(m_pages)) {
        // Set directly, because resizeEvent starts no page layout before m_bInitialised is true.
        if (page)
            page->setGeometry(QRect(m_wndPageArea->pos(), largest));
    }

    // Set before the geometry is restored, so that the resize this may cause also places the side
    // bar and the pages.
    m_bInitialised = true;
    RestoreGeometry();
    // If nothing was restored, the wizard still has its minimum size, and going one pixel above
    // it, say from 600 to 601, is a real size change that brings a resize event.
    resize(std::max(width(), GetMinTrackWidth() + 1), std::max(height(), GetMinTrackHeight() + 1));
    SetActivePage(OpeningPage(m_nStartPage, m_nPageCount));
}

void CBaseWizardDialog::SetActivePage(int index)
{
    // An index outside the list is ignored, so callers may pass on a computed page number
    // unchecked.
    if (index < 0 || index >= m_pages.size())
        return;
    // Done before the same-page return, so that choosing the current page again still puts the
    // side bar's mark right.
    MarkSideBar(index);
    if (index == m_nActive)
        return;
    CBaseDialog* old = GetPage(m_nActive);
    // A page that is a WizardPage can refuse to be left by returning false from TakeData. The cast
    // gives null for other pages and when no page is active, and then nothing is asked.
    if (auto* data = dynamic_cast<WizardPage*>(old); data != nullptr && !data->TakeData())
        return;
    // Runs while m_nActive still names the page being left and that page is still showing.
    OnActivatePage(index);
    m_nActive = index;
    if (CBaseDialog* page = GetPage(index))
        page->show();
    // The new page is shown first, so the area is not empty in between. The comparison matters
    // when the same page was added under two numbers: it would otherwise be hidden right after
    // being shown.
    if (old != nullptr && old != GetPage(index))
        old->hide();
    m_wndDescription->UseDefaultColors(*m_colours);
    m_wndDescription->setText(m_descriptions.value(index));
    m_wndStepList->SetSelectedEntry(index);
    // Comes after m_nActive is updated, so that the buttons are worked out with the new page as
    // the active one.
    UpdatePrevNext();
}

void CBaseWizardDialog::MarkSideBar(int index)
{
    // Items were inserted in page order, so an item's index is its page number. Every other item
    // is deselected in the same pass.
    for (int i = 0; i < m_wndSideBar->GetItemCount(); ++i)
        m_wndSideBar->SetItemSelected(i, i == index);
    m_wndSideBar->EnsureVisible(index);
}

void CBaseWizardDialog::SetKitColors(const KitColors* colours)
{
    // Null selects the classic colours. Only the pointer is kept, and it is used again at each
    // page change, so the colours passed in must outlive the wizard.
    m_colours = colours != nullptr ? colours : &ClassicKitColors();
    m_wndSideBar->SetKitColors(colours);
    m_wndDescription->UseDefaultColors(*m_colours);
}

void CBaseWizardDialog::SetActivePageByWnd(QWidget* page)
{
    // A window that is not one of the pages leaves the wizard where it is.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i] == page) {
            SetActivePage(i);
            return;
        }
    }
}

void CBaseWizardDialog::UpdatePrevNext()
{
    // The answers are stored because MayEnter reads them between updates. When a page's state
    // changes, this must run again, for example through the Sensitivity message, or the side bar
    // goes on using the old answers.
    m_bCanGoNext = CanGoNext();
    m_bCanGoPrev = CanGoPrev();
    m_btnNext->setEnabled(m_bCanGoNext);
    m_btnPrev->setEnabled(m_bCanGoPrev);
}

void CBaseWizardDialog::SetNextToFinish()
{
    // The button keeps its click connection; the new caption alone makes OnNext accept the wizard.
    m_btnNext->SetButtonIcon(IDB_BUTTON_OK);
    m_btnNext->setText(kFinish);
}

void CBaseWizardDialog::SetNextToNext()
{
    m_btnNext->SetButtonIcon(IDB_BUTTON_NEXT);
    m_btnNext->setText(QStringLiteral("&Next"));
}

void CBaseWizardDialog::SetPrevCaption()
{
    m_btnPrev->setText(QStringLiteral("&Prev"));
}

void CBaseWizardDialog::OnNext()
{
    if (m_btnNext->text() == kFinish) {
        accept();
        return;
    }
    // Going forward has two gates: ValidatePage here, then the page's TakeData inside
    // SetActivePage. Going back passes only the second.
    if (ValidatePage(m_nActive))
        SetActivePage(GetNextPage());
}

void CBaseWizardDialog::OnPrev()
{
    SetActivePage(GetPrevPage());
}

void CBaseWizardDialog::OnSensitivity(qint64, qint64)
{
    UpdatePrevNext();
    m_btnCancel->setEnabled(CanCancel());
    // CanOK is asked only while OK is in use; a wizard without it keeps the stored state
    // untouched.
    if (m_bOKShown) {
        m_bOKEnabled = CanOK();
        m_btnOK->setEnabled(m_bOKEnabled);
    }
}

bool CBaseWizardDialog::MayEnter(int index) const
{
    // isVisibleTo tells whether OK would show along with the wizard, so the answer does not change
    // while the wizard itself is hidden, as it would with isVisible.
    const WizardNavigationState state { m_btnOK->isVisibleTo(this) && m_btnOK->isEnabled(), m_dwAllowedPages,
        m_bCanGoPrev, m_bCanGoNext, m_nActive };
    return MayEnterPage(state, index);
}

qint64 CBaseWizardDialog::OnButtonPress(qint64 wParam, qint64 lParam)
{
    const ButtonPressRequest request = DecodeButtonPress(wParam);
    // With lParam 0 the message only asks: for a page that may be entered it returns 1 and the
    // wizard stays put. Any other lParam also switches. A forced request skips MayEnter but not
    // TakeData, so 1 means the change was allowed, not that it took place.
    const bool yes = request.force || MayEnter(request.page);
    if (yes && lParam != 0)
        SetActivePage(request.page);
    return yes ? 1 : 0;
}

void CBaseWizardDialog::OnDisplayData(qint64, qint64)
{
    // Replies of agent connections are not the wizard's; a record they carry
    // is freed with the message.
}

qint64 CBaseWizardDialog::OnSideBarNotify(int code, int itemIndex)
{
    switch (code) {
    case kSideBarChoose:
    case kSideBarMayChoose:
        // Both codes get the same check; kSideBarMayChoose stops at the answer, while
        // kSideBarChoose goes on to change the page.
        if (!MayEnter(itemIndex))
            return 0;
        if (code == kSideBarChoose)
            SetActivePage(itemIndex);
        return 1;
    case kSideBarRemoveItem:
        return ConfirmRemoval(QStringLiteral("Are you sure you want to remove this folder shortcut?")) ? 1 : 0;
    case kSideBarRemoveFolder:
        return ConfirmRemoval(QStringLiteral("Are you sure you want to remove the specified folder?")) ? 1 : 0;
    default:
        return 1;
    }
}

bool CBaseWizardDialog::ConfirmRemoval(const QString& question)
{
    // With the side bar out of sight there is no question, and the removal is allowed.
    if (!m_wndSideBar->isVisible())
        return true;
    return m_boxes.ask(QApplication::applicationName(), question, { BoxButtons::Icon::Warning }) == BoxAnswer::Yes;
}

QString CBaseWizardDialog::StartPageKey() const
{
    // The key is padded to eight hexadecimal digits: a geometry key of 0x110 gives "00000110
    // Initial Dialog".
    return QString::asprintf("%08X Initial Dialog", GetGeometryKey());
}

void CBaseWizardDialog::RestoreStartPage()
{
    // m_nStartPage stands in both when there is no store and when the store has no such entry.
    const int stored = m_settings != nullptr ? m_settings->GetInt(StartPageKey(), m_nStartPage) : m_nStartPage;
    SetActivePage(OpeningPage(stored, GetPageCount()));
}

void CBaseWizardDialog::SaveStartPage()
{
    if (m_settings != nullptr)
        m_settings->SetInt(StartPageKey(), m_nActive);
}

void CBaseWizardDialog::ShowHelpLines(const QStringList& lines)
{
    // Shows the busy cursor until the method returns.
    const CBusyCursor busy;
    ShowHelpText(lines);
    // The help window carries the wizard's title.
    if (auto* help = findChild<QWidget*>(QStringLiteral("HelpText"), Qt::FindDirectChildrenOnly))
        help->setWindowTitle(windowTitle());
}

void CBaseWizardDialog::resizeEvent(QResizeEvent* event)
{
    CBaseDialog::resizeEvent(event);
    // Resize events during construction and initialisation arrive before the side bar and the
    // pages are ready to be placed.
    if (!m_bInitialised)
        return;
    PlaceSideBar();
    // Restarted by each resize event, so the side bar follows a drag at once while the pages are
    // laid out after it pauses.
    m_layoutTimer.start();
}

void CBaseWizardDialog::PlaceSideBar()
{
    // One pixel in on each side keeps the placeholder's frame visible: a frame of 100 x 200 holds
    // a side bar of 98 x 198.
    m_wndSideBar->setGeometry(m_wndSideBarPlaceholder->geometry().adjusted(1, 1, -1, -1));
}

void CBaseWizardDialog::OnLayoutTimer()
{
    PlaceSideBar();
    // Hidden pages are sized too, so that a later page change only has to show and hide.
    for (const QPointer<CBaseDialog>& page : std::as_const(m_pages)) {
        if (page)
            page->setGeometry(m_wndPageArea->geometry());
    }
}

void CBaseWizardDialog::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    if (m_bReselectOnShow) {
        // Cleared at once, so that one request leads to one reselection and later shows leave the
        // page alone.
        m_bReselectOnShow = false;
        m_reselectTimer.start();
    }
}

// With m_nActive at -1 the same-page return in SetActivePage is not taken, so OnActivatePage runs
// again even for the page that was already active.
void CBaseWizardDialog::OnReselectTimer()
{
    // The old page is not asked for its data.
    m_nActive = -1;
    // The item last chosen in the side bar is its current one.
    const int current = m_wndSideBar->GetSelectedItem();
    m_wndSideBar->SetSelFolder(m_wndSideBar->GetSelFolder());
    // Falls back to the first page when the side bar has no selected item.
    SetActivePage(current >= 0 ? current : 0);
    m_wndSideBar->setFocus();
}

void CBaseWizardDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        CHelpFile(kUserGuide).ShowDialogHelp(IDD, static_cast<qint32>(GetGeometryKey()));
        return;
    }
    // Escape would reject the dialog, so it is swallowed here while Cancel is disabled; closeEvent
    // applies the same rule to closing the window.
    if (event->key() == Qt::Key_Escape && !m_btnCancel->isEnabled())
        return;
    CBaseDialog::keyPressEvent(event);
}

void CBaseWizardDialog::closeEvent(QCloseEvent* event)
{
    // A wizard disables Cancel while leaving would drop work in progress
    // (a routine being edited): closing it then would lose that work
    // without a question.
    if (!m_btnCancel->isEnabled()) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    CBaseDialog::closeEvent(event);
}

} // namespace tw::ui
