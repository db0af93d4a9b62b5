/*
 * Edits the input fields behind the grid's rows, one row at a time. Build makes the controls and
 * connects them, OnInitDialog loads the first row to show, and from then on LoadRow copies a field
 * into the controls and SaveRow copies the controls back into m_fields. Prev, Next and OK each
 * check the list values, then save the current row; Prev and Next load the neighbour after that.
 * Stored numbers and types that the lists do not offer are held in the m_kept members, so that
 * saving a row returns them unchanged unless the user picks something else.
 */
#include "console/ui/grid/CRowFieldDlg.h"

#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/core/GridAppearance.h"

#include "console/core/CaseByCharacter.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/guiservices/CExternalEdit.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/LineValues.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/BusyState.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CColorStatic.h"
#include "console/ui/CColorSwatchButton.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/ColorRef.h"
#include "console/ui/OwnColorDialog.h"
#include "console/ui/TypedComboBox.h"
#include "console/ui/WholeCharacterEdit.h"

#include "platform/syscolors/SysColors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::grid {

namespace CRowFieldDlgDetail {

// Ties a control to the set of field types it applies to, held as one bit per type.
struct TypeMask {
    int control;
    std::uint32_t mask;
};

// Bit n enables the control for type n: 0x00000001 enables the length edit for type 0 alone,
// 0x00200000 the wizard boxes for type 21 alone. A control without an entry is enabled for every
// type.
constexpr TypeMask kTypeMasks[] = {
    { CRowFieldDlg::IDC_EDIT_SCRIPT, 0x0C20080B },
    { CRowFieldDlg::IDC_WIZARD_NEXT, 0x00200000 },
    { CRowFieldDlg::IDC_WIZARD_PREV, 0x00200000 },
    { CRowFieldDlg::IDC_MAX_LENGTH, 0x00000001 },
    { CRowFieldDlg::IDC_DEFAULT, 0x0221200F },
    { CRowFieldDlg::IDC_MASK, 0x00100000 },
    { CRowFieldDlg::IDC_LIST_VALUES, 0x1C80081E },
    { CRowFieldDlg::IDC_MIXED_CASE, 0x02112005 },
    { CRowFieldDlg::IDC_UPPERCASE, 0x02112005 },
    { CRowFieldDlg::IDC_LOWERCASE, 0x02112005 },
    { CRowFieldDlg::IDC_NUMERIC, 0x02112005 },
    { CRowFieldDlg::IDC_REMOVE_SPACES, 0x02112005 },
    { CRowFieldDlg::IDC_MUST_FILL, 0x1ED3680D },
};

// Fields of this type supply the entries of the Checkbox list in LoadRow.
constexpr std::uint32_t kCheckboxType = 1;

// The fields' limits on what is typed.
constexpr int kTitleLength = 512;
constexpr int kDefaultLength = 256;
constexpr int kMaxLengthDigits = 5;
constexpr int kTagLength = 40;

// The texts sorted with case and without later duplicates.
QStringList SortedUnique(QStringList texts)
{
    texts.sort(Qt::CaseSensitive);
    texts.removeDuplicates();
    return texts;
}

QString Bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace CRowFieldDlgDetail

using namespace CRowFieldDlgDetail;

// Edits collect in m_fields, which is filled here from the grid. Only the controls are built at
// this point; the row's contents follow in OnInitDialog.
CRowFieldDlg::CRowFieldDlg(CDerivedGridWnd& grid, unsigned row)
    : CBaseDialog(IDD, &grid, nullptr)
    , m_grid(grid)
    , m_fields(grid.CopyInputFields())
    , m_row(row)
{
    setWindowTitle(QStringLiteral("Row #"));
    DisableGeometrySave();
    DisableGeometryRestore();
    HideSizeGrip();
    Build();
}

CRowFieldDlg::~CRowFieldDlg() = default;

void CRowFieldDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    int line = 0;
    // Adds one labelled edit and moves on to the next line of the grid. A limit of 0 leaves the
    // length open. Making the edit the label's buddy lets the label's mnemonic move the focus to
    // it.
    const auto addEdit = [&](const QString& label, int id, int limit) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, id);
        if (limit > 0)
            ui::SetWholeCharacterMaxLength(*edit, limit);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        top->addWidget(caption, line, 0);
        top->addWidget(edit, line++, 1, 1, 3);
        return edit;
    };
    m_title = addEdit(QStringLiteral("&Title:"), IDC_TITLE, kTitleLength);
    m_comment = addEdit(QStringLiteral("C&omment:"), IDC_COMMENT, kTitleLength);

    m_code = new QLineEdit(this);
    SetControlId(m_code, IDC_CODE);
    // A field code has two places in the depends-on value that LoadRow takes apart, so a longer
    // code could not be referred to there.
    m_code->setMaxLength(2);
    m_tag = new QLineEdit(this);
    SetControlId(m_tag, IDC_TAG);
    m_tag->setMaxLength(kTagLength);
    auto* codeLabel = new QLabel(QStringLiteral("Co&de:"), this);
    codeLabel->setBuddy(m_code);
    auto* tagLabel = new QLabel(QStringLiteral("Ta&g:"), this);
    tagLabel->setBuddy(m_tag);
    top->addWidget(codeLabel, line, 0);
    top->addWidget(m_code, line, 1);
    top->addWidget(tagLabel, line, 2);
    top->addWidget(m_tag, line++, 3);

    m_page = new QComboBox(this);
    SetControlId(m_page, IDC_PAGE);
    ui::MakeTypedComboBox(m_page);
    m_type = new QComboBox(this);
    SetControlId(m_type, IDC_TYPE);
    auto* pageLabel = new QLabel(QStringLiteral("Page:"), this);
    pageLabel->setBuddy(m_page);
    auto* typeLabel = new QLabel(QStringLiteral("T&ype:"), this);
    typeLabel->setBuddy(m_type);
    top->addWidget(pageLabel, line, 0);
    top->addWidget(m_page, line, 1);
    top->addWidget(typeLabel, line, 2);
    top->addWidget(m_type, line++, 3);

    m_mask = addEdit(QStringLiteral("Mas&k:"), IDC_MASK, 0);
    m_default = addEdit(QStringLiteral("Defa&ult"), IDC_DEFAULT, kDefaultLength);
    m_maxLength = addEdit(QStringLiteral("Ma&x length:"), IDC_MAX_LENGTH, kMaxLengthDigits);
    // The pattern accepts digits and also an empty text, so the edit can be cleared while typing.
    m_maxLength->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_maxLength));

    m_listValues = new ui::CColorEdit(this);
    SetControlId(m_listValues, IDC_LIST_VALUES);
    auto* listLabel = new QLabel(QStringLiteral("List &values:"), this);
    listLabel->setBuddy(m_listValues);
    top->addWidget(listLabel, line, 0, Qt::AlignTop);
    top->addWidget(m_listValues, line++, 1, 1, 3);
    m_editScript = new QPushButton(QStringLiteral("&Edit Script"), this);
    SetControlId(m_editScript, IDC_EDIT_SCRIPT);
    top->addWidget(m_editScript, line++, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QGridLayout(options);
    const auto addCheck = [&](const QString& text, int id, int row, int column) {
        auto* check = new QCheckBox(text, options);
        SetControlId(check, id);
        optionsLayout->addWidget(check, row, column);
        return check;
    };
    m_mustFill = addCheck(QStringLiteral("&Must fill"), IDC_MUST_FILL, 0, 0);
    m_numeric = addCheck(QStringLiteral("Numer&ic"), IDC_NUMERIC, 1, 0);
    m_removeSpaces = addCheck(QStringLiteral("&Remove spaces"), IDC_REMOVE_SPACES, 2, 0);
    m_optional = addCheck(QStringLiteral("Optiona&l"), IDC_OPTIONAL, 3, 0);
    m_readOnly = addCheck(QStringLiteral("Re&ad only"), IDC_READ_ONLY, 4, 0);
    m_wizardNext = addCheck(QStringLiteral("Wizard Next"), IDC_WIZARD_NEXT, 5, 0);
    m_wizardPrev = addCheck(QStringLiteral("Wizard Prev"), IDC_WIZARD_PREV, 6, 0);
    const auto addRadio = [&](const QString& text, int id, int row) {
        auto* radio = new QRadioButton(text, options);
        SetControlId(radio, id);
        optionsLayout->addWidget(radio, row, 1);
        return radio;
    };
    m_mixedCase = addRadio(QStringLiteral("Mixed &case"), IDC_MIXED_CASE, 0);
    m_upperCase = addRadio(QStringLiteral("Uppercase"), IDC_UPPERCASE, 1);
    m_lowerCase = addRadio(QStringLiteral("Lo&wercase"), IDC_LOWERCASE, 2);
    // The group is exclusive: checking one button clears the other two, so SaveRow sets at most
    // one of the two case flags.
    auto* caseGroup = new QButtonGroup(this);
    caseGroup->addButton(m_mixedCase);
    caseGroup->addButton(m_upperCase);
    caseGroup->addButton(m_lowerCase);
    m_mixedCase->setChecked(true);

    auto* size = new QGroupBox(QStringLiteral("Size"), this);
    auto* sizeLayout = new QGridLayout(size);
    const auto addNumbers = [&](const QString& label, int id, int count, int row) {
        auto* combo = new QComboBox(size);
        SetControlId(combo, id);
        for (int n = 1; n <= count; ++n)
            combo->addItem(QString::number(n));
        auto* caption = new QLabel(label, size);
        caption->setBuddy(combo);
        sizeLayout->addWidget(caption, row, 0);
        sizeLayout->addWidget(combo, row, 1);
        return combo;
    };
    m_column = addNumbers(QStringLiteral("Column:"), IDC_COLUMN, 5, 0);
    m_cols = addNumbers(QStringLiteral("Cols:"), IDC_COLS, 5, 1);
    m_rows = addNumbers(QStringLiteral("Rows:"), IDC_ROWS, 10, 2);

    auto* colourRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_swatches[i] = new ui::CColorSwatchButton(this);
        SetControlId(m_swatches[i], IDC_COLOUR1 + i);
        m_swatches[i]->setFixedSize(24, 22);
        // A swatch shows its colour only; its caption names it.
        m_swatches[i]->setAccessibleName(QStringLiteral("Colour%1").arg(i + 1));
        colourRow->addWidget(m_swatches[i]);
        // The handler outlives the loop, so it captures this pointer by value. It reads the colour
        // at the click, which is why the colours that OnInitDialog sets later are the ones
        // applied.
        ui::CColorSwatchButton* swatch = m_swatches[i];
        connect(
            swatch, &QPushButton::clicked, this, [this, swatch] { SetColour(ui::ToColorRef(swatch->GetColour())); });
    }
    m_custom = new QPushButton(QStringLiteral("Custom"), this);
    SetControlId(m_custom, IDC_CUSTOM);
    m_defaultColour = new QPushButton(QStringLiteral("Default"), this);
    SetControlId(m_defaultColour, IDC_DEFAULT_COLOUR);
    m_fieldColour = new ui::CColorStatic(this);
    SetControlId(m_fieldColour, IDC_FIELD_COLOUR);
    m_fieldColour->setText(QStringLiteral("Field Colour"));
    m_fieldColour->setAlignment(Qt::AlignCenter);
    colourRow->addWidget(m_custom);
    colourRow->addWidget(m_defaultColour);
    colourRow->addWidget(m_fieldColour, 1);

    auto* depends = new QGroupBox(this);
    auto* dependsLayout = new QGridLayout(depends);
    auto* dependsLabel = new QLabel(QStringLiteral("Depends On"), depends);
    SetControlId(dependsLabel, IDC_DEPENDS_LABEL);
    dependsLayout->addWidget(dependsLabel, 0, 0, 1, 3);
    m_checkbox = new QComboBox(depends);
    SetControlId(m_checkbox, IDC_CHECKBOX);
    auto* checkboxLabel = new QLabel(QStringLiteral("Checkbox:"), depends);
    checkboxLabel->setBuddy(m_checkbox);
    dependsLayout->addWidget(checkboxLabel, 1, 0);
    dependsLayout->addWidget(m_checkbox, 1, 1, 1, 2);
    m_dependsField = new QComboBox(depends);
    SetControlId(m_dependsField, IDC_DEPENDS_FIELD);
    m_dependsValue = new QLineEdit(depends);
    SetControlId(m_dependsValue, IDC_DEPENDS_VALUE);
    // "Field + value:" stands before the field list and the value edit.
    auto* dependsFieldLabel = new QLabel(QStringLiteral("Field + value:"), depends);
    dependsFieldLabel->setBuddy(m_dependsField);
    m_dependsValue->setAccessibleName(dependsFieldLabel->text());
    dependsLayout->addWidget(dependsFieldLabel, 2, 0);
    dependsLayout->addWidget(m_dependsField, 2, 1);
    dependsLayout->addWidget(m_dependsValue, 2, 2);
    m_matchCase = new QCheckBox(QStringLiteral("Match case"), depends);
    SetControlId(m_matchCase, IDC_MATCH_CASE);
    m_matchWhole = new QCheckBox(QStringLiteral("Match whole"), depends);
    SetControlId(m_matchWhole, IDC_MATCH_WHOLE);
    m_disableTarget = new QCheckBox(QStringLiteral("Disable target"), depends);
    SetControlId(m_disableTarget, IDC_DISABLE_TARGET);
    dependsLayout->addWidget(m_matchCase, 3, 0);
    dependsLayout->addWidget(m_matchWhole, 3, 1);
    dependsLayout->addWidget(m_disableTarget, 3, 2);

    auto* middle = new QHBoxLayout;
    middle->addWidget(options);
    middle->addWidget(size);
    layout->addLayout(middle);
    layout->addLayout(colourRow);
    layout->addWidget(depends);

    auto* buttons = new QHBoxLayout;
    m_prev = new ui::CMyXTButton(this);
    m_prev->setText(QStringLiteral("&Prev"));
    SetControlId(m_prev, IDC_PREV);
    m_next = new ui::CMyXTButton(this);
    m_next->setText(QStringLiteral("&Next"));
    SetControlId(m_next, IDC_NEXT);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CRowFieldDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CRowFieldDlg::reject);
    connect(m_prev, &QPushButton::clicked, this, &CRowFieldDlg::OnPrev);
    connect(m_next, &QPushButton::clicked, this, &CRowFieldDlg::OnNext);
    connect(m_code, &QLineEdit::textChanged, this, &CRowFieldDlg::OnCodeChanged);
    connect(m_tag, &QLineEdit::textChanged, this, &CRowFieldDlg::OnTagChanged);
    connect(m_editScript, &QPushButton::clicked, this, &CRowFieldDlg::OnEditScript);
    connect(m_custom, &QPushButton::clicked, this, &CRowFieldDlg::OnCustomColour);
    connect(m_defaultColour, &QPushButton::clicked, this, [this] { SetColour(SysColorRef(syscolors::Window)); });
    // A choice ends a kept type only after the index change has applied it,
    // so the controls are set again for the chosen type.
    connect(m_type, &QComboBox::activated, this, [this] {
        m_keptType.reset();
        UpdateTypeControls();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, &CRowFieldDlg::UpdateTypeControls);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. LoadRow
    // can therefore move these lists without losing a kept number, while even choosing the entry
    // already shown drops it.
    connect(m_column, &QComboBox::activated, this, [this] { m_keptColumn.reset(); });
    connect(m_cols, &QComboBox::activated, this, [this] { m_keptCols.reset(); });
    connect(m_rows, &QComboBox::activated, this, [this] { m_keptRows.reset(); });

    // Filled after the connections are made, so the first item already triggers
    // UpdateTypeControls; the controls it looks up must exist by now. Each item carries its type
    // code as data, and the code, not the position in the list, is what gets read and stored.
    std::vector<std::uint32_t> codes;
    QStringList names;
    scripts::GetInputFieldTypes().GetLists(codes, names);
    for (std::size_t i = 0; i < codes.size(); ++i)
        m_type->addItem(names[qsizetype(i)], QVariant::fromValue(codes[i]));
    m_type->setCurrentIndex(0);
}

void CRowFieldDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_prev->SetupButton(kButtonImagePrev);
    m_next->SetupButton(kButtonImageNext);
    m_swatches[0]->SetColour(QColor(255, 255, 240));
    m_swatches[1]->SetColour(QColor(255, 240, 240));
    m_swatches[2]->SetColour(QColor(240, 255, 240));
    m_swatches[3]->SetColour(QColor(240, 240, 255));
    // OnCustomColour cannot open its dialog without a settings store.
    m_custom->setEnabled(m_grid.Services().settings != nullptr);
    LoadRow(m_row);
    // Has to follow LoadRow, which may itself move the focus to Prev or Next.
    m_title->setFocus();
}

// Looks the control up in kTypeMasks and tests the type's bit. For the script button, 0x0C20080B
// has bit 3 set and bit 2 clear, so type 3 enables it and type 2 does not. Types from 32 up have
// no bit and must be ruled out before the shift, which would be undefined for them.
bool CRowFieldDlg::TypeEnables(int control, unsigned type)
{
    for (const TypeMask& entry : kTypeMasks)
        if (entry.control == control)
            return type < 32 && ((entry.mask >> type) & 1U) != 0;
    return true;
}

// Uppercases the text and keeps its leading run of A to Z and asterisks. The text is cut at the
// first other character rather than having it taken out: "a1b" gives "A", and "1ab" gives an empty
// code.
QString CRowFieldDlg::FilterCode(const QString& text)
{
    const QString upper = UpperByCharacter(text);
    qsizetype length = 0;
    while (length < upper.size()
        && ((upper[length] >= QLatin1Char('A') && upper[length] <= QLatin1Char('Z'))
            || upper[length] == QLatin1Char('*')))
        ++length;
    return upper.left(length);
}

