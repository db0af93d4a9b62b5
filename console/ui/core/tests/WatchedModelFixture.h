#pragma once
// A fixture holding an item model under test, watched by Qt's model tester
// (a model that breaks its contract fails the test at once) and by spies on
// the signals views rely on: rows inserted and removed, data changed, reset.

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tw::ui::test {

template <class Model> class WatchedModelFixture : public ::testing::Test {
protected:
    // Forgets the signals seen so far, after a test's set-up.
    void ClearSpies()
    {
        for (QSignalSpy* spy : { &m_inserted, &m_removed, &m_changed, &m_reset })
            spy->clear();
    }

    Model m_model;
    QAbstractItemModelTester m_tester { &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QSignalSpy m_inserted { &m_model, &QAbstractItemModel::rowsInserted };
    QSignalSpy m_removed { &m_model, &QAbstractItemModel::rowsRemoved };
    QSignalSpy m_changed { &m_model, &QAbstractItemModel::dataChanged };
    QSignalSpy m_reset { &m_model, &QAbstractItemModel::modelReset };
};

} // namespace tw::ui::test
