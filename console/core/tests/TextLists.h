#pragma once
// Short string lists in tests.

#include <QStringList>

#include <initializer_list>

namespace tw::test {

inline QStringList Texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

} // namespace tw::test
