/*
 * Runs the modal form that collects a display's agents and field values before it starts. The
 * constructor makes the widgets and the dialog's own field array. OnInitDialog then adds one entry
 * grid per page, loads values, runs the startup script and only then fills the grids from the
 * fields. accept checks the agents and each page, stores what was entered and fills the result
 * lists that AskStartParameters hands back. Field data travels as parallel lists of codes, titles
 * and values, so an index must mean the same field in each of them.
 */
#include "console/display/ui/CParametersDlg.h"

#include "console/customdisplay/ParametersScripts.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/html/ui/CHtmlHelpDlg.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/TabOrder.h"
#include "console/ui/core/EscapeMnemonics.h"
#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/CInputFieldGrid.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw::display {

namespace cparameters_dlg {

// Auto-default is turned off because Qt would otherwise make whichever of these buttons has the
// focus the default one, and Enter would no longer mean OK. An image of 0 leaves the button with
// text only.
QPushButton* button(const QString& text, int id, int image, QWidget* parent)
{
    auto* made = new ui::CMyXTButton(text, parent);
    ui::CBaseDialog::SetControlId(made, id);
    made->setAutoDefault(false);
    if (image != 0)
        made->SetupButton(image);
    return made;
}

} // namespace cparameters_dlg

using namespace cparameters_dlg;

// The pages are not made here: they wait for OnInitDialog, so until then m_grids is empty.
CParametersDlg::CParametersDlg(const ParametersServices& services, QWidget* parentView, QWidget* frame,
    const customdisplay::CCusDspDef& display, const QStringList& agents, int agentMode, bool valuesSupplied,
    const QStringList& codes, const QStringList& values, bool autoStart)
    : CBaseDialog(IDD, parentView, &services.settings)
    , m_services(services)
    , m_local(services.settings.LocalHandle())
    , m_parentView(parentView)
    , m_frame(frame)
    , m_display(display)
    , m_fields(display.CreateFieldArray())
    , m_agentMode(agentMode)
    , m_valuesSupplied(valuesSupplied)
    , m_autoStart(autoStart)
    , m_selectedAgents(agents)
{
    // Comes before any lookup, since stored values, options and fieldOf all go by the field code.
    customdisplay::AssignFreeFieldCodes(m_fields);
    m_pageNames = customdisplay::FieldPageNames(m_fields);
    // Otherwise both lists stay empty until OnInitDialog reads the stored values for the title.
    if (m_valuesSupplied) {
        m_codes = codes;
        m_values = values;
    }
    // The window keeps its place per display.
    SetGeometryKeyName(m_display.GetTitle());

    m_agentsLabel = new QLabel(QStringLiteral("Agents"), this);
    SetControlId(m_agentsLabel, IDC_AGENTS_LABEL);
    m_agentList = new QListWidget(this);
    SetControlId(m_agentList, IDC_AGENTS);
    // The agents run left to right and wrap into further rows. The height limit of four text lines
    // leaves the room to the pages; OnInitDialog lifts it when there are neither pages nor help
    // text to show.
    m_agentList->setViewMode(QListView::ListMode);
    m_agentList->setFlow(QListView::LeftToRight);
    m_agentList->setWrapping(true);
    m_agentList->setIconSize(QSize(16, 16));
    m_agentList->setMaximumHeight(m_agentList->fontMetrics().height() * 4);
    m_agentsLabel->setBuddy(m_agentList);
    // A list takes no name from its buddy: its label names it.
    m_agentList->setAccessibleName(m_agentsLabel->text());
    m_selectAgents = button(QStringLiteral("..."), IDC_SELECT_AGENTS, 0, this);
    connect(m_selectAgents, &QPushButton::clicked, this, &CParametersDlg::selectAgents);
    // A double click obeys the button's enabled state, so disabling the button closes both ways
    // into the selection.
    connect(m_agentList, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_selectAgents->isEnabled())
            selectAgents();
    });
    m_tabs = new QTabWidget(this);
    SetControlId(m_tabs, IDC_TABS);
    m_helpText = new ui::CColorEdit(this);
    SetControlId(m_helpText, IDC_HELP_TEXT);
    m_helpText->SetHighlight(true);
    m_helpText->setReadOnly(true);
    m_helpText->hide();
    m_ok = button(QStringLiteral("OK"), IDOK, ui::IDB_BUTTON_OK, this);
    m_ok->setDefault(true);
    m_help = button(QStringLiteral("&Help"), IDC_HELP, 0, this);
    m_cancel = button(QStringLiteral("Cancel"), IDCANCEL, ui::IDB_BUTTON_CANCEL, this);
    connect(m_ok, &QPushButton::clicked, this, &CParametersDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CParametersDlg::reject);
    connect(m_help, &QPushButton::clicked, this, &CParametersDlg::showHelp);

    // The agent list follows the width, the pages (or the help text) the
    // width and height; the buttons keep to the bottom edge.
    auto* agentsRow = new QHBoxLayout;
    agentsRow->addWidget(m_agentList, 1);
    agentsRow->addWidget(m_selectAgents, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* each : { m_ok, m_help, m_cancel })
        buttons->addWidget(each);
    // The order of the items matters: OnInitDialog reaches the agents row as item 1, after the
    // label at 0. The pages and the help text both stretch, but only one of them is shown at a
    // time.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_agentsLabel);
    layout->addLayout(agentsRow);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_helpText, 1);
    layout->addLayout(buttons);

    // The grids send the first two to this dialog, which buildPages names as their notify window.
    // Start is posted by OnInitDialog.
    m_messages.On<grid::GridCellNoticeRecord>(shell::RegisteredMessage::GridButton, &CParametersDlg::OnGridButton);
    m_messages.On<grid::GridCellNoticeRecord>(shell::RegisteredMessage::GridField, &CParametersDlg::OnGridField);
    m_messages.On(shell::RegisteredMessage::Start, &CParametersDlg::OnStart);
}

