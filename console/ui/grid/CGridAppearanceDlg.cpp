/*
 * Lets the user edit a grid's appearance settings and shows each change at once on a sample grid.
 * The constructor takes the settings into members and Build makes the controls; OnInitDialog then
 * fills the sample and the controls. After that, a change made by the user runs through OnChanged,
 * which reads the controls back into the members, updates the enabling and redraws the sample.
 * Colours and the font have no editable control, so their handlers write m_values directly.
 * Values() puts the members together into one result, for the sample as for the caller.
 */
#include "console/ui/grid/CGridAppearanceDlg.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/GridFonts.h"

#include "console/settings/CPrefs.h"
#include "console/ui/CColorStatic.h"
#include "console/ui/SysColor.h"
#include "console/ui/TabOrder.h"

#include "platform/syscolors/SysColors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tw::grid {

// The rows per band become a radio index by (n + 5) % 6, so 1 gives 0 and 6 gives 5. The result
// stays within the six buttons for other counts too: 0 gives 5, shown as 6, and 7 wraps to 0,
// shown as 1. The controls are still blank after construction; OnInitDialog writes the members
// into them.
CGridAppearanceDlg::CGridAppearanceDlg(QWidget* parent, const GridAppearance& values, const GridServices& services)
    : CBaseDialog(IDD, parent, nullptr)
    , m_values(values.Clamped())
    , m_rowsPerBandIndex(int((values.rowsPerBand + 5) % 6))
    // An extra height past the range shows as the one the grid draws, never
    // cut to the edit's one digit.
    , m_extraHeightText(QString::number(values.Clamped().extraHeight))
{
    setWindowTitle(QStringLiteral("Appearance"));
    DisableGeometrySave();
    DisableGeometryRestore();
    HideSizeGrip();
    Build(services);
}

CGridAppearanceDlg::~CGridAppearanceDlg() = default;

