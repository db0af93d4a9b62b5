/*
 * Edits the tests of an alarm, each a list of criteria with two choices (do or do not, all or
 * any), and the mode in which the alarm is raised. LoadDefinition copies the definition into
 * m_working, the handlers change that copy, and SaveDefinition hands back its tests together with
 * the raise mode. One test is on screen at a time; ShowTest stores the choices of the test being
 * left before it shows the next. m_flagsAsLoaded marks tests loaded with criteria until a
 * criterion is added, replaced or removed, and decides how their flags are stored. A definition
 * must be loaded before the buttons are used, since their handlers index by m_currentTest.
 */
#include "console/alarms/ui/CAlarmCriteriaPage.h"

#include "console/alarms/FlagPairChoice.h"
#include "console/alarms/RaiseModeRows.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/alarms/ui/CCriteriaDlg.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/BusyState.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CMyXTOutBarCtrl.h"
#include "console/ui/SysColor.h"
#include "platform/syscolors/SysColors.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace tw::alarms {
namespace alarm_criteria_page {

// One list of a pair of test flags: its two choices, sorted, and the choice
// of a new test.
struct FlagPair {
    ui::CBaseDialog::ComboItem first;
    ui::CBaseDialog::ComboItem second;
    std::uint32_t newTest;
};

const FlagPair kMatch { { kTestDo, QStringLiteral("Do") }, { kTestDoNot, QStringLiteral("Do not") }, kTestDo };
const FlagPair kAnyAll { { kTestAll, QStringLiteral("All") }, { kTestAny, QStringLiteral("Any") }, kTestAll };

// The flag bits the two lists can show or set between them.
constexpr std::uint32_t kPairBits = kTestDo | kTestDoNot | kTestAll | kTestAny;

// Each item carries its flag bit as data, which SelectFlags searches for and chosen() reads back.
// Qt selects the first item added to an empty box, so the selection is cleared again: SelectFlags
// takes no selection to mean that no choice has been shown yet.
void fill(QComboBox* combo, const FlagPair& pair)
{
    combo->addItem(pair.first.text, pair.first.itemData);
    combo->addItem(pair.second.text, pair.second.itemData);
    combo->setCurrentIndex(-1);
}

std::uint32_t chosen(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toUInt() : 0;
}

} // namespace alarm_criteria_page

