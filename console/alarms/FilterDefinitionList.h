#pragma once
// CFilterDefinitionList: the user's display filters, kept in the definition
// file of kind 3 ("Filter Definitions.txt", contents "Filters") in the
// user's area, with the checksum block and no product line.
//
// Per filter, after the header: "101 " title, "104 " folder, one "105 " per
// access line, one "102 " per comment line, one "106 " per display title,
// "103 " and the flags as eight hexadecimal digits; per criterion "#", 202
// match, 203 display type, 204 enabled, 205 value type, 209 value list, 206
// value, 208 exact title, 207 column title, "&"; then "@". Two "#" lines
// end the filters before the trailer.
//
// Reading skips empty lines and lines beginning with "#"; "&" adds the
// criterion read so far and starts the next, "@" adds the filter when it has
// a title and starts the next (the criterion carries on); the flags read
// with "%d %x", the criterion's numbers with "%d %d" (the three flags
// become 0 or 1); unknown codes and lines after the last "@" are dropped.
//
// New and Edit run the filter editor registered for the kind; without one
// they log that and answer false. UI thread only.

#include "console/alarms/FilterDefinition.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStore.h"

namespace tw::alarms {

class CFilterDefinitionList final : public definitions::CDefinitionStore<CFilterDefinition> {
public:
    static constexpr const char* kContents = "Filters";
    static constexpr definitions::KindInfo kKind { definitions::kFilterDefinitions, kContents,
        definitions::KindArea::User, "@", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, false, true,
        1000, "filter" };

    // Empty. `services` must outlive the list.
    explicit CFilterDefinitionList(definitions::CDefinitionServices& services);
    CFilterDefinitionList& operator=(const CFilterDefinitionList& other)
    {
        Copy(other);
        return *this;
    }

    // The file's lines for the filters whose titles are in `titles`.
    void WriteDefinitions(const QStringList& titles, QStringList& lines, const QString& contents) const;
    void SerializeAll(QStringList& lines) const override;
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;

protected:
    void PrepareNew(CFilterDefinition& filter) const override;
    QStringList AccessOf(const CFilterDefinition& filter) const override { return filter.GetAccessLines(); }
};

} // namespace tw::alarms
