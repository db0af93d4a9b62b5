/*
 * Builds a store of three entries and reads the bytes it must serialise to, so a change to an
 * entry needs the same change in the data file.
 */
#pragma once
// A sample include-files store; written with FixedServices its file is the
// golden file "data/File Definitions.txt".

#include "console/definitions/IncludeFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tw::definitions::test {

inline CIncludeFiles SampleIncludeFiles(CDefinitionServices& services)
{
    CIncludeFiles store(services);
    CIncludeFile common;
    common.SetTitle(QStringLiteral("Common"));
    // The blank line and the "#" line belong to the text and must not get lost as separators or
    // comments.
    common.SetLines({ QStringLiteral("sub common {"), QStringLiteral("    return 1;"), QStringLiteral("}"), QString(),
        QStringLiteral("# a comment line") });
    common.AddAccess(QStringLiteral("Everyone:Execute"));
    store.Add(common);
    CIncludeFile sizes;
    sizes.SetTitle(QStringLiteral("Größe €"));
    sizes.AddLine(QStringLiteral("print \"Größe: \u20ac\\n\";"));
    store.Add(sizes);
    CIncludeFile empty;
    empty.SetTitle(QStringLiteral("Empty"));
    empty.SetAccess({ QStringLiteral("Administrators:Full"), QStringLiteral("Operators:Read") });
    store.Add(empty);
    return store;
}

inline QByteArray GoldenIncludeFile()
{
    QFile file(QStringLiteral(TW_DEFINITIONS_TEST_DATA "/File Definitions.txt"));
    // A failed open is recorded without ending the test; readAll() then returns nothing. Opening
    // without text mode keeps the line ends as stored.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

} // namespace tw::definitions::test
