#pragma once
// What a text may put into one line of the console's line files (definition
// files, the settings file, the unattended options): the text before its
// first CR or LF. Those lines cannot hold a line break; what follows one
// would read back as lines of their own (other fields, other entries).
// Pure.

#include <QString>

namespace tw {

QString FirstLine(const QString& text);

} // namespace tw
