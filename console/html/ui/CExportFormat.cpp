/*
 * Feeds rows, text or a tree through one pipeline: source, then m_output, then the editable
 * preview, then a file. Each public constructor delegates to the private one, which makes the
 * widgets, then stores its source and calls Init to read the settings. OnInitDialog puts that
 * state into the controls, and from then on the controls lead: BuildPreview copies layout and
 * range back from them at each change. OpenResult, MailResult and SaveResult take their text from
 * the preview widget, so edits reach the output but are lost at the next rebuild.
 */
#include "console/html/ui/CExportFormat.h"

#include "console/html/DisplayIconLookup.h"
#include "console/html/ExportSources.h"
#include "console/html/OpenCommandTable.h"

#include "console/base/SettingsStore.h"
#include "console/core/LogFunctions.h"
#include "console/core/MailTextFile.h"
#include "console/core/OwnFolderFile.h"
#include "console/core/ProgramFolders.h"
#include "console/core/SystemErrorText.h"
#include "console/core/TextFile.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CColorStatic.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CTreeTextOutline.h"
#include "console/ui/SysColor.h"

#include "platform/desktop/DesktopOpener.h"
#include "platform/mail/MailClient.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw::html {

namespace {

// The array index is the layout number used throughout: the combo box row, the stored setting and
// the value given to the line builders. Reordering entries would change what a stored number
// means. Text sources are offered just the first two entries, so the single-column layouts must
// stay in front.
const char* const kLayoutNames[kLayoutCount] = {
    "Single-column, border",
    "Single-column, no border",
    "HTML for Microsoft Office (Excel, Word, ...)",
    "Multi-column, tab spaced",
    "Multi-column, tab spaced, extra formatting for spreadsheets",
};

// The control id matters beyond the look: OnInitDialog finds the buttons again by id to give them
// their images.
ui::CMyXTButton* button(QWidget* parent, const QString& text, int id)
{
    auto* made = new ui::CMyXTButton(text, parent);
    ui::CBaseDialog::SetControlId(made, id);
    return made;
}

} // namespace

// Runs before the public constructor's body, so m_model, m_edit and m_tree are still null here and
// nothing may build the preview yet. Filling the combo box is left to OnInitDialog for that
// reason, as its signal leads to BuildPreview.
CExportFormat::CExportFormat(QWidget* parent, Source source, const QString& title, const ExportServices& services)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_services(services)
    , m_source(source)
    , m_title(title)
    , m_formats(new QComboBox(this))
    , m_applications(new QListWidget(this))
    , m_preview(new ui::CColorEdit(this))
    , m_displayAs(new ui::CColorStatic(this))
    , m_all(new QRadioButton(QStringLiteral("&All"), this))
    , m_selected(new QRadioButton(QStringLiteral("Sele&cted"), this))
    , m_rangeGroup(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Export"));
    HideSizeGrip();
    SetControlId(m_formats, IDC_FORMAT);
    SetControlId(m_applications, IDC_APPLICATIONS);
    SetControlId(m_preview, IDC_PREVIEW);
    SetControlId(m_displayAs, IDC_DISPLAY_AS);
    SetControlId(m_all, IDC_ALL);
    SetControlId(m_selected, IDC_SELECTED);
    m_displayAs->setText(QStringLiteral("Display As"));
    m_rangeGroup->addButton(m_all, kAll);
    m_rangeGroup->addButton(m_selected, kSelected);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The preview has no label; "Display As" heads the application list
    // (a list takes no name from its buddy).
    m_preview->setAccessibleName(QStringLiteral("Preview"));
    m_displayAs->setBuddy(m_applications);
    m_applications->setAccessibleName(m_displayAs->text());

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    SetControlId(separator, IDC_SEPARATOR);
    auto* display = button(this, QStringLiteral("&Display"), IDOK);
    auto* mail = button(this, QStringLiteral("&E-Mail"), IDC_EMAIL);
    auto* save = button(this, QStringLiteral("&Save"), IDC_SAVE);
    auto* cancel = button(this, QStringLiteral("Cancel"), IDCANCEL);
    display->setDefault(true);

    auto* applications = new QVBoxLayout;
    applications->addWidget(m_displayAs);
    applications->addWidget(m_applications, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(applications);
    middle->addWidget(separator);
    middle->addWidget(m_preview, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_all);
    bottom->addWidget(m_selected);
    bottom->addStretch(1);
    for (QWidget* each : { static_cast<QWidget*>(display), static_cast<QWidget*>(mail), static_cast<QWidget*>(save),
             static_cast<QWidget*>(cancel) })
        bottom->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formats);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(640, 420);

    // currentIndexChanged also fires when code changes the index, which is why OnInitDialog blocks
    // it while filling the box. The radio buttons use clicked, which setChecked does not emit, so
    // setting the first range triggers no build.
    connect(m_formats, &QComboBox::currentIndexChanged, this, &CExportFormat::BuildPreview);
    connect(m_all, &QRadioButton::clicked, this, &CExportFormat::BuildPreview);
    connect(m_selected, &QRadioButton::clicked, this, &CExportFormat::BuildPreview);
    connect(m_applications, &QListWidget::itemDoubleClicked, this, &CExportFormat::OpenResult);
    connect(display, &QPushButton::clicked, this, &CExportFormat::OpenResult);
    connect(mail, &QPushButton::clicked, this, &CExportFormat::MailResult);
    connect(save, &QPushButton::clicked, this, &CExportFormat::SaveResult);
    connect(cancel, &QPushButton::clicked, this, &CExportFormat::reject);
}