void CGridAppearanceDlg::Build(const GridServices& services)
{
    auto* layout = new QHBoxLayout(this);
    auto* controls = new QVBoxLayout;
    layout->addLayout(controls);
    m_custom = new QCheckBox(QStringLiteral("Enable Custom Appearance"), this);
    SetControlId(m_custom, IDC_CUSTOM);
    controls->addWidget(m_custom);

    auto* font = new QGroupBox(QStringLiteral("Font"), this);
    auto* fontLayout = new QHBoxLayout(font);
    m_faceName = new ui::CColorStatic(font);
    SetControlId(m_faceName, IDC_FACE_NAME);
    m_faceName->SetColors(ui::SysColor(syscolors::InactiveCaption), ui::SysColor(syscolors::CaptionText));
    m_faceName->setMinimumWidth(140);
    m_selectFont = new QPushButton(QStringLiteral("&Select"), font);
    SetControlId(m_selectFont, IDC_SELECT_FONT);
    fontLayout->addWidget(m_faceName, 1);
    fontLayout->addWidget(m_selectFont);
    controls->addWidget(font);

    auto* various = new QGroupBox(QStringLiteral("Various Options"), this);
    auto* variousLayout = new QVBoxLayout(various);
    m_fillBackground = new QCheckBox(QStringLiteral("Fill &background"), various);
    SetControlId(m_fillBackground, IDC_FILL_BACKGROUND);
    m_gridLines = new QCheckBox(QStringLiteral("&Grid lines"), various);
    SetControlId(m_gridLines, IDC_GRID_LINES);
    variousLayout->addWidget(m_fillBackground);
    variousLayout->addWidget(m_gridLines);
    controls->addWidget(various);

    auto* background = new QGroupBox(QStringLiteral("Background"), this);
    auto* backgroundLayout = new QHBoxLayout(background);
    m_solid = new QRadioButton(QStringLiteral("&Solid"), background);
    SetControlId(m_solid, IDC_SOLID);
    m_altBars = new QRadioButton(QStringLiteral("&Alt. bars"), background);
    SetControlId(m_altBars, IDC_ALT_BARS);
    backgroundLayout->addWidget(m_solid);
    backgroundLayout->addWidget(m_altBars);
    controls->addWidget(background);

    auto* rows = new QGroupBox(QStringLiteral("Rows Per Bar"), this);
    m_rowsPerBarGroup = rows;
    auto* rowsLayout = new QHBoxLayout(rows);
    auto* rowsGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_rowsPerBar[i] = new QRadioButton(QStringLiteral("&%1").arg(i + 1), rows);
        // The ids are counted up from the first, so the six IDC_ROWS_PER_BAR ids must stay
        // consecutive.
        SetControlId(m_rowsPerBar[i], IDC_ROWS_PER_BAR1 + i);
        rowsGroup->addButton(m_rowsPerBar[i], i);
        rowsLayout->addWidget(m_rowsPerBar[i]);
        connect(m_rowsPerBar[i], &QRadioButton::clicked, this, &CGridAppearanceDlg::OnChanged);
    }
    controls->addWidget(rows);

    auto* colours = new QGroupBox(QStringLiteral("Colours"), this);
    auto* coloursLayout = new QHBoxLayout(colours);
    m_text = new QPushButton(QStringLiteral("&Text"), colours);
    SetControlId(m_text, IDC_TEXT);
    m_background = new QPushButton(QStringLiteral("&Background"), colours);
    SetControlId(m_background, IDC_BACKGROUND);
    m_gridLineColour = new QPushButton(QStringLiteral("Grid &Lines"), colours);
    SetControlId(m_gridLineColour, IDC_GRID_LINE_COLOUR);
    coloursLayout->addWidget(m_text);
    coloursLayout->addWidget(m_background);
    coloursLayout->addWidget(m_gridLineColour);
    controls->addWidget(colours);

    auto* extra = new QGroupBox(QStringLiteral("Extra Row Height"), this);
    auto* extraLayout = new QHBoxLayout(extra);
    auto* add = new QLabel(QStringLiteral("Add"), extra);
    m_extraHeight = new QLineEdit(extra);
    SetControlId(m_extraHeight, IDC_EXTRA_HEIGHT);
    // One digit or nothing can be typed, which keeps the number within the 0 to 9 of the scroll
    // bar below. The empty text is allowed and counts as 0.
    m_extraHeight->setMaxLength(1);
    m_extraHeight->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d?")), m_extraHeight));
    m_extraHeight->setFixedWidth(32);
    m_spin = new QScrollBar(Qt::Vertical, extra);
    SetControlId(m_spin, IDC_EXTRA_HEIGHT_SPIN);
    m_spin->setRange(0, 9);
    m_spin->setInvertedControls(true);
    m_spin->setFixedHeight(m_extraHeight->sizeHint().height());
    auto* pixels = new QLabel(QStringLiteral("pixels"), extra);
    extraLayout->addWidget(add);
    extraLayout->addWidget(m_extraHeight);
    extraLayout->addWidget(m_spin);
    extraLayout->addWidget(pixels);
    extraLayout->addStretch(1);
    controls->addWidget(extra);

    auto* buttons = new QHBoxLayout;
    m_reset = new QPushButton(QStringLiteral("&Reset"), this);
    SetControlId(m_reset, IDC_RESET);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    controls->addLayout(buttons);

    // The preview is made after the column's fields, so that the dialog
    // opens on the first of them and Tab reaches the preview after them;
    // the buttons then go back to the end of the focus chain.
    m_preview = new CDerivedGridWnd(services, this);
    SetControlId(m_preview, IDC_PREVIEW);
    // The preview has no label; it stands for the dialog and takes its caption.
    m_preview->setAccessibleName(windowTitle());
    m_preview->setMinimumSize(260, 300);
    layout->addWidget(m_preview, 1);
    ui::MoveToEndOfTabOrder(*this, { m_reset, ok, cancel });

    // These follow the custom check box alone. The rows-per-bar group with its buttons and the
    // grid line colour button are left out because each depends on a second choice, which
    // UpdateEnabling tests. OK, Cancel and the check box itself must stay usable when custom is
    // off.
    m_customControls = { m_reset, m_solid, m_altBars, font, various, background, colours, extra, add, pixels,
        m_extraHeight, m_spin, m_faceName, m_selectFont, m_fillBackground, m_gridLines, m_text, m_background };

    connect(ok, &QPushButton::clicked, this, &CGridAppearanceDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CGridAppearanceDlg::reject);
    // clicked comes only from the user's action, not from setChecked, so WriteControls can set the
    // buttons without running OnChanged.
    connect(m_custom, &QCheckBox::clicked, this, &CGridAppearanceDlg::OnChanged);
    connect(m_fillBackground, &QCheckBox::clicked, this, &CGridAppearanceDlg::OnChanged);
    connect(m_gridLines, &QCheckBox::clicked, this, &CGridAppearanceDlg::OnChanged);
    connect(m_solid, &QRadioButton::clicked, this, &CGridAppearanceDlg::OnChanged);
    connect(m_altBars, &QRadioButton::clicked, this, &CGridAppearanceDlg::OnChanged);
    // Unlike clicked, textChanged also fires when code sets the text. That is how a step of the
    // scroll bar gets to OnChanged.
    connect(m_extraHeight, &QLineEdit::textChanged, this, [this] {
        if (m_initialised)
            OnChanged();
    });
    // A step from 3 to 4 finds the text "3", sets "4", and the edit's textChanged then runs
    // OnChanged. The comparison ends the exchange when the edit already shows the value.
    connect(m_spin, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_initialised && m_extraHeight->text() != QString::number(value))
            m_extraHeight->setText(QString::number(value));
    });
    connect(m_selectFont, &QPushButton::clicked, this, &CGridAppearanceDlg::OnFont);
    connect(m_text, &QPushButton::clicked, this, [this] { OnColour(m_values.textColour); });
    connect(m_background, &QPushButton::clicked, this, [this] { OnColour(m_values.background); });
    connect(m_gridLineColour, &QPushButton::clicked, this, [this] { OnColour(m_values.gridLineColour); });
    connect(m_reset, &QPushButton::clicked, this, &CGridAppearanceDlg::OnReset);
}

