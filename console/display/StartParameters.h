#pragma once
// What the user confirmed in the "Parameters" dialog before a custom
// display starts: the agents and agent groups chosen, and the code, title
// and value of every entered field, in page order, the values as the
// scripts get them. The refresh starts the display with them. A plain value.

#include <QStringList>

namespace tw::display {

struct StartParameters {
    QStringList agents;
    QStringList codes;
    QStringList titles;
    QStringList values;
};

} // namespace tw::display
