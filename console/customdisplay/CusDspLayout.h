#pragma once
// CCusDspLayout: one saved column layout of a custom display: its name and
// the comma-separated field codes of its columns in layout order ("SV" is
// the agent column). A plain value.

#include <QString>

namespace tw::customdisplay {

class CCusDspLayout final {
public:
    static constexpr const char* kAgentCode = "SV";

    void CopyFrom(const CCusDspLayout& other) { *this = other; }
    // Both texts with case.
    bool IsEqual(const CCusDspLayout& other) const { return *this == other; }

    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }
    const QString& GetCodes() const { return m_strCodes; }
    void SetCodes(const QString& codes) { m_strCodes = codes; }

    bool operator==(const CCusDspLayout&) const = default;

private:
    QString m_strName;
    QString m_strCodes;
};

} // namespace tw::customdisplay
