#pragma once
// FieldTable: the field lines of one record type, from which a store's
// writer and reader are both made. Each row names a code and how the
// record's value becomes lines and lines become the value again:
//
//   Text    "%03d %s", one line; read into the setter (or the text member
//           of a plain struct)
//   Lines   one "%03d %s" line per element; each line read is added
//   Number  "%03d %u"; read as the table's number reader reads it
//   Flag    "%03d %u" of 0 or 1; read true for any number but 0
//   Secret  "%03d %s" of the sealed text (SealedSecret); read opened, so
//           a secret stored plain reads as it is
//   Custom  a writer and a reader of the kind's own
//   Separator  a "#" line; reads nothing
//   Blocks  per element of a nested list, the lines of the element's own
//           table and its closing marker; reads nothing: the store reads
//           the element's lines with that table and closes the element at
//           the marker
//
// Write writes every row in table order; Read hands a line's value to the
// row of its code (unknown codes do nothing). A table is built once, by its
// store, and only read after.
//
//   FieldTable<CTelnetDef>(scripts::LeadingDecimal)
//       .Text(101, &CTelnetDef::GetAddress, &CTelnetDef::SetAddress)
//       .Secret(112, &CTelnetDef::GetPassword, &CTelnetDef::SetPassword, secret)
//       .Number(113, &CTelnetDef::GetPort, &CTelnetDef::SetPort);

#include "console/core/SealedSecret.h"
#include "console/definitions/DefinitionList.h"

#include <QLatin1StringView>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw::definitions {

template <class Record> class FieldTable {
public:
    using Writer = std::function<void(const Record&, QStringList& lines, qsizetype& index)>;
    using Reader = std::function<void(Record&, const QString& value)>;
    using NumberReader = std::uint32_t (*)(QStringView);

    // No rows; number rows read their values with `number`.
    explicit FieldTable(NumberReader number)
        : m_number(number)
    {
    }
    // No rows, for a table without number rows (Number and Flag need a
    // number reader).
    FieldTable() = default;

    template <class Get, class Set> FieldTable& Text(int code, Get get, Set set)
    {
        return Plain(code, &CDefinitionList::WriteString, get, set);
    }
    FieldTable& Text(int code, QString Record::*member)
    {
        return Text(code, member, [member](Record& r, const QString& value) { r.*member = value; });
    }
    template <class Get, class Add> FieldTable& Lines(int code, Get get, Add add)
    {
        return Plain(code, &CDefinitionList::WriteStrings, get, add);
    }
    template <class Get, class Set> FieldTable& Number(int code, Get get, Set set)
    {
        Q_ASSERT(m_number);
        return Custom(
            code,
            [code, get](const Record& r, QStringList& lines, qsizetype& index) {
                CDefinitionList::WriteUInt(code, unsigned(std::invoke(get, r)), lines, index);
            },
            [set, number = m_number](Record& r, const QString& value) { std::invoke(set, r, number(value)); });
    }
    template <class Get, class Set> FieldTable& Flag(int code, Get get, Set set)
    {
        Q_ASSERT(m_number);
        return Custom(
            code,
            [code, get](const Record& r, QStringList& lines, qsizetype& index) {
                CDefinitionList::WriteUInt(code, std::invoke(get, r) ? 1U : 0U, lines, index);
            },
            [set, number = m_number](Record& r, const QString& value) { std::invoke(set, r, number(value) != 0); });
    }
    template <class Get, class Set> FieldTable& Secret(int code, Get get, Set set, const SealedSecret& secret)
    {
        return Custom(
            code,
            [code, get, secret](const Record& r, QStringList& lines, qsizetype& index) {
                CDefinitionList::WriteString(code, secret.Seal(std::invoke(get, r)), lines, index);
            },
            [set, secret](Record& r, const QString& value) { std::invoke(set, r, secret.Open(value)); });
    }
    FieldTable& Separator()
    {
        return Custom(0,
            [](const Record&, QStringList& lines, qsizetype& index) { CDefinitionList::WriteSeparator(lines, index); },
            {});
    }
    template <class Get, class Element> FieldTable& Blocks(Get get, FieldTable<Element> table, QLatin1StringView marker)
    {
        return Custom(0,
            [get, table = std::move(table), marker](const Record& r, QStringList& lines, qsizetype& index) {
                for (const Element& element : std::invoke(get, r)) {
                    table.Write(element, lines, index);
                    CDefinitionList::WriteRawLine(marker, lines, index);
                }
            },
            {});
    }
    FieldTable& Custom(int code, Writer write, Reader read)
    {
        m_rows.push_back({ code, std::move(write), std::move(read) });
        return *this;
    }

    void Write(const Record& record, QStringList& lines, qsizetype& index) const
    {
        for (const Row& row : m_rows)
            row.write(record, lines, index);
    }
    void Read(Record& record, int code, const QString& value) const
    {
        for (const Row& row : m_rows) {
            if (row.code == code && row.read) {
                row.read(record, value);
                return;
            }
        }
    }
    bool IsEmpty() const { return m_rows.empty(); }

private:
    // The value as it is, written by `write` and read into `set`.
    template <class Write, class Get, class Set> FieldTable& Plain(int code, Write write, Get get, Set set)
    {
        return Custom(
            code,
            [code, write, get](const Record& r, QStringList& lines, qsizetype& index) {
                write(code, std::invoke(get, r), lines, index);
            },
            [set](Record& r, const QString& value) { std::invoke(set, r, value); });
    }

    struct Row {
        int code;
        Writer write;
        Reader read;
    };

    NumberReader m_number = nullptr;
    std::vector<Row> m_rows;
};

} // namespace tw::definitions
