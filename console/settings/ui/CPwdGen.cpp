/*
 * Builds the dialog's controls in code and runs one cycle: read the controls into m_options, size
 * the list, fill it with that many proposals. Changing an option or pressing More repeats the
 * cycle. m_options is working state, so a cancelled dialog may have changed it while the store
 * keeps its old values. Nothing is generated until OnInitDialog sets m_ready, since the number of
 * proposals depends on the list's font and size.
 */
#include "console/settings/ui/CPwdGen.h"

#include "console/settings/CSettingsStore.h"
#include "console/ui/CFontHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::settings {

CPwdGen::CPwdGen(QWidget* parent, const QRect& rect, CSettingsStore& store)
    : CBaseDialog(IDD, parent, nullptr)
    , m_store(store)
    , m_rect(rect)
    , m_options(PwdGenOptions::Load(store))
{
    setWindowTitle(QStringLiteral("Passwords"));
    m_list = new QListWidget(this);
    SetControlId(m_list, IDC_LIST);
    // The proposals have no label: they are the dialog, named as it is captioned.
    m_list->setAccessibleName(windowTitle());

    auto* options = new QGridLayout;
    // The combos hold positions, not values: lengths run from 5 to 16, so lengthIndex 3 shows 8.
    // The three minimums below start at 0, where position and value agree.
    m_length = AddCombo(
        options, IDC_MIN_LENGTH, IDC_LABEL_LENGTH, QStringLiteral("Min length"), 5, 16, m_options.lengthIndex);
    m_digits = AddCombo(options, IDC_MIN_DIGITS, IDC_LABEL_DIGITS, QStringLiteral("Min digits (0, 1, 2...)"), 0, 9,
        m_options.minDigits);
    m_lower = AddCombo(options, IDC_MIN_LOWER, IDC_LABEL_LOWER, QStringLiteral("Min l/c chars (a, b, c...)"), 0, 9,
        m_options.minLower);
    m_upper = AddCombo(options, IDC_MIN_UPPER, IDC_LABEL_UPPER, QStringLiteral("Min u/c chars (A, B, C...)"), 0, 9,
        m_options.minUpper);
    m_words = new QCheckBox(QStringLiteral("Pronouncable only"), this);
    SetControlId(m_words, IDC_WORDS);
    m_words->setChecked(m_options.words);
    options->addWidget(m_words, options->rowCount(), 0, 1, 2);

    auto* more = new QPushButton(QStringLiteral("&More"), this);
    SetControlId(more, IDC_MORE);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(m_ok, IDOK);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // clicked and activated fire for user actions, not for setChecked or setCurrentIndex, so
    // filling the controls from code starts no cycle.
    connect(m_words, &QCheckBox::clicked, this, &CPwdGen::OnWordsClicked);
    for (QComboBox* combo : { m_length, m_digits, m_lower, m_upper })
        connect(combo, &QComboBox::activated, this, &CPwdGen::Generate);
    connect(more, &QPushButton::clicked, this, [this] {
        Generate();
        UpdateOkButton();
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CPwdGen::UpdateOkButton);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPwdGen::accept);
    connect(m_ok, &QPushButton::clicked, this, &CPwdGen::accept);
    connect(cancel, &QPushButton::clicked, this, &CPwdGen::reject);
}

QComboBox* CPwdGen::AddCombo(
    QGridLayout* grid, int id, int labelId, const QString& label, int first, int last, int index)
{
    auto* text = new QLabel(label, this);
    SetControlId(text, labelId);
    auto* combo = new QComboBox(this);
    SetControlId(combo, id);
    for (int value = first; value <= last; ++value)
        combo->addItem(QString::number(value));
    // An index outside the list is pulled to the nearest end: for 5 to 16 the range is 0 to 11, so
    // 20 selects 16.
    combo->setCurrentIndex(std::clamp(index, 0, last - first));
    // Read once, before either widget is added, so the label and its combo share one new row.
    const int row = grid->rowCount();
    grid->addWidget(text, row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

void CPwdGen::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Set before the first Generate because the row height is measured with this font.
    m_list->setFont(ui::CFontHelper::CreateCourierFont10());
    m_ready = true;
    Generate();
    OnWordsClicked();
    UpdateOkButton();
    // QRect::bottom() is top + height - 1, so one more is the first line under the rectangle: top
    // 100 and height 20 give 120.
    move(m_rect.left(), m_rect.bottom() + 1);
    raise();
}

void CPwdGen::TakeControls()
{
    m_options.lengthIndex = m_length->currentIndex();
    m_options.minDigits = m_digits->currentIndex();
    m_options.minLower = m_lower->currentIndex();
    m_options.minUpper = m_upper->currentIndex();
    m_options.words = m_words->isChecked();
}

// Expects an empty list, since row 0 must be its probe, and leaves it empty again, so it has to
// run before the proposals are added.
int CPwdGen::VisibleRows()
{
    // As many proposals as the list shows without scrolling, measured on a
    // row of the list's own font. Before the first show the viewport has not
    // followed the layout yet; the list's contents rectangle has.
    m_list->addItem(QStringLiteral("W"));
    const int rowHeight = std::max(m_list->sizeHintForRow(0), 1);
    m_list->clear();
    // Whole rows only: a height of 205 with rows of 17 gives 12. A list lower than one row still
    // gets one proposal.
    return std::max(m_list->contentsRect().height() / rowHeight, 1);
}

void CPwdGen::Generate()
{
    if (!m_ready)
        return;
    TakeControls();
    m_list->clear();
    if (QLayout* own = layout())
        own->activate();
    m_list->addItems(GeneratePasswords(m_options, VisibleRows()));
}

void CPwdGen::OnWordsClicked()
{
    TakeControls();
    // The length stays enabled in both modes. The controls are found by id, so AddCombo must have
    // assigned these ids first.
    for (const int id :
        { IDC_MIN_DIGITS, IDC_MIN_LOWER, IDC_MIN_UPPER, IDC_LABEL_DIGITS, IDC_LABEL_LOWER, IDC_LABEL_UPPER })
        GetDlgItem(id)->setEnabled(!m_options.words);
    Generate();
}

void CPwdGen::UpdateOkButton()
{
    m_ok->setEnabled(!m_list->selectedItems().isEmpty());
}

void CPwdGen::accept()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    TakeControls();
    m_password = selected.first()->text();
    m_options.Save(m_store);
    CBaseDialog::accept();
}

} // namespace tw::settings
