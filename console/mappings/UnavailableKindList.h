#pragma once
// UnavailableKindList: the store of a definition kind this build cannot
// read yet. It holds no entries and never pretends to: Load and SaveLines
// fail with "<kind> are not available in this build." (the load also logs
// it, as every failed load does), Parse reads nothing, and a load never
// makes it valid. The library mappings keep one per such kind, so that a
// mapping of that kind loads nothing and lists nothing until the kind's own
// store takes its place. UI thread only.

#include "console/definitions/DefinitionList.h"

namespace tw::definitions {

class DefinitionLoadProgress;

class UnavailableKindList final : public CDefinitionList {
public:
    // `title` names the kind ("Alarms"); `services` must outlive the list.
    UnavailableKindList(CDefinitionServices& services, const char* title);

    bool Load(DefinitionLoadProgress* progress, QString& error);
    // Writes nothing: false with the error.
    bool SaveLines(const QStringList& lines, QString& error);
    // Reads nothing: false.
    bool Parse(DefinitionLoadProgress* progress, const QStringList& lines);
    QString UnavailableText() const;

    // The nine operations of an empty list without an editor.
    bool HasChecksum() const override { return true; }
    bool TitleExists(const QString&) const override { return false; }
    int GetCount() const override { return 0; }
    bool HasProductHeader() const override { return false; }
    void ResetEntries() override { }
    bool New() override { return false; }
    bool Edit(const QString&) override { return false; }
    bool CheckAll(int) override { return true; }
    int GetTitles(QStringList& titles) const override;

private:
    QString m_title;
};

} // namespace tw::definitions