void CGridAppearanceDlg::OnInitDialog()
{
    // The controls are written before UpdateEnabling, which reads the check boxes, and
    // m_initialised is set only after both, so that filling the dialog does not count as a change
    // by the user. The sample is drawn once, at the end.
    CBaseDialog::OnInitDialog();
    m_preview->SetRowCount(kPreviewRows);
    m_preview->SetColCount(kPreviewColumns);
    for (int column = 1; column <= kPreviewColumns; ++column) {
        // The headings show no text; a screen reader reads each column by
        // the name its cells give it.
        const QString name = QStringLiteral("Col %1").arg(QChar(u'A' + column - 1));
        m_preview->Model().SetSpokenHeading(column, name);
        for (int row = 1; row <= kPreviewRows; ++row)
            m_preview->SetValue(row, column, QStringLiteral("Row %1, %2").arg(row).arg(name));
    }
    WriteControls();
    UpdateEnabling();
    m_initialised = true;
    ApplyPreview();
}

// Disabled controls are read as well, so the choices survive switching custom off and on. The band
// index and the height text go to members of their own; the rowsPerBand and extraHeight inside
// m_values are not updated here and must be taken through Values().
void CGridAppearanceDlg::ReadControls()
{
    m_values.custom = m_custom->isChecked();
    m_values.fillBackground = m_fillBackground->isChecked();
    m_values.gridLines = m_gridLines->isChecked();
    m_values.bands = m_altBars->isChecked();
    // With no button checked the index keeps its last value.
    for (int i = 0; i < 6; ++i)
        if (m_rowsPerBar[i]->isChecked())
            m_rowsPerBandIndex = i;
    m_extraHeightText = m_extraHeight->text();
}

void CGridAppearanceDlg::WriteControls()
{
    m_custom->setChecked(m_values.custom);
    m_fillBackground->setChecked(m_values.fillBackground);
    m_gridLines->setChecked(m_values.gridLines);
    m_altBars->setChecked(m_values.bands);
    // Both radios have to be set. Qt does not let the checked button of an exclusive set be
    // unchecked, so going from bars to solid, the line above changes nothing and it is checking
    // m_solid that clears m_altBars.
    m_solid->setChecked(!m_values.bands);
    m_rowsPerBar[m_rowsPerBandIndex]->setChecked(true);
    // Otherwise setText would run OnChanged halfway through, before the scroll bar and the face
    // name are written. The text also has to come before the scroll bar, whose handler then finds
    // the same number and does nothing.
    const QSignalBlocker blocker(m_extraHeight);
    m_extraHeight->setText(m_extraHeightText);
    m_spin->setValue(m_extraHeightText.toInt());
    m_faceName->setText(m_values.font.lfFaceName);
}

