#pragma once
// Reading back what a definition list saved: a new list of the same kind
// loads the file and must hold the same entries.

#include "console/definitions/DefinitionList.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tw::definitions::test {

// Loads `fresh`, a new list of the kind `saved` is, and expects it to write
// the same lines as `saved`.
inline void ExpectLoadsBackAlike(const CDefinitionList& saved, CDefinitionList& fresh)
{
    QString error;
    ASSERT_TRUE(fresh.Load(nullptr, error)) << error.toStdString();
    QStringList written;
    QStringList read;
    saved.SerializeAll(written);
    fresh.SerializeAll(read);
    EXPECT_EQ(read, written);
}

} // namespace tw::definitions::test
