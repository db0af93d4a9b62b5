#pragma once
// The running program's version record as the build embeds it (generated
// from VersionRecordData.cpp.in).

#include <QByteArrayView>

namespace tw {

QByteArrayView OwnVersionDescriptor();
const char* CompileDateText();
const char* CompileTimeText();

} // namespace tw
