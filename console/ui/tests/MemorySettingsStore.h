#pragma once
// An in-memory settings store for tests: keeps what is written and counts
// the writes.

#include "console/base/SettingsStore.h"

#include <QHash>

namespace tw::ui::test {

class MemorySettingsStore final : public SettingsStore {
public:
    QList<qint32> GetIntArray(const QString& name) const override { return values.value(name); }
    void SetIntArray(const QString& name, const QList<qint32>& array) override
    {
        values.insert(name, array);
        ++writes;
    }

    QHash<QString, QList<qint32>> values;
    int writes = 0;
};

} // namespace tw::ui::test
