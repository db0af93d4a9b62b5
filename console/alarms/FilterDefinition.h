#pragma once
// CFilterDefinition: a display filter. Its criteria decide, entry by entry,
// whether a display shows the entry; its flags combine them into one
// sentence: Show (2) or Hide (4) entries which Do (8) or Do not (16) match
// All (32) or Any (64) of the criteria. The default, 42, shows the entries
// that match all criteria. A list of display titles (empty: any display)
// limits where it may be set.
//
// A display binds its own copy to its columns (BindColumns) and then applies
// it to each entry (Apply), which only indexes cells and compares. Stored
// filters stay unbound. A plain value; UI thread only.

#include "console/alarms/Criterion.h"
#include "console/base/Clock.h"
#include "console/display/DisplayDefinitions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {
class MessageBoxPresenter;
}

namespace tw::alarms {

enum FilterFlag : std::uint32_t {
    kFilterShow = 2,
    kFilterHide = 4,
    kFilterDo = 8,
    kFilterDoNot = 16,
    kFilterAll = 32,
    kFilterAny = 64,
};

class CFilterDefinition final : public display::DisplayFilter {
public:
    static constexpr std::uint32_t kDefaultFlags = kFilterShow | kFilterDo | kFilterAll;
    static constexpr std::uint32_t kHideFlags = kFilterHide | kFilterDo | kFilterAll;

    CFilterDefinition() = default;
    void Copy(const CFilterDefinition& other) { *this = other; }
    void Reset() { *this = CFilterDefinition(); }

    void AddCriterion(const CCriterion& criterion) { m_criteria.push_back(criterion); }
    // No range check.
    void RemoveCriterion(int index) { m_criteria.erase(m_criteria.begin() + index); }
    const CCriterion& GetCriterion(int index) const { return m_criteria[std::size_t(index)]; }
    CCriterion& GetCriterion(int index) { return m_criteria[std::size_t(index)]; }
    int GetCriteriaCount() const { return int(m_criteria.size()); }

    const QString& GetTitle() const override { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetFolder() const { return m_strFolder; }
    void SetFolder(const QString& folder) { m_strFolder = folder; }
    std::uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(std::uint32_t flags) { m_nFlags = flags; }
    const QStringList& GetAccessLines() const { return m_arrAccess; }
    void SetAccessLines(const QStringList& lines) { m_arrAccess = lines; }
    void AddAccessLine(const QString& line) { m_arrAccess.append(line); }
    const QStringList& GetCommentLines() const { return m_arrComments; }
    void SetCommentLines(const QStringList& lines) { m_arrComments = lines; }
    void AddCommentLine(const QString& line) { m_arrComments.append(line); }
    const QStringList& GetDisplays() const { return m_arrDisplays; }
    void SetDisplays(const QStringList& displays) { m_arrDisplays = displays; }
    void AddDisplay(const QString& display) { m_arrDisplays.append(display); }

    // A filter the user creates: "<New Filter>" and the line "Created <now>
    // by <user>".
    void InitNew(const QString& user, const QDateTime& now);
    // The filter of one selected entry: per column a Contains criterion of
    // the display type, enabled, with the value as a list; `displayTitle`,
    // when given, becomes its only display.
    void CreateFromEntry(const QString& title, std::uint32_t displayType, const QStringList& columns,
        const QStringList& values, std::uint32_t flags, const QString& displayTitle, const QString& user,
        const QDateTime& now);
    void CreateShowFilter(const QString& title, std::uint32_t displayType, const QStringList& columns,
        const QStringList& values, const QString& displayTitle, const QString& user, const QDateTime& now);
    void CreateHideFilter(const QString& title, std::uint32_t displayType, const QStringList& columns,
        const QStringList& values, const QString& displayTitle, const QString& user, const QDateTime& now);

    // Binds this copy to a display of the type with the column titles in
    // column order: the enabled criteria of the type become active, each
    // with the columns whose titles fit it, its value lowered. `clock` gives
    // "now" to date criteria and must outlive the binding.
    void BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock = systemClock()) override;
    std::unique_ptr<display::DisplayFilter> Clone() const override
    {
        return std::make_unique<CFilterDefinition>(*this);
    }
    bool IsApplicable() const override { return m_bApplies; }
    bool Apply(const display::CDspEntry& entry, bool& hidden) const override;
    // True when the display list is empty or holds the title (with case).
    // Otherwise, with `boxes` given, shows why; false.
    bool CheckDisplay(MessageBoxPresenter* boxes, const QString& displayTitle) const;

    const std::vector<std::uint32_t>& GetColumnUsed() const { return m_arrColumnUsed; }
    bool IsCriterionActive(int index) const { return m_arrCriterionActive[std::size_t(index)] != 0; }

private:
    std::vector<CCriterion> m_criteria;
    QString m_strFolder;
    QString m_strTitle;
    std::uint32_t m_nFlags = kDefaultFlags;
    bool m_bApplies = false;
    QStringList m_arrAccess;
    QStringList m_arrComments;
    QStringList m_arrDisplays;
    std::vector<std::uint32_t> m_arrColumnUsed;
    std::vector<std::uint32_t> m_arrCriterionActive;
    const Clock* m_clock = &systemClock();
    bool m_bDates = false;
};

// "%Y-%m-%d %H:%M:%S" of a local time, as creation stamps write it.
QString StampText(const QDateTime& time);

} // namespace tw::alarms
