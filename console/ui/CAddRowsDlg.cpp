/*
 * Collects a row count and a top-or-bottom choice. The edit's text is what counts: the scroll bar
 * only steps it, and each follows the other through a signal, arranged so that neither change
 * bounces back. accept copies the text's number and the choice into the members the caller reads
 * once the dialog has closed.
 */
#include "console/ui/CAddRowsDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include <algorithm>

namespace tw::ui {
namespace {

// The number of the text's leading digits; 0 when it starts with none.
int leadingNumber(const QString& text)
{
    // Reads "120" as 1, then 12, then 120. The edit's limit of three digits keeps the value at 999
    // or less.
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

CAddRowsDlg::CAddRowsDlg(QWidget* parent, int lower, int upper, int initial)
    : CBaseDialog(IDD, parent, nullptr)
    , m_nLower(static_cast<qint16>(lower))
    , m_nUpper(static_cast<qint16>(upper))
    , m_nInitial(initial)
{
    setWindowTitle(QStringLiteral("Add Rows"));
    DisableGeometrySave();
    SetResizable(false);
    KeepBusyState();
    SetTemplateSize(130, 87);
    auto* label = PlaceControl(new QLabel(QStringLiteral("&No of rows:"), this), -1, { 7, 10, 48, 8 });
    m_edit = PlaceControl(
        new QLineEdit(QString::number(static_cast<unsigned>(initial)), this), IDC_ROWS, { 58, 8, 36, 14 });
    m_edit->setMaxLength(kMaxDigits);
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    // The up-down arrows beside the edit. A scroll bar counts up downwards,
    // so it holds the count negated: its upper arrow counts up.
    m_spin = PlaceControl(new QScrollBar(Qt::Vertical, this), IDC_ROWS_SPIN, { 94, 8, 10, 14 });
    m_top = PlaceControl(new QRadioButton(QStringLiteral("Add at &top of display"), this), IDC_TOP, { 7, 30, 116, 10 });
    m_bottom = PlaceControl(
        new QRadioButton(QStringLiteral("Add at &bottom of display"), this), IDC_BOTTOM, { 7, 44, 116, 10 });
    auto* add = PlaceControl(new QPushButton(QStringLiteral("Add"), this), IDOK, { 7, 66, 50, 14 });
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 59, 66, 50, 14 });
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, &CAddRowsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAddRowsDlg::reject);
    // textEdited fires for the user's typing only, not for setText, so the text the arrows write
    // does not come back to OnRowsEdited.
    connect(m_edit, &QLineEdit::textEdited, this, &CAddRowsDlg::OnRowsEdited);
    connect(m_spin, &QScrollBar::valueChanged, this, [this](int value) { m_edit->setText(QString::number(-value)); });
}

void CAddRowsDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Without the blocker, moving the bar from 0 into its range, or clamping the initial count,
    // would overwrite the edit's text. Bounds of 1 and 50 become the range -50 to -1.
    const QSignalBlocker blocker(m_spin);
    m_spin->setRange(-std::max(m_nLower, m_nUpper), -std::min(m_nLower, m_nUpper));
    m_spin->setValue(-m_nInitial);
    (m_nWhere == 0 ? m_top : m_bottom)->setChecked(true);
    SetDefaultPosition(0, true);
}

void CAddRowsDlg::OnRowsEdited(const QString& text)
{
    // The arrows step on from the number typed.
    const QSignalBlocker blocker(m_spin);
    // The bar clamps: with an upper bound of 50, a typed 70 leaves the bar at -50 and the edit at
    // 70, and the next step down gives 49.
    m_spin->setValue(-leadingNumber(text));
}

bool CAddRowsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up lowers the negated value, say from -5 to -6, so the edit shows 6. Returning true
        // keeps the key from the edit.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_spin->triggerAction(
                key == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return CBaseDialog::eventFilter(watched, event);
}

void CAddRowsDlg::accept()
{
    m_nWhere = m_bottom->isChecked() ? 1 : 0;
    m_nRows = leadingNumber(m_edit->text());
    CBaseDialog::accept();
}

} // namespace tw::ui
