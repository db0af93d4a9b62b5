/*
 * Converts text lists in both directions, entry by entry and in order, so empty strings are kept
 * and an empty list stays empty.
 */
#pragma once
// Text lists between the console (QString) and the message layer (UTF-8).

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tw::connections {

inline QStringList FromWireTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

inline std::vector<std::string> ToWireTexts(const QStringList& list)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& text : list)
        texts.push_back(text.toStdString());
    return texts;
}

} // namespace tw::connections
