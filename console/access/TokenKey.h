#pragma once
// CTokenKey: one key of an account token, identified by its name within the
// token. A plain key is one choice (enabled = granted; type 1 check box, 0
// radio button); a folder (has values) is a list of values, enabled when it
// holds values. The category is a path of nested categories joined by "|"
// (empty: top level). Look-ups compare names exactly and act on the first
// match.

#include "console/access/TokenValue.h"

#include <vector>

namespace tw::access {

class CTokenKey {
public:
    CTokenKey() = default;

    void CopyFrom(const CTokenKey& other) { *this = other; }
    // Flags back to their defaults, texts, description and values emptied.
    void Clear() { *this = CTokenKey(); }
    void AddValue(const CTokenValue& value) { m_values.push_back(value); }
    CTokenValue* FindValue(const QString& name);
    const CTokenValue* FindValue(const QString& name) const;
    void RemoveValue(const QString& name);
    int GetValueCount() const { return int(m_values.size()); }
    const CTokenValue& GetValueAt(int index) const { return m_values.at(std::size_t(index)); }
    CTokenValue& GetValueAt(int index) { return m_values.at(std::size_t(index)); }
    const std::vector<CTokenValue>& GetValues() const { return m_values; }
    // The flags, name, display text, category, description and every value
    // (CTokenValue::IsEqual) at the same position.
    bool IsEqual(const CTokenKey& other) const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool HasValues() const { return m_hasValues; }
    void SetHasValues(bool hasValues) { m_hasValues = hasValues; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    const QStringList& GetDescription() const { return m_description; }
    void SetDescription(const QStringList& lines) { m_description = lines; }
    void AddDescriptionLine(const QString& line) { m_description.append(line); }
    const QString& GetDisplayText() const { return m_displayText; }
    void SetDisplayText(const QString& text) { m_displayText = text; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetCategory() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }

private:
    bool m_enabled = false;
    bool m_hasValues = false;
    int m_type = 1;
    std::vector<CTokenValue> m_values;
    QStringList m_description;
    QString m_displayText;
    QString m_name;
    QString m_category;
};

} // namespace tw::access