CAlarmCriteriaPage::CAlarmCriteriaPage(QWidget* parent, const AlarmEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
    , m_largeImages(TestBarImages(true))
    , m_smallImages(TestBarImages(false))
{
    using namespace alarm_criteria_page;
    SetTemplateSize(320, 216);
    // A hidden placeholder for the test bar: it is in the resize table, and the bar copies its
    // geometry in BuildTestBar and resizeEvent.
    m_barPlace = PlaceControl(new QWidget(this), IDC_BAR_PLACE, { 7, 7, 70, 202 });
    m_barPlace->hide();
    m_testLabel = PlaceControl(new QLabel(QStringLiteral("Ready"), this), IDC_TEST_LABEL, { 84, 7, 100, 8 });
    PlaceControl(new QLabel(QStringLiteral("Match entries which"), this), 0, { 84, 22, 82, 8 });
    m_match = PlaceControl(new QComboBox(this), IDC_MATCH, { 168, 20, 46, 14 });
    PlaceControl(new QLabel(QStringLiteral("match"), this), 0, { 218, 22, 28, 8 });
    m_anyAll = PlaceControl(new QComboBox(this), IDC_ANY_ALL, { 248, 20, 40, 14 });
    PlaceControl(new QLabel(QStringLiteral("of the criteria below:"), this), 0, { 84, 38, 120, 8 });
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 84, 50, 229, 100 });
    const auto button = [this](int id, const QString& text, int x, int image) {
        auto* made = PlaceControl(new ui::CMyXTButton(text, this), id, { x, 154, 44, 14 });
        made->SetupButton(image);
        return made;
    };
    m_new = button(IDC_NEW, QStringLiteral("Ne&w"), 84, 971);
    m_clone = button(IDC_CLONE, QStringLiteral("Clo&ne"), 130, 966);
    m_copy = button(IDC_COPY, QStringLiteral("&Copy"), 176, 966);
    m_edit = button(IDC_EDIT, QStringLiteral("&Edit"), 222, 965);
    m_delete = button(IDC_DELETE, QStringLiteral("&Delete"), 268, 970);
    auto* raise = PlaceControl(new QLabel(QStringLiteral("&Raise the alarm:"), this), 0, { 84, 175, 70, 8 });
    m_raiseMode = PlaceControl(new QComboBox(this), IDC_RAISE_MODE, { 156, 173, 157, 14 });
    raise->setBuddy(m_raiseMode);
    m_description = PlaceControl(new QLabel(this), IDC_DESCRIPTION, { 84, 190, 229, 19 });
    m_description->setWordWrap(true);
    // A label does not fill its background by default; without this the window colour set below
    // would not show.
    m_description->setAutoFillBackground(true);
    QPalette colours = m_description->palette();
    colours.setColor(QPalette::Window, ui::SysColor(syscolors::InactiveCaption));
    colours.setColor(QPalette::WindowText, ui::SysColor(syscolors::CaptionText));
    m_description->setPalette(colours);
    m_description->setTextFormat(Qt::PlainText);

    static constexpr ResizeEntry kResize[] = {
        { IDC_BAR_PLACE, 0, 2, 0, 0 },
        { IDC_LIST, 2, 2, 0, 0 },
        { IDC_NEW, 0, 0, 0, 2 },
        { IDC_CLONE, 0, 0, 0, 2 },
        { IDC_COPY, 0, 0, 0, 2 },
        { IDC_EDIT, 0, 0, 0, 2 },
        { IDC_DELETE, 0, 0, 0, 2 },
        { IDC_RAISE_MODE, 2, 0, 0, 2 },
        { IDC_DESCRIPTION, 2, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));

    fill(m_match, kMatch);
    fill(m_anyAll, kAnyAll);
    for (const RaiseModeRow& row : GetRaiseModeRows())
        m_raiseMode->addItem(row.label, row.mode);
    m_raiseMode->setCurrentIndex(0);

    m_list->SetSourceModel(&m_rows);
    m_list->SetFullRowSelect(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A tick in the list goes straight into m_working. The guard covers the state with no test
    // shown (-1) and an index past the test's criteria. Ticking leaves the test's m_flagsAsLoaded
    // mark alone, unlike adding, editing or deleting.
    m_rows.setEnabledHandler([this](int index, bool enabled) {
        if (m_currentTest >= 0 && index < m_working.GetCriteriaCount(m_currentTest))
            m_working.GetCriterion(m_currentTest, index).SetEnabled(enabled);
        UpdateButtons();
    });

    m_bar = new ui::CMyXTOutBarCtrl(m_barState, nullptr, nullptr, this);
    SetControlId(m_bar, IDC_TEST_BAR);
    m_bar->SetOwnerQuery([](int, int, const ui::CMyXTOutBarCtrl::NotifyRecord&) { return 1; });
    connect(m_bar, &ui::CGfxOutBarCtrl::Notify, this, [this](int code, int index) {
        // The item data is the test number counted across all folders, so the folder clicked in
        // does not matter.
        if (code == ui::CGfxOutBarCtrl::OBN_ITEMCLICK && m_bar->IsValidItem(index))
            ShowTest(int(m_bar->GetItemData(index)));
    });

    connect(m_new, &QPushButton::clicked, this, &CAlarmCriteriaPage::OnNew);
    connect(m_clone, &QPushButton::clicked, this, &CAlarmCriteriaPage::OnClone);
    connect(m_copy, &QPushButton::clicked, this, &CAlarmCriteriaPage::OnCopy);
    connect(m_edit, &QPushButton::clicked, this, &CAlarmCriteriaPage::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CAlarmCriteriaPage::OnDelete);
    // A double click does not pass through the button, so the button's state is checked here: with
    // several rows selected nothing opens.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_edit->isEnabled())
            OnEdit();
    });
    // Qt gives a view a new selection model when its model is set, so this connection has to come
    // after SetSourceModel.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CAlarmCriteriaPage::UpdateButtons);
    connect(m_raiseMode, &QComboBox::currentIndexChanged, this, &CAlarmCriteriaPage::UpdateDescription);
    // Qt emits activated for a user's choice only, but currentIndexChanged for setCurrentIndex
    // too. OnRaiseModeChosen can therefore correct the row without being called again, while the
    // description still follows.
    connect(m_raiseMode, &QComboBox::activated, this, &CAlarmCriteriaPage::OnRaiseModeChosen);
    // The row was selected before the connections were made, so the first state is set directly.
    UpdateDescription();
    UpdateButtons();
}

