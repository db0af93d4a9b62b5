#pragma once
// CAlarmDefinitionList: the user's alarm definitions, kept in the definition
// file of kind 0 ("Alarm Definitions.txt", contents "Alarms") in the user's
// area, with the checksum block and no product line.
//
// Per definition, every single-line field is written even when empty, the
// lists one line per element: 100 title, 101 comment, 104 access, 103
// description, 105 displays, 102 folder, the switches 185 120 121 122 127
// 123 124 125 126 128 129 140, 180 expiration, 181 level, 160 (always
// empty), 161 subject, 163 rules, 164, 162 mail text, 165, 182 flags of test
// 1, 184 raise mode, 183 repeats, 170 SMS address, 190 sound file, the
// scripts 200 204 205 201 206 202 203 and the seals 254 255 251 256 252 253.
// Then the criteria of test 1 ("#", 220 221 222 223 227 224 226 225, "#",
// "@L@" each); for tests 2 to 50 the line 247 with the test's flags, its
// criteria ("#", 240 241 242 243 248 244 246 245, "#", "@M@" each), "#" and
// "@X@"; the definition ends with "#", "@A@", "#". Numbers are unsigned
// decimals, read back with 32-bit wrap-around.
//
// Reading adds a definition only at its "@A@" and only with a title; lines
// without a blank, unknown codes and criteria past test 50 are dropped; an
// old "160 <address>" becomes a recipient rule. The test-1 criterion is not
// reset at "@A@": fields left unclosed carry into the next definition.
//
// New and Edit run the alarm editor registered for the kind; without one
// they log that and answer false. UI thread only.

#include "console/alarms/AlarmDefinition.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStore.h"

namespace tw::scripts {
class CIncludeResolver;
}

namespace tw::alarms {

class CAlarmDefinitionList final : public definitions::CDefinitionStore<CAlarmDefinition> {
public:
    static constexpr const char* kContents = "Alarms";
    static constexpr definitions::KindInfo kKind { definitions::kAlarmDefinitions, kContents,
        definitions::KindArea::User, "@A@", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, false,
        true, 25000, "alarm" };

    // Empty. `services` and `includes` (CheckAll's resolver) must outlive
    // the list.
    CAlarmDefinitionList(definitions::CDefinitionServices& services, const scripts::CIncludeResolver& includes);
    CAlarmDefinitionList& operator=(const CAlarmDefinitionList& other)
    {
        Copy(other);
        return *this;
    }

    const scripts::CIncludeResolver& Includes() const { return m_includes; }
    // The file's lines for the definitions whose titles are in `titles`;
    // `product` goes to the trailer.
    void WriteDefinitions(const QStringList& titles, QStringList& lines, const QString& product) const;
    void SerializeAll(QStringList& lines) const override;
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    // CheckIncludes on every definition with the resolver looking first in
    // `source` (CIncludeResolver's sources); true when all resolved.
    bool CheckAll(int source) override;

protected:
    void PrepareNew(CAlarmDefinition& alarm) const override;
    QStringList AccessOf(const CAlarmDefinition& alarm) const override { return alarm.GetAcl(); }

private:
    const scripts::CIncludeResolver& m_includes;
};

} // namespace tw::alarms