// Repeats the clean-up until a pass changes nothing, because dropping a leading character can
// expose another that may not lead. "1 ab" becomes "_AB", then "AB", and the third pass confirms
// it; that makes two warnings. It ends because each pass can only shorten the text, uppercase it
// or turn spaces into underscores.
QString CRowFieldDlg::FilterTag(const QString& text, int* warnings)
{
    QString t = text;
    for (;;) {
        const QString u = UpperByCharacter(t);
        QString v = u;
        v.replace(QLatin1Char(' '), QLatin1Char('_'));
        qsizetype length = 0;
        while (length < v.size()
            && ((v[length] >= QLatin1Char('A') && v[length] <= QLatin1Char('Z'))
                || (v[length] >= QLatin1Char('0') && v[length] <= QLatin1Char('9')) || v[length] == QLatin1Char('_')))
            ++length;
        v.truncate(length);
        if (!v.isEmpty() && !(v[0] >= QLatin1Char('A') && v[0] <= QLatin1Char('Z')))
            v.remove(0, 1);
        // Compared with the uppercased text, not the typed one, so that lowercase letters are
        // changed without a warning.
        if (v != u && warnings != nullptr)
            ++*warnings;
        if (v == t)
            return v;
        t = v;
    }
}

void CRowFieldDlg::OnCodeChanged()
{
    const QString filtered = FilterCode(m_code->text());
    if (filtered == m_code->text())
        return;
    // The position is read before setText, which moves the cursor to the end, and is limited to
    // the shorter text.
    const int caret = std::min<int>(m_code->cursorPosition(), int(filtered.size()));
    // Keeps setText from emitting textChanged, which would call this handler again.
    const QSignalBlocker blocker(m_code);
    m_code->setText(filtered);
    m_code->setCursorPosition(caret);
}