CExportFormat::CExportFormat(
    QWidget* parent, const QAbstractItemModel& grid, QItemSelectionModel* selection, const ExportServices& services)
    : CExportFormat(parent, Source::Grid, QString(), services)
{
    m_model = &grid;
    m_selection = selection;
    // Init comes after the selection model is stored, because it derives m_hasSelection and the
    // starting range from it.
    Init();
}

CExportFormat::CExportFormat(
    QWidget* parent, const QPlainTextEdit& edit, const QString& title, const ExportServices& services)
    : CExportFormat(parent, Source::Edit, title, services)
{
    m_edit = &edit;
    Init();
}

CExportFormat::CExportFormat(
    QWidget* parent, const QTreeView& tree, const QString& title, const ExportServices& services)
    : CExportFormat(parent, Source::Tree, title, services)
{
    m_tree = &tree;
    Init();
}

CExportFormat::CExportFormat(QWidget* parent, const QAbstractItemModel& list, QItemSelectionModel* selection,
    const QString& title, const ExportServices& services)
    : CExportFormat(parent, Source::List, title, services)
{
    m_model = &list;
    m_selection = selection;
    Init();
}

CExportFormat::CExportFormat(
    QWidget* parent, const QStringList& lines, const QString& title, const ExportServices& services)
    : CExportFormat(parent, Source::Lines, title, services)
{
    m_lines = lines;
    Init();
}

CExportFormat::CExportFormat(QWidget* parent, const QStringList& headers, const QStringList& cells,
    const QList<unsigned>& alignments, const QString& title, const ExportServices& services)
    : CExportFormat(parent, Source::Columns, title, services)
{
    m_headers = headers;
    m_cells = cells;
    m_alignments = alignments;
    Init();
}

// Reads the settings at construction rather than in OnInitDialog, so that EnableSelectionOptions,
// called in between, can still replace the stored layout.
void CExportFormat::Init()
{
    // The number is taken as stored and may lie outside the layouts this source offers;
    // OnInitDialog wraps it into range.
    m_nFormat = m_services.settings.GetInt(QLatin1StringView(kFormatKey), 0);
    m_strSelection = m_services.settings.GetString(QLatin1StringView(kSelectionKey), QString());
    m_displayAs->SetColors(ui::SysColor(syscolors::InactiveCaption), ui::SysColor(syscolors::CaptionText));
    if (m_source == Source::Grid || m_source == Source::List) {
        m_hasSelection = HasSelectedRows(m_selection);
        // The condition groups as (selection and grid), so a list with selected rows starts at
        // kAll although its range buttons are shown. Sources other than grid and list skip this
        // block and keep m_hasSelection false, which hides the buttons.
        m_range = m_hasSelection && m_source == Source::Grid ? kSelected : kAll;
    }
}

// Takes effect only between construction and OnInitDialog, where m_nFormat is copied into the
// combo box; later the box overwrites it. The user may still pick another layout, since
// m_formatFixed merely stops OpenResult from storing it.
void CExportFormat::EnableSelectionOptions()
{
    m_nFormat = kSingleColumnNoBorder;
    m_formatFixed = true;
}

