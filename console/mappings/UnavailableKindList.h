#pragma once
// UnavailableKindList: the store of a definition kind this build cannot
// read yet. It holds no entries and never pretends to: Load and WriteLines
// fail with "<kind> are not available in this build." (the load also logs
// it, as every failed load does), ParseLines reads nothing, and a load never
// makes it valid. The kind table (DefinitionKinds.h) builds one for each
// such kind, so that the console and every mapping load nothing and list
// nothing of that kind until the kind's own store takes its place. UI
// thread only.

#include "console/definitions/DefinitionList.h"

namespace tw::definitions {

class DefinitionLoadProgress;

class UnavailableKindList final : public CDefinitionList {
public:
    // `info` is the kind's row, its contents the kind's name ("Alarms");
    // `services` must outlive the list.
    UnavailableKindList(CDefinitionServices& services, const KindInfo& info);

    bool Load(DefinitionLoadProgress* progress, QString& error) override;
    // Writes nothing: false with the error.
    [[nodiscard]] bool WriteLines(const QStringList& lines, QString& error) override;
    // Reads nothing: false.
    bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) override;
    // No lines: there is nothing to write.
    void SerializeAll(QStringList& lines) const override { lines.clear(); }
    void DescribeEntries(QList<EntryFacts>& facts) const override { facts.clear(); }
    QString UnavailableText() const;

    int GetCount() const override { return 0; }
    int GetTitles(QStringList& titles) const override;
};

} // namespace tw::definitions