// Works from the check boxes and radios, not from m_values, so the controls must be up to date
// first. With custom on and Solid chosen, the rows per bar are disabled while the other groups are
// enabled.
void CGridAppearanceDlg::UpdateEnabling()
{
    const bool custom = m_custom->isChecked();
    for (QWidget* control : m_customControls)
        control->setEnabled(custom);
    const bool banded = custom && m_altBars->isChecked();
    m_rowsPerBarGroup->setEnabled(banded);
    for (QRadioButton* radio : m_rowsPerBar)
        radio->setEnabled(banded);
    // Set after the loop, since enabling the surrounding group box does not enable a button that
    // was itself disabled.
    m_gridLineColour->setEnabled(custom && m_gridLines->isChecked());
}

// Index 2 gives 3 rows per band, and an empty height text gives 0. Clamped() is applied last, so
// values set by OnReset are limited here too.
GridAppearance CGridAppearanceDlg::Values() const
{
    GridAppearance values = m_values;
    values.rowsPerBand = unsigned(m_rowsPerBandIndex + 1);
    values.extraHeight = m_extraHeightText.toInt();
    return values.Clamped();
}

void CGridAppearanceDlg::ApplyPreview()
{
    m_preview->ApplyAppearance(Values());
}

void CGridAppearanceDlg::OnChanged()
{
    ReadControls();
    UpdateEnabling();
    // Without this, clearing a height of 5 would move the scroll bar to 0, and its handler would
    // write "0" into the edit the user has just emptied.
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(m_extraHeightText.toInt());
    ApplyPreview();
}

// The argument refers to one of the colours in m_values, so accepting the dialog changes the
// setting in place and cancelling leaves it alone. ReadControls does not touch the colours.
void CGridAppearanceDlg::OnColour(std::uint32_t& colour)
{
    ReadControls();
    QColorDialog dialog(ui::FromColorRef(colour), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    colour = ui::ToColorRef(dialog.selectedColor());
    ApplyPreview();
}

void CGridAppearanceDlg::OnFont()
{
    // WriteControls at the end puts the members back into the controls, so they must hold the
    // current state of the controls before the font changes.
    ReadControls();
    QFontDialog dialog(FontFromLogFont(m_values.font), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_values.font = LogFontFromFont(dialog.selectedFont());
    m_faceName->setText(m_values.font.lfFaceName);
    ApplyPreview();
    WriteControls();
}

void CGridAppearanceDlg::OnReset()
{
    // Keeps the custom check box as the user left it: it is the one setting not replaced below,
    // and WriteControls writes it back.
    ReadControls();
    // The values come from a newly constructed CPrefs, not from the settings the dialog was opened
    // with.
    const settings::CPrefs fresh;
    m_values.bands = fresh.GetValue(settings::kListDisplayCustomAltBars) != 0;
    m_values.fillBackground = fresh.GetValue(settings::kListDisplayCustomFillBack) != 0;
    m_values.gridLines = fresh.GetValue(settings::kListDisplayCustomGridLines) != 0;
    m_extraHeightText = QString::number(fresh.GetValue(settings::kListDisplayCustomExtraHeight));
    m_rowsPerBandIndex = int((fresh.GetValue(settings::kListDisplayCustomRowsPerBar) + 5) % 6);
    m_values.background = fresh.GetValue(settings::kListDisplayCustomBack);
    m_values.gridLineColour = fresh.GetValue(settings::kListDisplayCustomGrid);
    m_values.textColour = fresh.GetValue(settings::kListDisplayCustomText);
    m_values.font = settings::CPrefs::DefaultGridFont();
    WriteControls();
    // Setting the check boxes from code runs no handler, so the enabling and the sample are
    // brought up to date here.
    UpdateEnabling();
    ApplyPreview();
}

// Reads the controls a last time before closing, so that Values() matches what was on screen.
// Cancel does not restore the members, so Values() is meant for an accepted dialog.
void CGridAppearanceDlg::accept()
{
    ReadControls();
    CBaseDialog::accept();
}

} // namespace tw::grid
