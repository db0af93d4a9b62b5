#pragma once
// CInputField: one value a user supplies before a script runs (a window
// field of a custom display, a field of a menu option, a task's parameter).
// A plain value; owners keep copies.
//
// The line form (Write/Read), one line per member, "<key> <value>":
//   "01 %u" enabled, "02".."12 %s" code, comment, default value, depends-on
//   checkbox, depends-on value, list values, mask, page, title, value, tag;
//   "21 %s" one per script line; "31".."37 %08X" flags, maximum length, type,
//   column, colour, column span, row span. `hidden` is never written.
// Read applies lines over the current values (it does not clear first): a
// repeated key overwrites, key 21 appends, unknown keys are ignored, and a
// value of keys 31-37 that is not hexadecimal leaves the member as it was.
//
// dependsOnValue is positional: match case ("1"/"0"), whole value, disable
// the target, the other field's two-character code, then the value.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::scripts {

class CInputField final {
public:
    // The defaults: enabled, type 0 ("Text"), spans 1, the classic window
    // colour, everything else empty or 0.
    CInputField();

    void CopyFrom(const CInputField& other) { *this = other; }
    // Texts compared with case, script lines without; every number and
    // `hidden` too.
    bool IsEqual(const CInputField& other) const;
    bool operator!=(const CInputField& other) const { return !IsEqual(other); }
    void Reset() { *this = CInputField(); }

    bool IsEnabled() const { return m_enabled != 0; }
    void Disable() { m_enabled = 0; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }

    const QString& GetCode() const { return m_code; }
    void SetCode(const QString& text) { m_code = text; }
    const QString& GetComment() const { return m_comment; }
    void SetComment(const QString& text) { m_comment = text; }
    const QString& GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const QString& text) { m_defaultValue = text; }
    const QString& GetDependsOnCheckbox() const { return m_dependsOnCheckbox; }
    void SetDependsOnCheckbox(const QString& text) { m_dependsOnCheckbox = text; }
    const QString& GetDependsOnValue() const { return m_dependsOnValue; }
    void SetDependsOnValue(const QString& text) { m_dependsOnValue = text; }
    const QString& GetListValues() const { return m_listValues; }
    void SetListValues(const QString& text) { m_listValues = text; }
    // Appends a backslash and the value, also to an empty list.
    void AddListValue(const QString& value) { m_listValues += QLatin1Char('\\') + value; }
    const QString& GetMask() const { return m_mask; }
    void SetMask(const QString& text) { m_mask = text; }
    const QString& GetPage() const { return m_page; }
    void SetPage(const QString& text) { m_page = text; }
    const QString& GetTag() const { return m_tag; }
    void SetTag(const QString& text) { m_tag = text; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& text) { m_title = text; }
    const QString& GetValue() const { return m_value; }
    void SetValue(const QString& text) { m_value = text; }
    const QStringList& GetScript() const { return m_script; }
    QStringList& GetScript() { return m_script; }
    void SetScript(const QStringList& lines) { m_script = lines; }
    void AddScriptLine(const QString& line) { m_script.append(line); }

    std::uint32_t GetFlags() const { return m_flags; }
    // True when bit `flag` (0 to 31) is set.
    bool HasFlag(int flag) const { return (m_flags >> (flag & 31)) & 1U; }
    std::uint32_t GetMaxLength() const { return m_maxLength; }
    std::uint32_t GetType() const { return m_type; }
    std::uint32_t GetColumn() const { return m_column; }
    // 0x00BBGGRR.
    std::uint32_t GetColour() const { return m_colour; }
    std::uint32_t GetColumnSpan() const { return m_columnSpan; }
    std::uint32_t GetRowSpan() const { return m_rowSpan; }
    CInputField& SetFlags(std::uint32_t value) { return set(m_flags, value); }
    CInputField& SetMaxLength(std::uint32_t value) { return set(m_maxLength, value); }
    CInputField& SetType(std::uint32_t value) { return set(m_type, value); }
    CInputField& SetColumn(std::uint32_t value) { return set(m_column, value); }
    CInputField& SetColour(std::uint32_t value) { return set(m_colour, value); }
    CInputField& SetColumnSpan(std::uint32_t value) { return set(m_columnSpan, value); }
    CInputField& SetRowSpan(std::uint32_t value) { return set(m_rowSpan, value); }

    // Appends the field's 20 lines (more with script lines) to `lines`.
    void Write(QStringList& lines) const;
    // Applies the lines to the field (see the header comment).
    void Read(const QStringList& lines);

private:
    CInputField& set(std::uint32_t& member, std::uint32_t value)
    {
        member = value;
        return *this;
    }
    // The text member of keys 2 to 12, the number member of keys 31 to 37;
    // null for another key. `Self` is CInputField or const CInputField.
    template <class Self> static auto* textMember(Self& self, int key);
    template <class Self> static auto* numberMember(Self& self, int key);

    std::uint32_t m_enabled = 1;
    bool m_hidden = false;
    QString m_code;
    QString m_comment;
    QString m_defaultValue;
    QString m_dependsOnCheckbox;
    QString m_dependsOnValue;
    QString m_listValues;
    QString m_mask;
    QString m_page;
    QString m_tag;
    QString m_title;
    QString m_value;
    QStringList m_script;
    std::uint32_t m_flags = 0;
    std::uint32_t m_maxLength = 0;
    std::uint32_t m_type = 0;
    std::uint32_t m_column = 0;
    std::uint32_t m_colour = 0;
    std::uint32_t m_columnSpan = 1;
    std::uint32_t m_rowSpan = 1;
};

} // namespace tw::scripts
