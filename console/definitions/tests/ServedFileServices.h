#pragma once
// Definition services whose transport serves the same lines as every file of
// every area, as the server sends them (UTF-8 wire texts), and refuses every
// write; a fixed clock and the user "ann". For fuzz targets that read a
// kind's file through the list's real loading path, checksum check included.

#include "common/text/BlockStringArray.h"
#include "console/connections/WireTexts.h"
#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/core/FirstLine.h"
#include "console/definitions/DefinitionFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/tests/FixedClock.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::definitions::test {

class ServedLinesTransport final : public DefinitionFileTransport {
public:
    explicit ServedLinesTransport(std::vector<std::string> lines)
        : m_lines(std::move(lines))
    {
    }

    bool ReadFile(DefinitionArea, const QString&, QStringList& lines, QString&, std::uint32_t&) override
    {
        lines = connections::FromWireTexts(m_lines);
        return true;
    }
    // Filled as the message layer fills a string block.
    bool ReadFileBuffer(
        DefinitionArea, const QString&, text::CBlockStringArray& buffer, QString&, std::uint32_t&) override
    {
        std::size_t total = 0;
        for (const std::string& line : m_lines)
            total += line.size() + 1;
        buffer.Reset();
        buffer.Allocate(m_lines.size(), total);
        for (const std::string& line : m_lines)
            buffer.AddBlock(line);
        return true;
    }
    bool WriteFile(DefinitionArea, const QString&, const QStringList&, QString& error) override
    {
        error = QStringLiteral("Read only.");
        return false;
    }
    QString GetUserName() const override { return QStringLiteral("ann"); }

private:
    std::vector<std::string> m_lines;
};

class ServedFileServices {
public:
    // The file is `bytes`, one line per "\n" (a last line without one too).
    explicit ServedFileServices(std::string_view bytes)
        : m_transport(splitLines(bytes))
        , m_clock(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)))
        , m_services(m_clock, m_comms, &m_transport)
    {
        m_services.SetSessionUserName(QStringLiteral("ann"));
    }
    ServedFileServices(const ServedFileServices&) = delete;
    ServedFileServices& operator=(const ServedFileServices&) = delete;

    CDefinitionServices& Services() { return m_services; }

private:
    static std::vector<std::string> splitLines(std::string_view bytes)
    {
        std::vector<std::string> lines;
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            lines.emplace_back(bytes.substr(0, end));
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        }
        return lines;
    }

    ServedLinesTransport m_transport;
    FixedClock m_clock;
    connections::testing::CommsPreferencesHolder m_comms;
    CDefinitionServices m_services;
};

// The titles of a list's entries as a file written from it holds them: each
// cut to its first line (the writers store only that), empty ones left out,
// each named once.
template <typename List> QStringList WrittenTitles(const List& list)
{
    QStringList titles;
    for (int i = 0; i < list.GetCount(); ++i) {
        const QString title = FirstLine(list.GetAt(i).GetTitle());
        if (!title.isEmpty() && !titles.contains(title))
            titles << title;
    }
    return titles;
}

} // namespace tw::definitions::test
