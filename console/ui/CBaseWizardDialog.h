#pragma once
// The console's multi-page dialog (template 272): a side bar listing the
// pages, a title strip with the current page's description, the pages as
// child dialogs on one page area, a step list, and the buttons OK (hidden
// unless the wizard shows it), Prev, Next (or Finish) and Cancel.
//
// A derived wizard owns its pages (CBaseWizardPage or CBaseJockWizardPage)
// as members, adds each with AddPage in its constructor, sets caption, OK
// state, start page, allowed pages and its own geometry key (the wizards
// all share template 272), and gives the navigation rules through the eight
// pure operations. The wizard never deletes a page: pages that still exist
// when it goes are handed back without a parent.
//
// Entering a page directly (side bar, step list): with OK shown and enabled
// every page; else, with an allowed-pages mask other than 0, exactly the
// pages whose bit (i AND 31) is set; else the page before the current one
// when Prev is allowed, or after it when Next is.
//
// Registered messages: "RegisteredMessage::Sensitivity" re-evaluates the
// buttons; "RegisteredMessage::ButtonPress" (wParam: the page in its low 27
// bits, bit 31 entering it whatever the rules say; lParam non-zero: enter
// it) answers 1 when the page may be entered; "RegisteredMessage::DisplayData"
// is ignored. F1 opens the help topic of template 272 with the geometry key
// as page.
//
// The side bar is the kit's outlook bar with one folder "Pages" holding an
// item per page; it asks the wizard before an item is pressed or chosen
// (OnSideBarNotify) and marks the current page. The title strip is a
// gradient label in the kit's colours, the buttons the console's buttons
// with their images. UI thread only.

#include "console/ui/CBaseDialog.h"
#include "console/ui/CGfxOutBarCtrl.h"
#include "console/ui/CWizardStepList.h"
#include "console/ui/OutBarSharedState.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QFrame;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::ui {

class CGradientLabelButton;
class CMyXTButton;
class CMyXTOutBarCtrl;
class KitColors;

