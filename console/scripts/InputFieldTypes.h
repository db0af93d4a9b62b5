#pragma once
// CInputFieldTypes: the catalogue of the 29 input-field types, in the order
// every type list shows them (not the order of the codes 0 to 28, which are
// what definition files store). Immutable after construction; thread-safe.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tw::scripts {

class CInputFieldTypes final {
public:
    static constexpr int kTypeCount = 29;
    // Codes named where the code reads them.
    static constexpr std::uint32_t kText = 0;
    static constexpr std::uint32_t kCheckbox = 1;
    static constexpr std::uint32_t kList = 2;
    static constexpr std::uint32_t kListFixed = 3;
    static constexpr std::uint32_t kNone = 4;
    static constexpr std::uint32_t kPasswordCreate = 13;
    static constexpr std::uint32_t kPasswordInput = 16;
    static constexpr std::uint32_t kScriptButton = 21;
    static constexpr std::uint32_t kEditableList = 23;
    static constexpr std::uint32_t kEditableListNoWrap = 28;

    CInputFieldTypes();

    // The two password types, whose values are secrets.
    static constexpr bool IsPassword(std::uint32_t code) { return code == kPasswordCreate || code == kPasswordInput; }

    // The code of the first name equal to `name` (with case); 0 ("Text")
    // when none is.
    std::uint32_t CodeFromName(const QString& name) const;
    // The name of the code; null when no type has it.
    const QString* NameFromCode(std::uint32_t code) const;
    // Copies of the codes and the names, element i of one for element i of the other.
    void GetLists(std::vector<std::uint32_t>& codes, QStringList& names) const;
    // The names joined with "\n" (the choice list of type cells).
    const QString& GetJoinedNames() const { return m_joined; }
    const QStringList& GetNames() const { return m_names; }
    const std::vector<std::uint32_t>& GetCodes() const { return m_codes; }

private:
    QString m_joined;
    QStringList m_names;
    std::vector<std::uint32_t> m_codes;
};

// The program's catalogue, built on first use and never changed.
const CInputFieldTypes& GetInputFieldTypes();

// The nine field flags: flag n is bit 1 << n of a field's flag mask.
inline constexpr int kInputFieldFlagCount = 9;
// The names of the flags in bit order, each after a newline ("\nMust fill
// ...\nWizard prev").
const QString& GetInputFieldFlagNames();
void BuildFieldFlagNames(QString& names);
// The names of the flags set in `mask`, joined with ", "; bits 9 to 31 are
// ignored.
void FormatFieldFlags(std::uint32_t mask, QString& text);

} // namespace tw::scripts