CParametersDlg::~CParametersDlg() = default;

// Shared by buildPages, which reads the tab, and accept, which writes it. A display titled "Disk"
// gives "Diskm_tab".
QString CParametersDlg::tabKey() const
{
    return m_display.GetTitle() + QStringLiteral("m_tab");
}

// Grid ids, tab indexes and positions in m_grids and m_pageNames all agree; OnInitDialog relies on
// this to pair fields with grids.
void CParametersDlg::buildPages()
{
    // The tab bar is left out when it would tell nothing: a single page without a name. One page
    // "Disk" shows it, and so do two pages even if one has no name.
    m_tabsShown = m_pageNames.size() > 1 || (m_pageNames.size() == 1 && !m_pageNames.first().isEmpty());
    for (int page = 0; page < m_pageNames.size(); ++page) {
        auto* grid = new grid::CDerivedGridWnd(m_services.grid, m_tabs);
        grid->SetNotifyWindow(this);
        grid->SetGridId(page);
        // A grid has no label: it is named by its tab, or where the tabs
        // are hidden by the display's title, which is the caption.
        grid->setAccessibleName(m_tabsShown ? m_pageNames[page] : m_display.GetTitle());
        // A page name is the definition's: its ampersands are shown.
        m_tabs->addTab(grid, ui::EscapeMnemonics(m_pageNames[page]));
        m_grids << grid;
    }
    // The pages join the focus chain after the buttons; the buttons go back
    // to its end, so that Tab reaches the fields before OK.
    ui::MoveToEndOfTabOrder(*this, { m_ok, m_help, m_cancel });
    m_tabs->tabBar()->setVisible(m_tabsShown);
    if (m_tabsShown) {
        const int stored = m_local.GetInt(tabKey(), 0);
        const int count = int(m_pageNames.size());
        // The stored tab may come from a time when the display had other pages, so it is wrapped
        // into range. With three pages, 5 gives 2 and -1 gives 2 as well. The count cannot be 0
        // here, since m_tabsShown needs a page.
        m_tabs->setCurrentIndex(((stored % count) + count) % count);
    }
}

void CParametersDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    buildPages();
    const QString& title = m_display.GetTitle();
    const bool asksForLocal = customdisplay::AsksForLocalAgent(m_display.GetStartupScript());
    if (!m_fields.empty()) {
        setWindowTitle(title);
        // Supplied values replace the stored ones, but the ticked options below come from the
        // store in either case.
        if (!m_valuesSupplied)
            m_local.GetParamsValues(title, m_codes, m_values);
        m_local.GetParamsOptionsValues(title, m_optionCodes, m_optionValues);
        if (asksForLocal)
            useLocalAgent();
        // Must run before the grids are built: they are filled from copies of m_fields, and the
        // values from m_codes and m_values, so later changes there would not show.
        runStartupScript();
        for (int page = 0; page < m_grids.size(); ++page) {
            std::vector<scripts::CInputField> fields;
            for (const scripts::CInputField& field : m_fields)
                if (field.GetPage() == m_pageNames[page])
                    fields.push_back(field);
            grid::CDerivedGridWnd& grid = *m_grids[page];
            // The rows must exist before values and options can be set in them. Column fitting
            // comes last, and fitOnce uses the resulting widths.
            m_services.fields.Build(grid, fields);
            grid.horizontalHeader()->setVisible(m_headerOn);
            grid.verticalHeader()->setVisible(m_headerOn);
            m_services.fields.SetValues(grid, m_codes, m_values);
            m_services.fields.SetOptions(grid, m_optionCodes, m_optionValues);
            m_services.fields.BestFitColumns(grid);
        }
        // Waits until all pages are filled, because it works on the grids together.
        m_services.fields.UpdateAll(m_grids);
        m_gridsBuilt = true;
        m_helpText->hide();
    } else {
        setWindowTitle(title.isEmpty() ? QStringLiteral("Agents") : QStringLiteral("%1: Agents").arg(title));
        m_codes.clear();
        m_values.clear();
        if (asksForLocal)
            useLocalAgent();
        runStartupScript();
        m_tabs->hide();
        // The cast holds because the constructor installed a QVBoxLayout.
        QBoxLayout* box = static_cast<QBoxLayout*>(layout());
        if (!m_display.GetStartupHelp().isEmpty()) {
            m_helpShown = true;
            m_helpText->setPlainText(m_display.GetStartupHelp().join(QStringLiteral("\r\n")));
            m_helpText->show();
        } else {
            // The agent list takes the pages' place.
            m_agentList->setMaximumHeight(QWIDGETSIZE_MAX);
            box->setStretchFactor(m_tabs, 0);
            if (auto* row = qobject_cast<QBoxLayout*>(box->itemAt(1)->layout()))
                box->setStretchFactor(row, 1);
        }
    }
    // An unset std::function throws when called, hence the first test.
    if (m_services.isTrended && m_services.isTrended(title))
        setWindowTitle(windowTitle() + QStringLiteral(" (Trending Enabled)"));
    // Follows the startup script in both branches, so that the list shows the selection the script
    // left.
    fillAgentList();
    fitOnce();
    // Posted rather than calling accept here, so that the dialog finishes its set-up first.
    // Nothing is posted once m_closing is set.
    if (m_autoStart && !m_closing)
        m_services.grid.receivers.post(
            m_services.grid.receivers.add(this), shell::MessageRegistry::type(shell::RegisteredMessage::Start), 0, 0);
    m_ok->setFocus();
}

// Enlarges the window by the largest shortfall of any page. A page needing 500 by 300 with a frame
// of 1, in a room of 400 by 310, asks for 102 more width and no more height. The window is never
// made smaller.
void CParametersDlg::fitOnce()
{
    if (!m_gridsBuilt || m_sized || isMinimized())
        return;
    // Set only after the tests above, so a call that came too early does not use up the one
    // resize.
    m_sized = true;
    int wider = 0;
    int taller = 0;
    for (grid::CDerivedGridWnd* grid : m_grids) {
        int width = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->sizeHint().width() : 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            width += grid->columnWidth(column);
        int height = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->sizeHint().height() : 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            height += grid->rowHeight(row);
        // This size leaves scroll bars out of account, so one that is showing now does not count
        // as lost room.
        const QSize room = grid->maximumViewportSize();
        wider = std::max(wider, width + 2 * grid->frameWidth() - room.width());
        taller = std::max(taller, height + 2 * grid->frameWidth() - room.height());
    }
    if (wider <= 0 && taller <= 0)
        return;
    resize(size() + QSize(std::max(wider, 0), std::max(taller, 0)));
    // Growing moves only the right and bottom edges, so the dialog is centred again over its
    // owner's window.
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
}

// Takes the same path as the OK button, so an automatic start that fails a check leaves the dialog
// open for the user.
void CParametersDlg::OnStart(qint64, qint64)
{
    accept();
}