CAlarmCriteriaPage::~CAlarmCriteriaPage() = default;

void CAlarmCriteriaPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    BuildTestBar();
}

// Puts each test into folder test / kTestsPerGroup at position test % kTestsPerGroup, the layout
// UpdateTestIcons counts on. kTestCount has to be a multiple of the group size, or the tests left
// over would get no item. Labels count from 1 and item data from 0: the item "Test 1" carries 0.
void CAlarmCriteriaPage::BuildTestBar()
{
    m_bar->SetImageList(&m_largeImages, ui::CGfxOutBarCtrl::fLargeIconList);
    m_bar->SetImageList(&m_smallImages, ui::CGfxOutBarCtrl::fSmallIconList);
    m_bar->Create(m_barPlace->geometry(), this, 0);
    for (int group = 0; group < CAlarmDefinition::kTestCount / kTestsPerGroup; ++group) {
        const int first = group * kTestsPerGroup;
        const int folder = m_bar->AddFolder(
            QStringLiteral("%1 - %2").arg(first + 1).arg(first + kTestsPerGroup), std::uint32_t(group));
        for (int test = first; test < first + kTestsPerGroup; ++test)
            m_bar->InsertItem(folder, -1, QStringLiteral("Test %1").arg(test + 1), kEmptyTest, std::uint32_t(test));
    }
    m_bar->SetSelFolder(0);
    UpdateTestIcons();
}

void CAlarmCriteriaPage::resizeEvent(QResizeEvent* event)
{
    // The base call comes first, so that the bar copies the placeholder's geometry after the
    // page's own resizing.
    CBaseJockWizardPage::resizeEvent(event);
    if (m_bar->parentWidget() == this)
        m_bar->setGeometry(m_barPlace->geometry());
}

void CAlarmCriteriaPage::LoadDefinition(const CAlarmDefinition& alarm)
{
    m_working = alarm;
    // A test without criteria is left unmarked, so leaving it replaces its flags with the lists'
    // choice.
    for (int test = 0; test < CAlarmDefinition::kTestCount; ++test)
        m_flagsAsLoaded[std::size_t(test)] = alarm.GetCriteriaCount(test) > 0;
    const int row = m_raiseMode->findData(int(alarm.GetRaiseMode()));
    // A mode without a row leaves the selection where it was. The loaded mode and the row shown
    // for it are remembered below, so SaveDefinition returns that mode unchanged while the same
    // row is selected.
    if (row >= 0)
        m_raiseMode->setCurrentIndex(row);
    m_loadedRaiseMode = alarm.GetRaiseMode();
    m_shownRaiseRow = m_raiseMode->currentIndex();
    // With -1, ShowTest stores nothing before showing test 0; otherwise the choices still on
    // screen from an earlier definition would go into the copy just loaded.
    m_currentTest = -1;
    ShowTest(0);
    UpdateTestIcons();
}

void CAlarmCriteriaPage::SaveDefinition(CAlarmDefinition& alarm)
{
    // Showing the current test again is what stores its choices in m_working; without it, a change
    // made in the test on screen would be missing from the result. std::max covers the state with
    // no test shown.
    ShowTest(std::max(m_currentTest, 0));
    alarm.SetRaiseMode(m_raiseMode->currentIndex() == m_shownRaiseRow
            ? m_loadedRaiseMode
            : std::uint32_t(m_raiseMode->currentData().toInt()));
    alarm.CopyTests(m_working);
}

void CAlarmCriteriaPage::ShowTest(int test)
{
    using namespace alarm_criteria_page;
    if (test < 0 || test >= CAlarmDefinition::kTestCount)
        return;
    if (m_currentTest >= 0) {
        const std::uint32_t options = chosen(m_match) | chosen(m_anyAll);
        // For a marked test, the flags held, the choice first shown and the choice now made all go
        // into the result. For other tests the choice becomes the whole flag word, and other bits
        // are dropped.
        m_working.SetTestFlags(m_currentTest,
            m_flagsAsLoaded[std::size_t(m_currentTest)]
                ? StoredPairFlags(m_working.GetTestFlags(m_currentTest), kPairBits, m_shownFlags, options)
                : options);
    }
    // The list keeps its selection over a refill: rows chosen in one test
    // are not rows of another.
    if (test != m_currentTest)
        m_list->DeselectAll();
    m_currentTest = test;
    m_testLabel->setText(QStringLiteral("Test %1").arg(test + 1));
    SelectFlags(m_working.GetTestFlags(test));
    // Read back from the lists, not taken from the flags, as the two can differ: flags holding
    // both kTestDo and kTestDoNot show "Do not", so only kTestDoNot is remembered for that pair.
    m_shownFlags = chosen(m_match) | chosen(m_anyAll);
    FillCriteriaList();
    UpdateDescription();
}

