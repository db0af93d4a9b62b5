#pragma once
// CAccessControlEntry: one access-control line of a definition,
// "<kind>=[<grantee>] Access=[<level>]": kind "User" (a user name, or
// "* Everybody *" for every user) or "Token" (a token's identification, or
// "<identification> :: <key name>"); level "None", "Execute" or
// "Edit + Execute". Names are compared exactly; no escaping exists, so a
// grantee name cannot hold "]". Any other level text reads as None.

#include <QString>

namespace tw::access {

class CAccessControlEntry {
public:
    enum Kind : int { kUser = 0, kToken = 1 };
    enum Level : int { kNone = 0, kExecute = 1, kEditExecute = 2 };
    static constexpr const char* kEverybody = "* Everybody *";

    // Parses a stored line; a line without its two bracket pairs has an
    // empty name (and so applies to nobody) and level None.
    explicit CAccessControlEntry(const QString& text);
    CAccessControlEntry(int kind, const QString& name, int level);
    CAccessControlEntry(int kind, const QString& name, const QString& levelText);

    const QString& GetText() const { return m_text; }
    const QString& GetName() const { return m_name; }
    const QString& GetLevelText() const { return m_levelText; }
    int GetLevel() const { return m_level; }
    int GetKind() const { return m_kind; }
    bool IsUser() const { return m_kind == kUser; }
    bool IsToken() const { return m_kind == kToken; }
    bool IsEverybody() const { return m_name == QLatin1String(kEverybody); }

private:
    void BuildText();

    QString m_text;
    QString m_levelText;
    QString m_name;
    int m_level = kNone;
    int m_kind = kUser;
};

} // namespace tw::access
