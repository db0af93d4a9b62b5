/*
 * Shows several texts on tabs and asks whether to continue or abort. AddTab only collects titles
 * and lines; OnInitDialog builds one text field for each, so tabs have to be added before the
 * dialog opens. The answer is kept in m_bContinue, set by accept and cleared by reject before the
 * base class ends the dialog.
 */
#include "console/ui/CTabbedTextDlg.h"

#include "console/ui/CBitmapTipButton.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/NumberedResources.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace tw::ui {

CTabbedTextDlg::CTabbedTextDlg(QWidget* parent, SettingsStore* localStore, const QString& caption)
    : CBaseDialog(IDD, parent, localStore)
    , m_strCaption(caption)
{
    SetTemplateSize(226, 151);
    m_tab = PlaceControl(new QTabWidget(this), IDC_TABS, { 7, 7, 212, 116 });
    auto* editor = PlaceControl(new CBitmapTipButton(QStringLiteral("&Editor"), this), IDC_EDITOR, { 7, 130, 50, 14 });
    editor->setEnabled(false);
    editor->SetBitmap(IDB_EDITOR, QColor(255, 0, 0), CBitmapTipButton::BitmapLeft);
    auto* carryOn = PlaceControl(new CBitmapTipButton(QStringLiteral("&Continue"), this), IDOK, { 115, 130, 50, 14 });
    carryOn->SetBitmap(IDB_CONTINUE, CBitmapTipButton::BitmapLeft);
    auto* abort = PlaceControl(new CBitmapTipButton(QStringLiteral("&Abort"), this), IDCANCEL, { 169, 130, 50, 14 });
    abort->SetBitmap(IDB_ABORT, CBitmapTipButton::BitmapLeft);
    carryOn->setDefault(true);
    connect(carryOn, &QPushButton::clicked, this, &CTabbedTextDlg::accept);
    connect(abort, &QPushButton::clicked, this, &CTabbedTextDlg::reject);
    static const ResizeEntry table[] = {
        { IDC_TABS, 2, 2, 0, 0 },
        { IDC_EDITOR, 0, 0, 0, 2 },
        { IDOK, 0, 0, 2, 2 },
        { IDCANCEL, 0, 0, 2, 2 },
    };
    SetResizeTable(table, 4);
}

int CTabbedTextDlg::AddTab(const QString& title, const QStringList& lines)
{
    // Once kMaxTabs is reached a further tab is dropped and the unchanged count returned. The
    // result is a count, not an index: the first tab gives 1, but TabText finds it at 0.
    if (m_tabs.size() < kMaxTabs)
        m_tabs.append({ title, lines });
    return int(m_tabs.size());
}

void CTabbedTextDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    const QFont font = CFontHelper::CreateCourierFont10();
    for (const Tab& tab : std::as_const(m_tabs)) {
        auto* text = new QPlainTextEdit(m_tab);
        // The fields share one control id, so a single one is reached by its tab index, as in
        // TabText.
        SetControlId(text, IDC_TEXT);
        text->setFont(font);
        // Long lines scroll instead of wrapping, which keeps text aligned in columns readable in
        // the Courier font.
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The field gets its own copy; what is typed there does not go back to m_tabs.
        text->setPlainText(tab.lines.join(QLatin1Char('\n')));
        m_tab->addTab(text, tab.title);
    }
    m_tab->setCurrentIndex(0);
    setWindowTitle(m_strCaption);
}

int CTabbedTextDlg::CurrentTab() const
{
    return m_tab->currentIndex();
}

QPlainTextEdit* CTabbedTextDlg::TabText(int tab) const
{
    // An index out of range gives null, since the tab widget has no page there and the cast passes
    // null on.
    return qobject_cast<QPlainTextEdit*>(m_tab->widget(tab));
}

void CTabbedTextDlg::accept()
{
    m_bContinue = true;
    CBaseDialog::accept();
}

void CTabbedTextDlg::reject()
{
    m_bContinue = false;
    CBaseDialog::reject();
}

} // namespace tw::ui
