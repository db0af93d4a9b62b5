#pragma once
// What a store tells of one entry to those that list entries of every kind
// (the mapped-entries rows, the pickers): its title, its folder text and
// its access lines, as the entry holds them.

#include <QString>
#include <QStringList>

namespace tw::definitions {

struct EntryFacts {
    QString title;
    QString folder;
    QStringList access;
};

} // namespace tw::definitions
