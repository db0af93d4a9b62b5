#pragma once
// The part of the console's settings store that the dialog bases and
// dialogs use: integers, integer arrays, flags and texts stored under a
// name. The settings subsystem's store implements it; the dialog bases are
// handed its local part.

#include <QList>
#include <QString>

namespace tw {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The integers stored under the name; empty when none are stored.
    virtual QList<qint32> GetIntArray(const QString& name) const = 0;
    // Stores the integers under the name, replacing what was there.
    virtual void SetIntArray(const QString& name, const QList<qint32>& values) = 0;
    // The integer stored under the name, or the default when none is.
    virtual qint32 GetInt(const QString& name, qint32 defaultValue) const = 0;
    virtual void SetInt(const QString& name, qint32 value) = 0;
    // The flag stored under the name; the default when none is stored.
    virtual bool GetBool(const QString& name, bool defaultValue) const = 0;
    virtual void SetBool(const QString& name, bool value) = 0;
    // The text stored under the name; the default when none is stored.
    virtual QString GetString(const QString& name, const QString& defaultValue) const = 0;
    virtual void SetString(const QString& name, const QString& value) = 0;
};

} // namespace tw