void CRowFieldDlg::OnTagChanged()
{
    int warnings = 0;
    const QString filtered = FilterTag(m_tag->text(), &warnings);
    // One beep for each pass of FilterTag that had to replace or drop something; mere uppercasing
    // stays silent.
    for (int i = 0; i < warnings; ++i)
        QApplication::beep();
    if (filtered == m_tag->text())
        return;
    const int caret = std::min<int>(m_tag->cursorPosition(), int(filtered.size()));
    const QSignalBlocker blocker(m_tag);
    m_tag->setText(filtered);
    m_tag->setCursorPosition(caret);
}

// Selects the first item whose whole text matches. Without a match the list is left with no
// selection, which SaveRow reads as an empty text, so an unlisted code is not replaced by some
// other item.
void CRowFieldDlg::SelectText(QComboBox* combo, const QString& text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, cs) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

// Rows count from 1, so row n is m_fields[n - 1]; a row outside the list leaves the dialog as it
// is. The page and code lists are built anew on each load, since saving the previous row may have
// changed what they should offer.
void CRowFieldDlg::LoadRow(unsigned row)
{
    if (row < 1 || row > m_fields.size())
        return;
    m_row = row;
    const scripts::CInputField& e = m_fields[row - 1];

    QStringList pages;
    QStringList checkboxCodes;
    QStringList codes;
    for (const scripts::CInputField& field : m_fields) {
        pages << field.GetPage();
        codes << field.GetCode();
        if (field.GetType() == kCheckboxType)
            checkboxCodes << field.GetCode();
    }
    m_page->clear();
    m_page->addItems(SortedUnique(pages));
    m_checkbox->clear();
    m_checkbox->addItem(QString());
    for (const QString& code : SortedUnique(checkboxCodes)) {
        if (code.isEmpty())
            continue;
        // Each code is offered plain and with a leading minus, so AB adds the entries AB and -AB.
        m_checkbox->addItem(code);
        m_checkbox->addItem(QLatin1Char('-') + code);
    }
    QStringList fieldCodes = SortedUnique(codes);
    fieldCodes.removeAll(QString());
    // SortedUnique puts all capitals before small letters; this second sort ignores case. Codes
    // that differ only in case both stay, as duplicates were removed with case.
    std::sort(fieldCodes.begin(), fieldCodes.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_dependsField->clear();
    m_dependsField->addItem(QString());
    m_dependsField->addItems(fieldCodes);

    const unsigned count = GetFieldCount();
    m_prev->setEnabled(row > 1);
    m_next->setEnabled(row < count);
    // At either end of the list the focus goes to the button that can still move.
    if (!m_prev->isEnabled())
        m_next->setFocus();
    else if (!m_next->isEnabled())
        m_prev->setFocus();
    setWindowTitle(QStringLiteral("Row %1/%2").arg(row).arg(count));

    // Stored texts longer than their fields take are shown whole, so that
    // saving the row writes back what was stored rather than a cut form.
    ui::ShowStoredTextWhole(*m_title, kTitleLength, e.GetTitle());
    ui::ShowStoredTextWhole(*m_comment, kTitleLength, e.GetComment());
    m_code->setText(e.GetCode());
    ui::ShowStoredTextWhole(*m_tag, kTagLength, e.GetTag());
    ui::ShowStoredTextWhole(*m_default, kDefaultLength, e.GetDefaultValue());
    m_mask->setText(e.GetMask());
    ui::ShowStoredTextWhole(*m_maxLength, kMaxLengthDigits, QString::number(e.GetMaxLength()));

    // The depends-on value has fixed places: three option digits, two characters of field code,
    // then the value to compare. "101AB5" checks the first and third option and gives the field AB
    // and the value 5. The length tests let a shorter stored text load with its missing parts off
    // or empty.
    const QString d = e.GetDependsOnValue();
    m_matchCase->setChecked(d.size() >= 1 && d[0].digitValue() > 0);
    m_matchWhole->setChecked(d.size() >= 2 && d[1].digitValue() > 0);
    m_disableTarget->setChecked(d.size() >= 3 && d[2].digitValue() > 0);
    const QString dependsCode = d.size() >= 4 ? d.mid(3, 2) : QString();
    m_dependsValue->setText(d.size() >= 6 ? d.mid(5) : QString());

    // Reset before the index moves, because the index change runs UpdateTypeControls, which
    // prefers a kept type. For a type that the list lacks, the list goes on showing its earlier
    // entry, while the kept type decides what is enabled and saved.
    m_keptType.reset();
    const int type = m_type->findData(QVariant::fromValue(e.GetType()));
    if (type >= 0)
        m_type->setCurrentIndex(type);
    else
        m_keptType = e.GetType();
    // Selects a number if the list has it, otherwise keeps the stored one for SaveRow. A span of 7
    // is not among the five Cols entries, so it is kept as 7. The two numbers differ for the
    // column alone, which is stored from 0 and shown from 1: a stored 0 selects "1".
    const auto selectNumber
        = [](QComboBox* combo, std::uint32_t number, std::optional<std::uint32_t>& kept, std::uint32_t stored) {
              kept.reset();
              const int found = combo->findText(QString::number(number));
              if (found >= 0)
                  combo->setCurrentIndex(found);
              else
                  kept = stored;
          };
    selectNumber(m_column, e.GetColumn() + 1, m_keptColumn, e.GetColumn());
    selectNumber(m_cols, e.GetColumnSpan(), m_keptCols, e.GetColumnSpan());
    selectNumber(m_rows, e.GetRowSpan(), m_keptRows, e.GetRowSpan());

    SelectText(m_checkbox, e.GetDependsOnCheckbox(), Qt::CaseInsensitive);
    // A code of two blanks is how SaveRow writes "no field", so it selects the empty first entry.
    SelectText(m_dependsField, dependsCode.trimmed().isEmpty() ? QString() : dependsCode, Qt::CaseInsensitive);
    m_page->setCurrentIndex(m_page->findText(e.GetPage()));
    m_page->setEditText(e.GetPage());

    // List values are stored in one text with backslashes between them, and shown one to a line.
    m_listValues->setPlainText(e.GetListValues().split(QLatin1Char('\\')).join(QStringLiteral("\r\n")));
    const std::uint32_t flags = e.GetFlags();
    m_mustFill->setChecked(flags & 0x1);
    m_removeSpaces->setChecked(flags & 0x8);
    m_numeric->setChecked(flags & 0x10);
    m_optional->setChecked(flags & 0x20);
    m_readOnly->setChecked(flags & 0x40);
    m_wizardNext->setChecked(flags & 0x80);
    m_wizardPrev->setChecked(flags & 0x100);
    // Uppercase wins if a stored field has both case bits set.
    if (flags & 0x2)
        m_upperCase->setChecked(true);
    else if (flags & 0x4)
        m_lowerCase->setChecked(true);
    else
        m_mixedCase->setChecked(true);
    m_script = e.GetScript();
    SetColour(e.GetColour());
    // Called outright because the index signal is not sent when the new row has the same type as
    // the last one, or a type that is only kept.
    UpdateTypeControls();
}

// Writes the controls back to the field, including those disabled for the current type, so
// switching types does not discard what the others hold. It does not check the list values;
// callers run ListValuesFit first.
void CRowFieldDlg::SaveRow(unsigned row)
{
    if (row < 1 || row > m_fields.size())
        return;
    scripts::CInputField& e = m_fields[row - 1];
    const std::uint32_t type = m_keptType.value_or(m_type->currentData().value<std::uint32_t>());
    // Uses the same bits that LoadRow tests. Must fill, Numeric and Uppercase together give 0x1 +
    // 0x10 + 0x2 = 0x13.
    std::uint32_t flags = 0;
    flags |= m_mustFill->isChecked() ? 0x1 : 0;
    flags |= m_numeric->isChecked() ? 0x10 : 0;
    flags |= m_optional->isChecked() ? 0x20 : 0;
    flags |= m_readOnly->isChecked() ? 0x40 : 0;
    flags |= m_removeSpaces->isChecked() ? 0x8 : 0;
    flags |= m_upperCase->isChecked() ? 0x2 : 0;
    flags |= m_lowerCase->isChecked() ? 0x4 : 0;
    flags |= m_wizardNext->isChecked() ? 0x80 : 0;
    flags |= m_wizardPrev->isChecked() ? 0x100 : 0;
    // Both kinds of line end are reduced to one before the split, so that no value keeps a stray
    // carriage return.
    const QStringList lines
        = m_listValues->toPlainText().split(QStringLiteral("\r\n")).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    QString fieldCode = m_dependsField->currentIndex() >= 0 ? m_dependsField->currentText() : QString();
    // The code must fill exactly two places, or the value after it would not start at the sixth
    // character, where LoadRow looks for it. With no options and no field, a value of x is stored
    // as "000", two blanks and "x".
    if (fieldCode.size() != 2)
        fieldCode = QStringLiteral("  ");
    const QString dependency = Bit(m_matchCase->isChecked()) + Bit(m_matchWhole->isChecked())
        + Bit(m_disableTarget->isChecked()) + fieldCode + m_dependsValue->text();

    e.SetFlags(flags);
    e.SetCode(UpperByCharacter(m_code->text()));
    e.SetComment(m_comment->text());
    e.SetDefaultValue(m_default->text());
    e.SetDependsOnValue(dependency);
    e.SetListValues(lines.join(QLatin1Char('\\')));
    e.SetMaxLength(scripts::LeadingDecimal(m_maxLength->text()));
    e.SetMask(m_mask->text());
    e.SetPage(m_page->currentText());
    e.SetTag(UpperByCharacter(m_tag->text()));
    e.SetTitle(m_title->text());
    e.SetType(type);
    e.SetDependsOnCheckbox(m_checkbox->currentIndex() >= 0 ? m_checkbox->currentText() : QString());
    // Turns the shown column back into the stored one, "1" into 0; a kept column is already in the
    // stored form and is not reduced.
    e.SetColumn(m_keptColumn.value_or(scripts::LeadingDecimal(m_column->currentText()) - 1));
    e.SetScript(m_script);
    e.SetColour(m_colour);
    e.SetColumnSpan(m_keptCols.value_or(scripts::LeadingDecimal(m_cols->currentText())));
    e.SetRowSpan(m_keptRows.value_or(scripts::LeadingDecimal(m_rows->currentText())));
}

// Runs on each change of the type list and at the end of LoadRow. The kept type comes first, since
// the list then shows an entry that is not the field's type.
void CRowFieldDlg::UpdateTypeControls()
{
    const unsigned type = m_keptType.value_or(m_type->currentData().value<std::uint32_t>());
    for (const TypeMask& entry : kTypeMasks)
        if (QWidget* control = GetDlgItem(entry.control))
            control->setEnabled(TypeEnables(entry.control, type));
    const GridServices& services = m_grid.Services();
    // Must come after the loop, which may just have enabled the button for the type. OnEditScript
    // needs both services.
    if (services.prefs == nullptr || services.opener == nullptr)
        m_editScript->setEnabled(false);
}

// The list values are checked before anything is stored, so a refusal leaves both the row and the
// dialog unchanged. Saving has to precede loading, which overwrites the controls and builds its
// lists from m_fields.
void CRowFieldDlg::OnNext()
{
    if (m_row >= GetFieldCount() || !ListValuesFit())
        return;
    SaveRow(m_row);
    LoadRow(m_row + 1);
}

void CRowFieldDlg::OnPrev()
{
    if (m_row <= 1 || !ListValuesFit())
        return;
    SaveRow(m_row);
    LoadRow(m_row - 1);
}

// Saves only the row on show; rows left through Prev or Next are in m_fields already. If the list
// values are refused, the dialog stays open.
void CRowFieldDlg::accept()
{
    if (!ListValuesFit())
        return;
    SaveRow(m_row);
    CBaseDialog::accept();
}

// Guards each way into SaveRow. On a refusal it reports the error and puts the focus in the list,
// ready for correction.
bool CRowFieldDlg::ListValuesFit()
{
    // The values are stored joined by backslashes: one holding a backslash
    // would read back as two.
    if (!m_listValues->toPlainText().contains(QLatin1Char('\\')))
        return true;
    m_grid.Services().boxes.showError(QStringLiteral("Error"), QStringLiteral("A list value cannot contain \"\\\"."));
    m_listValues->setFocus();
    return false;
}

// The script has no control of its own: LoadRow fills m_script and SaveRow stores it. The services
// are tested here as well because they are dereferenced below.
void CRowFieldDlg::OnEditScript()
{
    const GridServices& services = m_grid.Services();
    if (services.prefs == nullptr || services.opener == nullptr)
        return;
    EditLinesInHtmlEditor(m_script, false, *services.prefs, services.boxes, *services.opener, this);
}

void CRowFieldDlg::OnCustomColour()
{
    settings::CSettingsStore* store = m_grid.Services().settings;
    if (store == nullptr)
        return;
    ui::CBusyCursor busy;
    ui::COwnColorDialog dialog(QColor(255, 255, 255), {}, this, *store);
    if (dialog.DoModal() == QDialog::Accepted)
        SetColour(ui::ToColorRef(dialog.GetColor()));
}

// Swatches, Default, Custom and LoadRow all set the colour through here, which keeps the sample on
// show equal to the colour that SaveRow stores.
void CRowFieldDlg::SetColour(std::uint32_t colour)
{
    m_colour = colour;
    m_fieldColour->SetBackColour(colour);
    m_fieldColour->update();
}

} // namespace tw::grid
