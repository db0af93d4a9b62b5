/*
 * Builds filters, binds them to a display's columns and decides entry by entry what is hidden.
 * BindColumns must run before Apply: it marks the active criteria, gives them their column numbers
 * and stores the clock that Apply reads. An unbound filter has no active criterion, and a
 * criterion added after the binding is ignored until the next one.
 */
#include "console/alarms/FilterDefinition.h"

#include "console/core/CaseByCharacter.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/display/DspEntry.h"

namespace tw::alarms {

QString StampText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void CFilterDefinition::InitNew(const QString& user, const QDateTime& now)
{
    m_strTitle = QStringLiteral("<New Filter>");
    m_arrComments.append(QStringLiteral("Created %1 by %2").arg(StampText(now), user));
}

// Criteria and the display title are appended while title, comments and flags are replaced, so the
// call expects a fresh definition.
void CFilterDefinition::CreateFromEntry(const QString& title, std::uint32_t displayType, const QStringList& columns,
    const QStringList& values, std::uint32_t flags, const QString& displayTitle, const QString& user,
    const QDateTime& now)
{
    m_strTitle = title;
    m_arrComments = { QStringLiteral("<Enter help text here.>"), QString(),
        QStringLiteral("This filter created %1 by %2").arg(StampText(now), user) };
    m_nFlags = flags;
    if (!displayTitle.isEmpty())
        m_arrDisplays.append(displayTitle);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        CCriterion criterion;
        // With the list flag set, a selected value such as "a;b" becomes two alternatives, a or b.
        // A column without a value gets an empty one.
        criterion.SetMatch(kMatchContains)
            .SetDisplayType(displayType)
            .SetEnabled(true)
            .SetValueType(kValueText)
            .SetValueList(true)
            .SetColumnTitle(columns[i])
            .SetExactTitle(true)
            .SetValue(values.value(i));
        m_criteria.push_back(criterion);
    }
}

void CFilterDefinition::CreateShowFilter(const QString& title, std::uint32_t displayType, const QStringList& columns,
    const QStringList& values, const QString& displayTitle, const QString& user, const QDateTime& now)
{
    CreateFromEntry(title, displayType, columns, values, kDefaultFlags, displayTitle, user, now);
}

void CFilterDefinition::CreateHideFilter(const QString& title, std::uint32_t displayType, const QStringList& columns,
    const QStringList& values, const QString& displayTitle, const QString& user, const QDateTime& now)
{
    CreateFromEntry(title, displayType, columns, values, kHideFlags, displayTitle, user, now);
}

void CFilterDefinition::BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock)
{
    m_clock = &clock;
    m_bApplies = false;
    m_bDates = false;
    m_arrColumnUsed.clear();
    m_arrCriterionActive.assign(m_criteria.size(), 0);
    QStringList lowered;
    for (const QString& title : titles)
        lowered.append(LowerByCharacter(title));
    for (std::size_t i = 0; i < m_criteria.size(); ++i) {
        CCriterion& criterion = m_criteria[i];
        std::vector<std::uint32_t> columns;
        if (!criterion.IsEnabled() || criterion.GetDisplayType() != displayType) {
            criterion.SetColumns(std::move(columns));
            continue;
        }
        // Set by type and enabled flag alone: the filter counts as applicable even when no column
        // title fits.
        m_bApplies = true;
        m_arrCriterionActive[i] = 1;
        for (qsizetype j = 0; j < lowered.size(); ++j) {
            if (lowered[j].isEmpty() || !criterion.FitsColumn(lowered[j]))
                continue;
            columns.push_back(std::uint32_t(j));
            // The list grows only as far as the highest fitting column: if columns 1 and 3 fit it
            // ends as 0, 1, 0, 1, so it may be shorter than the display's column list.
            if (m_arrColumnUsed.size() <= std::size_t(j))
                m_arrColumnUsed.resize(std::size_t(j) + 1, 0);
            m_arrColumnUsed[std::size_t(j)] = 1;
        }
        criterion.SetColumns(std::move(columns));
        // This overwrites the criterion's value, so a bound definition no longer holds the value's
        // original case.
        criterion.MakeValueLower();
        m_bDates = m_bDates || criterion.GetValueType() == kValueDate;
    }
}

bool CFilterDefinition::Apply(const display::CDspEntry& entry, bool& hidden) const
{
    hidden = false;
    const bool doMatch = (m_nFlags & kFilterDo) != 0;
    const bool doNot = (m_nFlags & kFilterDoNot) != 0;
    const bool any = (m_nFlags & kFilterAny) != 0;
    const bool all = (m_nFlags & kFilterAll) != 0;
    // Read once per entry, so its date cells share one moment; without active date criteria the
    // clock is not asked.
    const QDateTime now = m_bDates ? m_clock->now() : QDateTime();
    int matches = 0;
    int failures = 0;
    bool matched = false;
    for (std::size_t i = 0; i < m_criteria.size() && !matched; ++i) {
        if (i >= m_arrCriterionActive.size() || m_arrCriterionActive[i] == 0)
            continue;
        const CCriterion& criterion = m_criteria[i];
        // Cells are counted, not criteria: one criterion bound to two columns can add two matches,
        // or one match and one failure. A column the entry lacks adds neither.
        for (const std::uint32_t column : criterion.GetColumns()) {
            if (int(column) >= entry.GetCellCount())
                continue;
            if (criterion.Compare(entry.GetCellText(int(column)), now)) {
                ++matches;
                matched = doMatch && any;
            } else {
                ++failures;
                matched = doNot && any;
            }
            if (matched)
                break;
        }
    }
    // All is settled only after the loop. Do needs no failure and Do not needs no match, so one
    // match among three cells satisfies neither. When no cell was tested both counts are 0 and
    // either form matches.
    if ((all && doMatch && failures == 0) || (all && doNot && matches == 0))
        matched = true;
    // Show wins when both bits are set. Flags 44 (hide, do, all) with one match and one failure
    // give a false `matched`, and the entry stays visible.
    if ((m_nFlags & kFilterShow) != 0)
        hidden = !matched;
    else if ((m_nFlags & kFilterHide) != 0)
        hidden = matched;
    return matched;
}

bool CFilterDefinition::CheckDisplay(MessageBoxPresenter* boxes, const QString& displayTitle) const
{
    if (m_arrDisplays.isEmpty() || m_arrDisplays.contains(displayTitle))
        return true;
    if (boxes != nullptr)
        boxes->showError(QStringLiteral("Error"),
            QStringLiteral("The selected filter cannot be applied to this display -\n"
                           "the display is not registered in the filter definition."));
    return false;
}

} // namespace tw::alarms