// The tab is remembered even when OK is refused. The result lists are filled only after every
// check has passed.
void CParametersDlg::accept()
{
    if (m_tabsShown)
        m_local.SetInt(tabKey(), m_tabs->currentIndex());
    if (!m_usableAgent || m_selectedAgents.isEmpty()) {
        m_services.boxes.showError(
            QStringLiteral("Agents"), QStringLiteral("You must select at least one available agent."));
        return;
    }
    if (!m_fields.empty()) {
        for (grid::CDerivedGridWnd* grid : m_grids) {
            // Text still in an open cell editor has to reach the grid first, or the check and the
            // stored values would miss it. The first page that fails is brought to the front and
            // later pages are not checked.
            grid->CommitCurrentEdit();
            if (!m_services.fields.ValidateEntries(*grid)) {
                m_tabs->setCurrentWidget(grid);
                return;
            }
        }
        QStringList codes;
        QStringList titles;
        QStringList values;
        enteredValues(false, codes, titles, values);
        // Passwords are never remembered.
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const scripts::CInputField* field = fieldOf(codes[i]);
            if (field != nullptr && scripts::CInputFieldTypes::IsPassword(field->GetType()))
                values[i].clear();
        }
        m_local.SetParamsValues(m_display.GetTitle(), codes, values);
        QStringList optionCodes;
        QStringList optionValues;
        everyPage(&grid::CInputFieldGrid::GetOptFields, optionCodes, optionValues);
        m_local.SetParamsOptionsValues(m_display.GetTitle(), optionCodes, optionValues);
    }
    // A second reading, this time in the form meant for scripts; the one above was for the
    // settings.
    enteredValues(true, m_outCodes, m_outTitles, m_outValues);
    CBaseDialog::accept();
}

// Clears the lists first, then appends page by page: codes A and B on the first page and C on the
// second give A, B, C, with titles and values in the same order.
void CParametersDlg::enteredValues(bool forScripts, QStringList& codes, QStringList& titles, QStringList& values) const
{
    codes.clear();
    titles.clear();
    values.clear();
    for (grid::CDerivedGridWnd* grid : m_grids) {
        QStringList pageCodes;
        QStringList pageTitles;
        QStringList pageValues;
        m_services.fields.GetEnteredValues(*grid, pageCodes, pageTitles, pageValues, forScripts);
        codes += pageCodes;
        titles += pageTitles;
        values += pageValues;
    }
}

// Unlike enteredValues it does not clear the lists, so callers pass empty ones. The reader is a
// member function pointer, called on the shared field interface for each grid.
void CParametersDlg::everyPage(PageReader read, QStringList& codes, QStringList& values) const
{
    for (grid::CDerivedGridWnd* grid : m_grids) {
        QStringList pageCodes;
        QStringList pageValues;
        (m_services.fields.*read)(*grid, pageCodes, pageValues);
        codes += pageCodes;
        values += pageValues;
    }
}

void CParametersDlg::showHelp()
{
    // Without fields the start-up help is already in the dialog itself, so the button offers the
    // description instead. The description also serves when there is no start-up help.
    const QStringList lines = !m_fields.empty() && !m_display.GetStartupHelp().isEmpty() ? m_display.GetStartupHelp()
                                                                                         : m_display.GetDescription();
    if (!m_services.helpPages) {
        ui::ShowTextAsHtmlPage(this, lines);
        return;
    }
    // The window is kept for further clicks. The QPointer turns null when the window is destroyed,
    // and the next click then makes a new one.
    if (m_helpWindow.isNull()) {
        QWidget* mainWindow = m_parentView ? m_parentView->window() : nullptr;
        m_helpWindow = new html::CHtmlHelpDlg(mainWindow, windowTitle(), lines, *m_services.helpPages);
        // With no main window to own it, the help window must delete itself when closed.
        if (mainWindow == nullptr)
            m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        // The help window belongs to the main window, not to this dialog, so it needs this to go
        // away with the dialog. Qt drops the connection if the help window goes first.
        connect(this, &QObject::destroyed, m_helpWindow.data(), &QObject::deleteLater);
    }
    m_helpWindow->showNormal();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

// The first field with the code wins, and null means there is none. The pointer leads into
// m_fields and is good only until that vector changes.
const scripts::CInputField* CParametersDlg::fieldOf(const QString& code) const
{
    for (const scripts::CInputField& field : m_fields)
        if (field.GetCode() == code)
            return &field;
    return nullptr;
}

std::optional<StartParameters> AskStartParameters(const ParametersServices& services, QWidget* parentView,
    QWidget* frame, const customdisplay::CCusDspDef& display, const QStringList& agents, bool autoStart,
    const std::optional<SuppliedValues>& supplied)
{
    // Supplied lists count as supplied even when empty, so the stored values are then not read.
    // The result is copied out before the local dialog is destroyed.
    CParametersDlg dialog(services, parentView, frame, display, agents, 0, supplied.has_value(),
        supplied ? supplied->codes : QStringList(), supplied ? supplied->values : QStringList(), autoStart);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

} // namespace tw::display
