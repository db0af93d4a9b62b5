/*
 * Checks that a combo box prepared by MakeTypedComboBox leaves typed text alone where it resembles
 * an offered entry: "web" must not grow into "Webfarm", nor "DUTY" turn into "Duty". The text is
 * compared after typing, and again after Enter and the loss of focus.
 */
#include "console/ui/TypedComboBox.h"

#include "console/ui/tests/DialogTestSupport.h"

namespace tw::ui::test {
namespace typed_combo_box_test {

TEST(TypedComboBoxTest, KeepsWhatWasTypedThroughEnterAndFocusOut)
{
    struct Row {
        const char* typed;
        const char* kept;
    };
    // A part of an offered text, another case of one, and one of the texts itself.
    const Row rows[] = { { "web", "web" }, { "DUTY", "DUTY" }, { "Duty", "Duty" } };
    for (const Row& row : rows) {
        QWidget window;
        auto* box = MakeTypedComboBox(new QComboBox(&window));
        box->addItems({ QStringLiteral("Webfarm"), QStringLiteral("Duty") });
        // Keeps Enter from adding the typed text to the list as an entry of its own.
        box->setInsertPolicy(QComboBox::NoInsert);
        auto* other = new QLineEdit(&window);
        window.show();
        TypeIntoCombo(*box, QString::fromLatin1(row.typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(row.kept)) << row.typed;
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // Takes the focus from the combo box, which ends the editing a second time after Enter.
        other->setFocus();
        EXPECT_EQ(box->currentText(), QString::fromLatin1(row.kept)) << row.typed;
        EXPECT_TRUE(box->isEditable());
    }
}

} // namespace typed_combo_box_test
} // namespace tw::ui::test
