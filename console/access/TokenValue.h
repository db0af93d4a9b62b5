#pragma once
// CTokenValue: one value of a folder key of an account token. Its name
// identifies it within its key; enabled means selected (a checked box or the
// chosen radio button); type 1 is a check box, 0 a radio button. The first
// description line is the value's comment in script exports.

#include <QString>
#include <QStringList>

namespace tw::access {

class CTokenValue {
public:
    CTokenValue() = default;

    void CopyFrom(const CTokenValue& other) { *this = other; }
    // Compares the enabled flag and the name only.
    bool IsEqual(const CTokenValue& other) const { return m_enabled == other.m_enabled && m_name == other.m_name; }
    void Reset() { *this = CTokenValue(); }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    const QStringList& GetDescription() const { return m_description; }
    void SetDescription(const QStringList& lines) { m_description = lines; }
    void AddDescriptionLine(const QString& line) { m_description.append(line); }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetDisplayText() const { return m_displayText; }
    void SetDisplayText(const QString& text) { m_displayText = text; }

private:
    bool m_enabled = false;
    int m_type = 1;
    QStringList m_description;
    QString m_name;
    QString m_displayText;
};

} // namespace tw::access
