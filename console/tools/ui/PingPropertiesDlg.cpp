/*
 * Each number lives as text in its edit, with a scroll bar beside it that holds the same number
 * negated for stepping. A step of the bar rewrites the text, and typing moves the bar silently;
 * the Up and Down keys reach the bar through eventFilter. On OK, accept passes the texts through
 * CheckedValue and changes the members only when all three are in range.
 */
#include "console/tools/ui/PingPropertiesDlg.h"

#include "console/ui/OkCancelButtons.h"

#include "common/text/NumberText.h"
#include "console/core/MessageBoxPresenter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::tools {
namespace {

int parsed(const QString& text)
{
    return text::ParseInteger(text.toStdString());
}

} // namespace

CPingPropertiesDlg::CPingPropertiesDlg(QWidget* parent, MessageBoxPresenter& boxes, std::uint32_t echoCount,
    std::uint32_t dataSize, std::uint32_t timeoutMs, bool highlight)
    : CBaseDialog(IDD, parent, nullptr)
    , m_boxes(boxes)
    , m_echoCount(echoCount)
    , m_dataSize(dataSize)
    , m_timeoutMs(timeoutMs)
    , m_highlight(highlight)
{
    setWindowTitle(QStringLiteral("Ping Properties"));
    SetResizable(false);
    auto* grid = new QGridLayout;
    // accept relies on this order: index 0 is the echo count, 1 the data size and 2 the time-out.
    // A last argument of 0 sets no length limit.
    m_fields = {
        AddNumberField(grid, IDC_ECHO_COUNT_LABEL, QStringLiteral("&Number of packets:"), IDC_ECHO_COUNT,
            IDC_ECHO_COUNT_SPIN, 1, 20, echoCount, 0),
        AddNumberField(grid, IDC_DATA_SIZE_LABEL, QStringLiteral("&Send buffer size (bytes):"), IDC_DATA_SIZE,
            IDC_DATA_SIZE_SPIN, 0, 2048, dataSize, 5),
        AddNumberField(grid, IDC_TIMEOUT_LABEL, QStringLiteral("&Timeout (milliseconds):"), IDC_TIMEOUT,
            IDC_TIMEOUT_SPIN, 100, 10000, timeoutMs, 5),
    };
    m_highlightCheck = new QCheckBox(QStringLiteral("&Highlight if no replies received"), this);
    SetControlId(m_highlightCheck, IDC_HIGHLIGHT);
    m_highlightCheck->setChecked(highlight);

    QDialogButtonBox* buttons = ui::AddOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_highlightCheck);
    layout->addWidget(buttons);
}

CPingPropertiesDlg::NumberField CPingPropertiesDlg::AddNumberField(QGridLayout* grid, int labelId, const QString& label,
    int editId, int spinId, int lower, int upper, std::uint32_t value, int maxLength)
{
    // An empty QGridLayout already counts one row, so the three fields land in rows 1, 2 and 3.
    const int row = grid->rowCount();
    auto* labelControl = new QLabel(label, this);
    SetControlId(labelControl, labelId);
    auto* edit = new QLineEdit(QString::number(value), this);
    SetControlId(edit, editId);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    labelControl->setBuddy(edit);
    edit->installEventFilter(this);
    // The up-down arrows beside the edit. A scroll bar counts up downwards,
    // so it holds the value negated: its upper arrow counts up.
    auto* spin = new QScrollBar(Qt::Vertical, this);
    SetControlId(spin, spinId);
    // The bounds swap places when negated: 1 to 20 becomes -20 to -1. With 4 in the edit the bar
    // stands at -4, and its upper arrow moves it to -5, which writes 5.
    spin->setRange(-upper, -lower);
    // Only the bar is clamped. As valueChanged is not connected yet, a starting count of 50 stays
    // in the edit while the bar stands at -20, and OK refuses it unless it is changed.
    spin->setValue(-std::clamp(parsed(edit->text()), lower, upper));
    spin->setFixedHeight(edit->sizeHint().height());
    connect(spin, &QScrollBar::valueChanged, edit, [edit](int negated) { edit->setText(QString::number(-negated)); });
    // textEdited reports the user's typing only, so the setText made by a step does not come back
    // here.
    connect(edit, &QLineEdit::textEdited, spin, [spin](const QString& text) {
        // The arrows step on from the number typed.
        const QSignalBlocker blocker(spin);
        // The bar limits the value to its range. Were its signal not blocked, typing 50 where 20
        // is the limit would turn the text into 20 at once, and CheckedValue could not report it.
        spin->setValue(-parsed(text));
    });
    grid->addWidget(labelControl, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(spin, row, 2);
    return { edit, spin, label, lower, upper };
}

bool CPingPropertiesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (const NumberField& field : std::as_const(m_fields)) {
            if (watched == field.edit && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                // At a limit the bar does not move and sends no signal, so the text stays.
                field.spin->triggerAction(
                    key == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
                return true;
            }
        }
    }
    return CBaseDialog::eventFilter(watched, event);
}

std::optional<std::uint32_t> CPingPropertiesDlg::CheckedValue(const NumberField& field)
{
    const int value = parsed(field.edit->text());
    if (value >= field.lower && value <= field.upper)
        return static_cast<std::uint32_t>(value);
    m_boxes.showError(QStringLiteral("Invalid Value"),
        field.label + QStringLiteral("\n \nThe value must be between %1 and %2.").arg(field.lower).arg(field.upper));
    // The refused text is selected, so that typing replaces it.
    field.edit->setFocus();
    field.edit->selectAll();
    return std::nullopt;
}

void CPingPropertiesDlg::accept()
{
    // Collected apart from the members: with a count of 4 and a data size of 3000, the second
    // check returns before the 4 is stored, and the getters keep their earlier values.
    std::uint32_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::uint32_t> value = CheckedValue(m_fields[i]);
        if (!value)
            return;
        values[i] = *value;
    }
    m_echoCount = values[0];
    m_dataSize = values[1];
    m_timeoutMs = values[2];
    m_highlight = m_highlightCheck->isChecked();
    CBaseDialog::accept();
}

} // namespace tw::tools