class CBaseWizardDialog : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 272;
    enum ControlId : int {
        IDC_SIDEBAR = 162,
        IDC_PREV = 1176,
        IDC_DESCRIPTION = 1177,
        IDC_PAGE_AREA = 1179,
        IDC_NEXT = 1180,
        IDC_SEPARATOR = 1181,
        IDC_STEP_LIST = 1182,
        IDC_SIDEBAR_PLACEHOLDER = 1824,
    };
    // Side-bar notification codes.
    enum SideBarCode : int {
        kSideBarChoose = 1, // an item is chosen, if it may be
        kSideBarMayChoose = 6, // may the item be chosen
        kSideBarRemoveItem = 7,
        kSideBarRemoveFolder = 8,
    };
    static constexpr int kLayoutTimerMs = 250; // pages laid out after the last size change
    static constexpr int kReselectTimerMs = 1000;

    // localStore keeps the wizard's geometry; settings keeps the page it was
    // left on ("%08X Initial Dialog"). Either may be null (nothing kept).
    // `boxes` asks before the side bar removes anything. All must outlive
    // the wizard.
    CBaseWizardDialog(QWidget* parent, MessageBoxPresenter& boxes, SettingsStore* localStore, SettingsStore* settings);
    ~CBaseWizardDialog() override;

    // Before the wizard opens: a page with its template id, its side-bar and
    // step-list title ("Client\nScript" takes two lines in the step list)
    // and the description its title strip shows.
    void AddPage(CBaseDialog* page, quint32 templateId, const QString& title, const QString& description);

    void SetCaption(const QString& caption) { m_strCaption = caption; }
    // Remember the value and apply it at once to the OK button.
    void EnableOK(bool enable);
    void ShowOK(bool show);
    void SetStartPage(int page) { m_nStartPage = page; }
    void SetAllowedPages(quint32 mask) { m_dwAllowedPages = mask; }
    // The name other windows know SetAllowedPages by (0: no mask).
    void SetPageMask(quint32 mask) { SetAllowedPages(mask); }
    void SetReselectOnShow(bool reselect) { m_bReselectOnShow = reselect; }
    // The kit's colour table of the title strip and the side bar; null for
    // the classic colours. It must outlive the wizard.
    void SetKitColors(const KitColors* colours);

    int GetActivePage() const { return m_nActive; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CBaseDialog* GetPage(int index) const;

    // Switches to the page: marks it in the side bar; when it is not already
    // the current page, takes the shown page's data (a refusal keeps it),
    // calls OnActivatePage, shows the page, updates the title strip and step
    // list and re-evaluates Next and Prev. An index that is no page of the
    // wizard does nothing.
    void SetActivePage(int index);
    // The same for one of the wizard's pages; nothing for any other window.
    void SetActivePageByWnd(QWidget* page);

    void SetNextToFinish(); // "&Finish"
    void SetNextToNext(); // "&Next"
    void SetPrevCaption(); // "&Prev"

    // "%08X Initial Dialog" with the geometry key.
    QString StartPageKey() const;
    // Shows the stored page (default: the start page); page 0 for one that
    // is not a page of the wizard.
    void RestoreStartPage();
    void SaveStartPage();

    // Shows the lines in the wizard's help window (made once, titled with the
    // wizard's title, raised after), under a wait cursor.
    void ShowHelpLines(const QStringList& lines);

    // The side bar's notifications (codes above) about an item: 1 when the
    // side bar may go on, 0 when it is refused.
    qint64 OnSideBarNotify(int code, int itemIndex);

    CWizardStepList& StepList() { return *m_wndStepList; }

protected:
    // The navigation rules of the derived wizard.
    virtual bool ValidatePage(int index) = 0;
    virtual void OnActivatePage(int index) = 0;
    virtual int GetNextPage() = 0;
    virtual int GetPrevPage() = 0;
    virtual bool CanOK() = 0;
    virtual bool CanCancel() = 0;
    virtual bool CanGoNext() = 0;
    virtual bool CanGoPrev() = 0;
    // The page after and before the active one, the last and first joined:
    // the navigation of a property sheet.
    int GetNextPageAround() const { return (m_nActive + 1) % GetPageCount(); }
    int GetPrevPageAround() const { return (m_nActive + GetPageCount() - 1) % GetPageCount(); }

    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // While Cancel is disabled, the close box and Escape close nothing.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnNext();
    void OnPrev();
    void OnSensitivity(qint64 wParam, qint64 lParam);
    qint64 OnButtonPress(qint64 wParam, qint64 lParam);
    void OnDisplayData(qint64 wParam, qint64 lParam);
    bool MayEnter(int index) const;
    void PlaceSideBar();
    void MarkSideBar(int index);
    void OnLayoutTimer();
    void OnReselectTimer();
    void UpdatePrevNext();
    bool ConfirmRemoval(const QString& question);

    MessageBoxPresenter& m_boxes;
    SettingsStore* m_settings;
    CGradientLabelButton* m_wndDescription;
    QFrame* m_wndPageArea;
    QFrame* m_wndSeparator;
    QFrame* m_wndSideBarPlaceholder;
    CWizardStepList* m_wndStepList;
    CMyXTButton* m_btnCancel;
    CMyXTButton* m_btnNext;
    CMyXTButton* m_btnOK;
    CMyXTButton* m_btnPrev;
    // The last-pressed state of the side bar's hover frames.
    OutBarSharedState m_sideBarState;
    OutBarImageList m_imlLarge; // 32 x 32
    OutBarImageList m_imlSmall; // 16 x 16
    CMyXTOutBarCtrl* m_wndSideBar;
    const KitColors* m_colours;

    bool m_bCanGoNext = false;
    bool m_bCanGoPrev = false;
    bool m_bOKEnabled = false;
    bool m_bReselectOnShow = false;
    bool m_bOKShown = false;
    bool m_bInitialised = false;
    QList<QPointer<CBaseDialog>> m_pages;
    QString m_strCaption;
    QStringList m_descriptions;
    QStringList m_titles;
    QList<quint32> m_templateIds;
    int m_nActive = -1;
    int m_nPageCount = 0;
    int m_nStartPage = 0;
    quint32 m_dwAllowedPages = 0;
    QTimer m_layoutTimer; // 100
    QTimer m_reselectTimer; // 101
};

} // namespace tw::ui
