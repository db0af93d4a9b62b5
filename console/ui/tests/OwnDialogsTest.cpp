/*
 * Checks the colour conversion, how the colour dialog carries its custom colours from one dialog
 * to the next, and how the file dialog translates filters and save settings. A colour dialog takes
 * the stored list into QColorDialog's process-wide set when it is built, and the set is in the
 * store once the dialog is gone. The tests therefore preset the store before building a dialog and
 * close its scope before reading the store.
 */
#include "console/ui/ColorRef.h"
#include "console/ui/OwnColorDialog.h"
#include "console/ui/OwnFileDialog.h"

#include "console/ui/tests/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace tw::ui {
namespace own_dialogs_test {

using test::MemorySettingsStore;

const QString kName = QString::fromLatin1(COwnColorDialog::kCustomColoursName);

// The custom colours are one set for the process: each test starts from
// white and leaves them as it found them.
class OwnColorDialogTest : public testing::Test {
protected:
    OwnColorDialogTest()
    {
        // Each colour is saved before it is overwritten, in index order, so that the destructor
        // can put it back by the same index.
        for (int index = 0; index < COwnColorDialog::kCustomColourCount; ++index) {
            m_saved.append(QColorDialog::customColor(index));
            QColorDialog::setCustomColor(index, Qt::white);
        }
    }
    ~OwnColorDialogTest() override
    {
        for (int index = 0; index < COwnColorDialog::kCustomColourCount; ++index)
            QColorDialog::setCustomColor(index, m_saved[index]);
    }

    // White is 0xFFFFFF whichever end red stands at, so this list does not depend on the byte
    // order.
    static QList<qint32> allWhite() { return QList<qint32>(COwnColorDialog::kCustomColourCount, 0xFFFFFF); }

    MemorySettingsStore m_store;
    QList<QColor> m_saved;
};

TEST_F(OwnColorDialogTest, ColorRefIsRedInTheLowByte)
{
    // Red 0x12 stays in the low byte, green 0x34 moves up 8 bits and blue 0x56 up 16, which gives
    // 0x563412.
    EXPECT_EQ(ToColorRef(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(FromColorRef(0x563412), QColor(0x12, 0x34, 0x56));
}

TEST_F(OwnColorDialogTest, NeverOpenedDialogStoresAllSixteenWhite)
{
    {
        // The scope ends the dialog before the store is read; as it is never shown, its
        // construction and destruction alone must account for the write.
        COwnColorDialog dialog(Qt::red, {}, nullptr, m_store);
    }
    EXPECT_EQ(m_store.values.value(kName), allWhite());
}

TEST_F(OwnColorDialogTest, StoredEntriesSetTheFirstSixteenAndLeaveTheRest)
{
    struct Case {
        int stored;
        int changed;
    };
    // Of 20 entries the last four are ignored; 3 entries change slots 0 to 2 and leave 3 to 15 as
    // they were; an empty list changes nothing.
    for (const Case row : { Case { 20, 16 }, Case { 3, 3 }, Case { 0, 0 } }) {
        SCOPED_TRACE(row.stored);
        for (int index = 0; index < COwnColorDialog::kCustomColourCount; ++index)
            QColorDialog::setCustomColor(index, QColor(1, 2, 3));
        QList<qint32> stored;
        // Entry n is a colour with red n and no green or blue, so every slot expects a different
        // value and a shift by one would show.
        for (int index = 0; index < row.stored; ++index)
            stored.append(0x000000 + index);
        m_store.values.insert(kName, stored);
        COwnColorDialog dialog(Qt::black, {}, nullptr, m_store);
        for (int index = 0; index < COwnColorDialog::kCustomColourCount; ++index)
            EXPECT_EQ(QColorDialog::customColor(index),
                index < row.changed ? FromColorRef(std::uint32_t(index)) : QColor(1, 2, 3))
                << index;
    }
}

TEST_F(OwnColorDialogTest, CustomColoursSurviveBetweenDialogsAlsoAfterCancel)
{
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept);
        {
            COwnColorDialog dialog(Qt::black, QColorDialog::DontUseNativeDialog, nullptr, m_store);
            // Queued before DoModal(), which blocks; the timer changes a colour and closes the
            // dialog from inside its event loop.
            QTimer::singleShot(0, &dialog, [&dialog, accept] {
                QColorDialog::setCustomColor(4, QColor(10, 20, 30));
                accept ? dialog.accept() : dialog.reject();
            });
            EXPECT_EQ(dialog.DoModal(), accept ? QDialog::Accepted : QDialog::Rejected);
        }
        QList<qint32> expected = allWhite();
        // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E; with red lowest that is 0x1E140A.
        expected[4] = 0x1E140A;
        EXPECT_EQ(m_store.values.value(kName), expected);

        // A new run of the console starts white and takes the stored set.
        QColorDialog::setCustomColor(4, Qt::white);
        COwnColorDialog next(Qt::black, QColorDialog::DontUseNativeDialog, nullptr, m_store);
        EXPECT_EQ(QColorDialog::customColor(4), QColor(10, 20, 30));
        // `next` lives until the end of the loop body, so slot 4 turns white first: anything
        // stored at its end is then the white set, and the next round starts from white.
        QColorDialog::setCustomColor(4, Qt::white);
        m_store.values.clear();
    }
}

TEST(OwnFileDialogTest, PairedFilterBecomesNameFilters)
{
    // The pattern in the label's brackets gives way to the one after the bar: semicolons become
    // spaces, and *.* becomes *, which also matches names without a dot.
    EXPECT_EQ(COwnFileDialog::NameFilters(QStringLiteral("Text Files (*.txt)|*.txt;*.log|All Files (*.*)|*.*||")),
        (QStringList { QStringLiteral("Text Files (*.txt *.log)"), QStringLiteral("All Files (*)") }));
    // A single pair without the closing bars, and with no brackets in its label, is accepted too.
    EXPECT_EQ(
        COwnFileDialog::NameFilters(QStringLiteral("Scripts|*.pl")), QStringList { QStringLiteral("Scripts (*.pl)") });
    EXPECT_TRUE(COwnFileDialog::NameFilters(QString()).isEmpty());
}

TEST(OwnFileDialogTest, OpensForSavingWithTheDefaultExtension)
{
    // False as the first argument means saving. The extension is given with its dot and read back
    // without it, and the path stays empty after a rejected dialog although a start name was
    // given.
    COwnFileDialog save(false, QStringLiteral(".txt"), QStringLiteral("/tmp/report"), QFileDialog::DontUseNativeDialog,
        QStringLiteral("Text Files|*.txt||"), nullptr);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.defaultSuffix(), QStringLiteral("txt"));
    EXPECT_EQ(save.nameFilters(), QStringList { QStringLiteral("Text Files (*.txt)") });
    QTimer::singleShot(0, &save, [&save] { save.reject(); });
    EXPECT_EQ(save.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(save.GetPathName().isEmpty());

    COwnFileDialog open(true, QString(), QString(), QFileDialog::DontUseNativeDialog, QString(), nullptr);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

} // namespace own_dialogs_test
} // namespace tw::ui
