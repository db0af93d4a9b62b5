/*
 * Implements SettingsStore on one public hash per value type, so that a test can preset values,
 * pass the store to a dialog and look at what was written. The setters replace an entry and raise
 * a shared count, while a test filling a hash directly leaves the count alone.
 */
#pragma once
// An in-memory settings store for tests: keeps what is written and counts
// the writes.

#include "console/base/SettingsStore.h"

#include <QHash>

namespace tw::ui::test {

class MemorySettingsStore final : public SettingsStore {
public:
    // Without a default to fall back on, an unknown name gives an empty list.
    QList<qint32> GetIntArray(const QString& name) const override { return values.value(name); }
    void SetIntArray(const QString& name, const QList<qint32>& array) override
    {
        values.insert(name, array);
        ++writes;
    }

    qint32 GetInt(const QString& name, qint32 defaultValue) const override { return ints.value(name, defaultValue); }
    void SetInt(const QString& name, qint32 value) override
    {
        ints.insert(name, value);
        ++writes;
    }
    bool GetBool(const QString& name, bool defaultValue) const override { return flags.value(name, defaultValue); }
    void SetBool(const QString& name, bool value) override
    {
        flags.insert(name, value);
        ++writes;
    }
    QString GetString(const QString& name, const QString& defaultValue) const override
    {
        return texts.value(name, defaultValue);
    }
    void SetString(const QString& name, const QString& value) override
    {
        texts.insert(name, value);
        ++writes;
    }

    // The hashes are independent: a name set by SetInt is still unknown to GetBool.
    QHash<QString, QList<qint32>> values;
    QHash<QString, qint32> ints;
    QHash<QString, bool> flags;
    QHash<QString, QString> texts;
    // Counts setter calls, not changes, so storing an equal value again adds one.
    int writes = 0;
};

} // namespace tw::ui::test
