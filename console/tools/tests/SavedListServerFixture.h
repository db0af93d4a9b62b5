#pragma once
// A tool definition list saved on the real server and read back by a new
// list of its kind.

#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/tools/tests/SealedValues.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace tw::tools::test {

template <class List> class SavedListServerFixture : public definitions::test::DefinitionServerFixture {
protected:
    // Loads the user area's file, which the list saved as `saved`, into a new
    // list and expects the list's entries; saves that and expects the same
    // file but for the seals (the passwords came back whole when the entries
    // are equal).
    void ExpectLoadsBackAndSavesAlike(const List& list, const QString& fileName, const QByteArray& saved)
    {
        List read(m_services);
        QString error;
        ASSERT_TRUE(read.Load(nullptr, error)) << error.toStdString();
        ASSERT_EQ(read.GetCount(), list.GetCount());
        for (int entry = 0; entry < list.GetCount(); ++entry)
            EXPECT_EQ(read.GetAt(entry), list.GetAt(entry)) << "entry " << entry;
        ASSERT_TRUE(read.Save(error)) << error.toStdString();
        EXPECT_EQ(WithoutSealedValues(ReadAreaFile(definitions::kUserArea, fileName)), WithoutSealedValues(saved));
    }
};

} // namespace tw::tools::test