// A pair with neither bit set leaves its list alone, so the list keeps the choice of the test
// shown before; newTest applies only while a list has no selection. After a test with "Do not" and
// "Any", a test with flags 0 shows "Do not" and "Any" as well.
void CAlarmCriteriaPage::SelectFlags(std::uint32_t flags)
{
    using namespace alarm_criteria_page;
    // In this order, so that of a pair holding both bits the later shows.
    const std::pair<QComboBox*, std::uint32_t> bits[]
        = { { m_match, kTestDo }, { m_match, kTestDoNot }, { m_anyAll, kTestAny }, { m_anyAll, kTestAll } };
    for (const auto& [combo, bit] : bits) {
        if ((flags & bit) != 0)
            combo->setCurrentIndex(combo->findData(bit));
    }
    for (const auto& [combo, pair] : { std::pair { m_match, &kMatch }, std::pair { m_anyAll, &kAnyAll } }) {
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(combo->findData(pair->newTest));
    }
}

// Needed after each change to the current test's criteria. Painting is off so that the refill and
// the column sizing appear as one step, and the buttons are updated at the end because Clone
// depends on the row count.
void CAlarmCriteriaPage::FillCriteriaList()
{
    m_list->setUpdatesEnabled(false);
    m_rows.setCriteria(m_working.GetCriteria(m_currentTest));
    m_list->AutoSizeColumns();
    m_list->setUpdatesEnabled(true);
    UpdateButtons();
}

// BuildTestBar ends with this call as well, so the icons match m_working whether a definition is
// loaded before or after the bar is built.
void CAlarmCriteriaPage::UpdateTestIcons()
{
    for (int test = 0; test < CAlarmDefinition::kTestCount; ++test)
        m_bar->SetItemImage(test / kTestsPerGroup, test % kTestsPerGroup,
            m_working.GetCriteriaCount(test) > 0 ? kTestWithCriteria : kEmptyTest);
}

void CAlarmCriteriaPage::UpdateDescription()
{
    QString label;
    QString explanation;
    GetRaiseModeTexts(m_raiseMode->currentData().toInt(), label, explanation);
    m_description->setText(QStringLiteral("An alarm is raised %1").arg(explanation));
}

// A row whose mode is below 0 does not stay chosen; the selection moves up to the nearest row with
// a mode of 0 or more. If row 4 carries -1 and row 3 carries 2, choosing row 4 ends on row 3. The
// walk stops at row 0 whatever its mode.
void CAlarmCriteriaPage::OnRaiseModeChosen(int row)
{
    while (row > 0 && m_raiseMode->itemData(row).toInt() < 0)
        --row;
    m_raiseMode->setCurrentIndex(row);
}

void CAlarmCriteriaPage::UpdateButtons()
{
    const qsizetype selected = m_list->selectionModel()->selectedRows().size();
    m_new->setEnabled(true);
    // Clone takes the whole test and so needs rows, not a selection. As the current test then has
    // criteria, OnClone's search for an empty test cannot land on it.
    m_clone->setEnabled(m_rows.rowCount() > 0);
    m_copy->setEnabled(selected == 1);
    m_edit->setEnabled(selected == 1);
    m_delete->setEnabled(selected > 0);
}

// The list may show criteria in another order than they are stored, so shown rows are translated
// into indices of m_working. OnDelete depends on the ascending order.
QList<int> CAlarmCriteriaPage::SelectedCriteria() const
{
    QList<int> selected;
    for (const QModelIndex& shown : m_list->selectionModel()->selectedRows())
        selected.append(shown.data(CriteriaListModel::CriterionIndexRole).toInt());
    std::sort(selected.begin(), selected.end());
    return selected;
}