void CExportFormat::RunWithSelectionOptions(
    QWidget* parent, const QTreeView& tree, const QString& title, const ExportServices& services)
{
    // The dialog lives on the stack and exec returns only when it is closed, so the tree has to
    // stay alive for the length of this call.
    CExportFormat dialog(parent, tree, title, services);
    dialog.EnableSelectionOptions();
    dialog.exec();
}

QPlainTextEdit& CExportFormat::Preview() const
{
    return *m_preview;
}

// Serves as both the fill limit and the modulus in OnInitDialog, so it must never be zero. The 2
// stands for the leading single-column entries of kLayoutNames.
int CExportFormat::OfferedLayouts() const
{
    return m_source == Source::Grid || m_source == Source::List || m_source == Source::Columns ? kLayoutCount : 2;
}

void CExportFormat::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    m_preview->SetHighlight(true);
    const std::pair<int, int> images[] = { { IDC_EMAIL, 475 }, { IDOK, 566 }, { IDC_SAVE, 968 }, { IDCANCEL, 969 } };
    // The cast is unchecked: each id listed must belong to a control made by button().
    for (const auto& [id, image] : images)
        static_cast<ui::CMyXTButton*>(GetDlgItem(id))->SetupButton(image);
    // Without selected rows m_range is kAll, so the hidden "All" button is the one checked below
    // and BuildPreview reads the full range from it.
    if (!m_hasSelection) {
        m_selected->setEnabled(false);
        m_all->hide();
        m_selected->hide();
    }
    (m_range == kSelected ? m_selected : m_all)->setChecked(true);
    m_preview->setFont(ui::CFontHelper::CreateCourierFont10());

    // Adding the first item moves the current index from -1 to 0 and would start a build before
    // the wanted layout is set. The blocker lasts to the end of the method, hence the explicit
    // BuildPreview call.
    const QSignalBlocker blocker(m_formats);
    const int offered = OfferedLayouts();
    for (int layout = 0; layout < offered; ++layout)
        m_formats->addItem(QString::fromLatin1(kLayoutNames[layout]));
    // In C++ the remainder keeps the sign of the left operand, so the count is added and the
    // remainder taken again. With 2 layouts offered, a stored 4 gives 0, and -1 gives -1, then 1,
    // then 1; with 5 offered, 4 stays 4.
    m_formats->setCurrentIndex(((m_nFormat % offered) + offered) % offered);
    // The range button and the layout must be set by now, because BuildPreview reads both from the
    // controls and overwrites m_range and m_nFormat.
    BuildPreview();
    FillApplications();
}

void CExportFormat::FillApplications()
{
    OpenCommandTable& table = m_services.applications;
    // Refreshed here for the general temporary text file, just to learn which applications exist.
    // OpenResult refreshes again for the real file before it takes a command.
    table.Refresh(m_services.folders.GetTempTextFile());
    for (int row = 0; row < OpenCommandTable::kRowCount; ++row) {
        if (!table.At(row).found || table.At(row).description.isEmpty())
            continue;
        auto* item = new QListWidgetItem(table.At(row).description, m_applications);
        // Skipped rows and the sorting below break the link between list position and table row,
        // so the item carries its row. If only rows 0 and 3 are found, the list has two items
        // holding 0 and 3, and OpenResult goes back to At(3) for the second.
        item->setData(Qt::UserRole, row);
    }
    m_applications->sortItems();
    // The stored choice is matched by its full description. If it is no longer listed, the first
    // item in sorted order is taken; in an empty list item(0) is null and nothing becomes current.
    const QList<QListWidgetItem*> chosen = m_applications->findItems(m_strSelection, Qt::MatchExactly);
    m_applications->setCurrentItem(chosen.isEmpty() ? m_applications->item(0) : chosen.first());
}

// Rebuilds m_output from the source and replaces the whole preview, including anything the user
// typed there.
void CExportFormat::BuildPreview()
{
    // The index is -1 when the box has no current item; it is raised to 0 so that the builders get
    // a valid layout number.
    m_nFormat = std::max(m_formats->currentIndex(), 0);
    m_range = m_selected->isChecked() ? kSelected : kAll;
    const bool selectedOnly = m_range == kSelected;
    switch (m_source) {
    case Source::Grid:
    case Source::List:
        // The model and selection are read anew at each build, so rows or selections changed while
        // the dialog is open show up after the next layout or range change.
        m_output = BuildTableLines(TableFromModel(*m_model, m_selection, m_services.icons), m_nFormat, selectedOnly);
        break;
    case Source::Columns:
        // Column arrays have no selection model: the "Selected" button stays disabled and
        // unchecked, so selectedOnly is false here.
        m_output = BuildTableLines(
            TableFromColumns(m_headers, m_cells, m_alignments, m_services.icons), m_nFormat, selectedOnly);
        break;
    case Source::Edit:
        m_output = BuildTextLines(m_title, definitions::GetEditLines(m_edit), m_nFormat);
        break;
    case Source::Tree:
        m_output = BuildTextLines(m_title, ui::CTreeTextOutline(*m_tree, false, false).Lines(), m_nFormat);
        break;
    case Source::Lines:
        m_output = BuildTextLines(m_title, m_lines, m_nFormat);
        break;
    }
    // Not loaded as a definition's lines: the file holds the preview's lines
    // as they stand, a line separator inside a cell a line end.
    m_preview->setPlainText(m_output.join(QLatin1Char('\n')));
}

