/*
 * Shows the progress of a load in three nested bars and keeps the window painted while the loading
 * code holds the UI thread. The position setters move a bar, repaint it and then run pending
 * events, in that order, so the new position is visible before any handler runs. The text setters
 * repaint without running events, and SetItemPercent does neither. m_lastPercent links the item
 * bar's methods, letting repeated percentages be dropped cheaply.
 */
#include "console/definitions/ui/LoadingDefinitionsDlg.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tw::definitions {

// A bar that shows the text its owner sets, taken literally.
class LabelledProgressBar final : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    void SetLabel(const QString& label)
    {
        m_label = label;
        update();
    }
    // QProgressBar would otherwise build its text from a format, replacing %p, %v and %m.
    // Returning the label directly keeps a percent sign in a file name intact.
    QString text() const override { return m_label; }
    void Fill() { setValue(maximum()); }

private:
    QString m_label;
};

namespace {

LabelledProgressBar* makeBar(QWidget* parent, int id)
{
    auto* bar = new LabelledProgressBar(parent);
    ui::CBaseDialog::SetControlId(bar, id);
    bar->setTextVisible(true);
    // The item bar keeps this range because its positions are percentages; the other two get
    // theirs from SetSetCount and SetKindCount.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(320);
    return bar;
}

} // namespace

CLoadingDefinitionsDlg::CLoadingDefinitionsDlg(QWidget* parent, int x, int y)
    : CBaseDialog(IDD, parent, nullptr)
    , m_setBar(makeBar(this, kSetBarId))
    , m_kindBar(makeBar(this, kKindBarId))
    , m_itemBar(makeBar(this, kItemBarId))
    , m_position(x, y)
{
    setWindowTitle(QStringLiteral("Loading Definitions"));
    setModal(false);
    SetResizable(false);
    KeepBusyState();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_setBar);
    layout->addWidget(m_kindBar);
    layout->addWidget(m_itemBar);
}

QProgressBar* CLoadingDefinitionsDlg::GetBar(int controlId) const
{
    // LabelledProgressBar has no Q_OBJECT of its own, so the cast names its base. A control of
    // another type gives null.
    return qobject_cast<QProgressBar*>(GetDlgItem(controlId));
}

void CLoadingDefinitionsDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Only the pair (-1, -1) means that no position was given; (-1, 40) is taken as a real place.
    // With neither a position nor a parent the window is not moved.
    if (m_position != QPoint(-1, -1))
        move(m_position);
    else if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
}

void CLoadingDefinitionsDlg::SetSetCount(int count)
{
    // The extra step keeps the bar short of full while the last set is loading: with 3 sets the
    // range is 0 to 4, index 2 shows 3, and FillSets supplies the 4.
    m_setBar->setRange(0, count + 1);
}

void CLoadingDefinitionsDlg::SetKindCount(int count)
{
    m_kindBar->setRange(0, count + 1);
}

void CLoadingDefinitionsDlg::SetSetPos(int index)
{
    m_setBar->setValue(index + 1);
    RepaintBar(m_setBar);
    PumpPendingMessages();
}

void CLoadingDefinitionsDlg::SetKindPos(int index)
{
    m_kindBar->setValue(index + 1);
    RepaintBar(m_kindBar);
    PumpPendingMessages();
}

void CLoadingDefinitionsDlg::SetItemPos(int percent)
{
    m_lastPercent = percent;
    m_itemBar->setValue(percent);
    RepaintBar(m_itemBar);
    PumpPendingMessages();
}

void CLoadingDefinitionsDlg::SetItemPercent(qsizetype done, qsizetype total)
{
    // Multiplying first keeps the fraction that integer division would lose, and the result is
    // rounded down: 199 of 200 lines gives 99, and 100 appears only when done reaches total.
    const int percent = total == 0 ? 0 : int(done * 100 / total);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_itemBar->setValue(percent);
}

void CLoadingDefinitionsDlg::ResetItems()
{
    // The step is held at the maximum, so a call made when the kind bar is already full leaves it
    // full.
    m_kindBar->setValue(std::min(m_kindBar->value() + 1, m_kindBar->maximum()));
    RepaintBar(m_kindBar);
    m_itemBar->setValue(0);
}

void CLoadingDefinitionsDlg::SetSource(const QString& text)
{
    m_setBar->SetLabel(text);
    RepaintBar(m_setBar);
}

void CLoadingDefinitionsDlg::SetStatus(const QString& text)
{
    m_kindBar->SetLabel(text);
    RepaintBar(m_kindBar);
}

void CLoadingDefinitionsDlg::FillSets()
{
    m_setBar->Fill();
}

void CLoadingDefinitionsDlg::FillKinds()
{
    m_kindBar->Fill();
}

void CLoadingDefinitionsDlg::CompleteItems()
{
    m_itemBar->Fill();
    m_lastPercent = m_itemBar->maximum();
}

void CLoadingDefinitionsDlg::Finish()
{
    FillSets();
    FillKinds();
    CompleteItems();
    // Each bar is repainted here because the caller may not return to the event loop soon, and
    // SetLabel alone only schedules a paint.
    for (LabelledProgressBar* bar : { m_setBar, m_kindBar, m_itemBar }) {
        bar->SetLabel(QStringLiteral("Finished"));
        RepaintBar(bar);
    }
}

void CLoadingDefinitionsDlg::RepaintNow()
{
    if (isVisible())
        repaint();
}

void CLoadingDefinitionsDlg::RepaintBar(QProgressBar* bar)
{
    if (bar->isVisible())
        bar->repaint();
}

void CLoadingDefinitionsDlg::PumpPendingMessages()
{
    QCoreApplication::processEvents();
}

} // namespace tw::definitions