// Writes criterion only when the dialog is accepted, so a caller that gets false has nothing to
// undo.
bool CAlarmCriteriaPage::EditCriterion(CCriterion& criterion)
{
    CCriteriaDlg dialog(
        this, criterion, m_context.SimpleUi(), m_context.editors.CustomDisplayLists(), m_context.Boxes());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    criterion = dialog.GetCriterion();
    return true;
}

void CAlarmCriteriaPage::OnNew()
{
    const ui::CBusyCursor busy;
    CCriterion criterion;
    criterion.SetEnabled(true);
    if (!EditCriterion(criterion))
        return;
    m_working.AddCriterion(m_currentTest, criterion);
    // The test no longer counts as loaded, so the choice on screen replaces its flags the next
    // time ShowTest stores them.
    m_flagsAsLoaded.reset(std::size_t(m_currentTest));
    FillCriteriaList();
    UpdateTestIcons();
}

void CAlarmCriteriaPage::OnEdit()
{
    const ui::CBusyCursor busy;
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    CCriterion criterion = m_working.GetCriterion(m_currentTest, selected.front());
    if (!EditCriterion(criterion))
        return;
    m_working.GetCriterion(m_currentTest, selected.front()) = criterion;
    m_flagsAsLoaded.reset(std::size_t(m_currentTest));
    FillCriteriaList();
    UpdateTestIcons();
}

void CAlarmCriteriaPage::OnCopy()
{
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    // The explicit copy keeps the argument independent of the list being extended, whose growth
    // could move the original.
    m_working.AddCriterion(m_currentTest, CCriterion(m_working.GetCriterion(m_currentTest, selected.front())));
    m_flagsAsLoaded.reset(std::size_t(m_currentTest));
    FillCriteriaList();
    // The new criterion has the last stored index but may be shown in any row, so its row is
    // looked up by that index before it is selected.
    const int last = m_working.GetCriteriaCount(m_currentTest) - 1;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QModelIndex index = m_list->model()->index(row, 0);
        if (index.data(CriteriaListModel::CriterionIndexRole).toInt() == last) {
            m_list->DeselectAll();
            m_list->SelectItem(row, true);
            m_list->scrollTo(index);
        }
    }
    UpdateTestIcons();
}

void CAlarmCriteriaPage::OnDelete()
{
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    if (m_context.Boxes().ask(QStringLiteral("Delete"), QStringLiteral("Really delete these definitions ?"), {})
        != BoxAnswer::Yes)
        return;
    const ui::CBusyCursor busy;
    // Highest index first, because a removal shifts the criteria behind it: with 1 and 3 selected,
    // removing 1 first would turn 3 into 2, and the second removal would hit a different
    // criterion.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        m_working.RemoveCriterion(m_currentTest, *it);
    m_flagsAsLoaded.reset(std::size_t(m_currentTest));
    // The rows that stay take the places of the deleted ones: a selection
    // kept over the refill would name criteria nobody chose.
    m_list->DeselectAll();
    FillCriteriaList();
    UpdateTestIcons();
}

void CAlarmCriteriaPage::OnClone()
{
    int free = 0;
    // Finds the first test without criteria. With the first three tests filled and the fourth
    // empty, free stops at 3 and the question names entry 4; reaching kTestCount means that no
    // test is empty.
    while (free < CAlarmDefinition::kTestCount && m_working.GetCriteriaCount(free) > 0)
        ++free;
    if (free == CAlarmDefinition::kTestCount) {
        m_context.Boxes().showError(
            QStringLiteral("Clone"), QStringLiteral("There are no free test slots left - this test cannot be cloned."));
        return;
    }
    const ui::CBusyCursor busy;
    const QString question = QStringLiteral("Clone test entry %1 to test entry %2 (currently empty) ?")
                                 .arg(m_currentTest + 1)
                                 .arg(free + 1);
    if (m_context.Boxes().ask(QStringLiteral("Clone"), question, {}) != BoxAnswer::Yes)
        return;
    // Copied out first, so that adding to m_working cannot disturb the sequence being walked.
    const std::vector<CCriterion> criteria = m_working.GetCriteria(m_currentTest);
    for (const CCriterion& criterion : criteria)
        m_working.AddCriterion(free, criterion);
    m_flagsAsLoaded.reset(std::size_t(free));
    UpdateTestIcons();
    // Stores the source test's choices, then shows the clone. Where the clone's flags hold neither
    // bit of a pair, SelectFlags leaves the source's choice standing, and the clone takes it over.
    ShowTest(free);
}

} // namespace tw::alarms