// Writes the preview to a new file first and looks for the chosen application afterwards. With
// none selected the file is still made, but nothing is started and no setting is stored.
void CExportFormat::OpenResult()
{
    // Decides both the file name and the encoding: the HTML layout is written as UTF-8 without a
    // mark, the others with one.
    const bool html = m_nFormat == kHtmlTable;
    // The file keeps its name, in a folder of its own: the application may
    // read it long after the start, while another Display of this or another
    // console writes a file of the name.
    const QString name
        = QFileInfo(html ? m_services.folders.GetTempHtmlFile() : m_services.folders.GetTempTextFile()).fileName();
    QString error;
    const QString target
        = NewFileInOwnFolder(m_services.folders.GetTempFolder(), QStringLiteral("display"), name, error);
    if (target.isEmpty()) {
        LogError(QStringLiteral("Displaying %1...").arg(name),
            QStringLiteral("Cannot make a folder for the file: %1").arg(error));
        return;
    }
    // The commands must be refreshed for this target before one is read below; the table was last
    // filled for another path.
    m_services.applications.Refresh(target);
    if (!CTextFile(target).WriteEx(definitions::GetEditLines(m_preview), html ? kUtf8 : kUtf8WithMark, true, false))
        return;
    // The selected application is the choice: the current row may have had
    // its selection taken off.
    const QList<QListWidgetItem*> selected = m_applications->selectedItems();
    if (selected.isEmpty())
        return;
    const QListWidgetItem* item = selected.first();
    m_strSelection = item->text();

    // The row stored in the item, not its place in the sorted list, selects the command.
    const QStringList command = m_services.applications.At(item->data(Qt::UserRole).toInt()).command;
    const Status started = m_services.opener.Start(command, m_services.folders.GetTempFolder());
    const QString title = QStringLiteral("Displaying %1...").arg(target);
    // A failed start is logged with the system's error text, yet the method goes on, so the
    // application and layout are remembered either way.
    if (started)
        LogLines(title, command, 3, 0);
    else
        LogError(title, QStringList(command) << SystemErrorText(started.code()));

    m_services.settings.SetString(QLatin1StringView(kSelectionKey), m_strSelection);
    if (!m_formatFixed)
        m_services.settings.SetInt(QLatin1StringView(kFormatKey), m_nFormat);
}

// Starts at the parent because the dialog is itself a window and would yield "Export". A subwindow
// of an MDI area is not a top-level window, so it needs its own test; without it the walk would
// run on to the main window's title. The result is empty when there is no parent.
QString CExportFormat::FrameTitle() const
{
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(widget) != nullptr || widget->isWindow())
            return widget->windowTitle();
    return QString();
}

// The attachment has one fixed base name whatever the layout, and is written with the mark even
// for HTML, unlike in OpenResult. No setting is stored here.
void CExportFormat::MailResult()
{
    const QString attachment = NewMailAttachmentPath(QLatin1StringView(CTextFile::kTempFileName));
    if (attachment.isEmpty())
        return;
    CTextFile file(attachment);
    if (!file.WriteEx(definitions::GetEditLines(m_preview), kUtf8WithMark, true, false))
        return;
    const Status sent = m_services.mail.SendAttachment(QString(), FrameTitle(), file.GetFileName());
    if (!sent)
        LogError(QStringLiteral("E-Mail"), QString::fromStdString(sent.message()));
}

void CExportFormat::SaveResult()
{
    // Hands over the preview widget itself, so the user's edits are saved; the chosen layout plays
    // no further part.
    definitions::ExportEditToTextFile(this, m_preview, QString(), m_services.saveHooks);
}

} // namespace tw::html
