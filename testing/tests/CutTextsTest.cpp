#include "testing/CutTexts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace cut_texts_test {

TEST(CutTextsTest, TextsWiderThanTheirWidgetsAreFoundAsTheStyleMeasuresThem)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Sample"));
    const QFontMetrics metrics = dialog.fontMetrics();
    const QString longText = QStringLiteral("Auth Svr Address:");
    const int width = metrics.size(0, longText).width();

    auto* fits = new QLabel(longText, &dialog);
    fits->setGeometry(0, 0, width, 20);
    auto* cut = new QLabel(longText, &dialog);
    cut->setObjectName(QStringLiteral("cut"));
    cut->setGeometry(0, 20, width - 5, 20);
    // With a buddy the "&" is a mnemonic and takes no room; without, it shows.
    auto* edit = new QLineEdit(&dialog);
    auto* mnemonic = new QLabel(QStringLiteral("Auth Svr &Address:"), &dialog);
    mnemonic->setBuddy(edit);
    mnemonic->setGeometry(0, 40, width, 20);
    auto* literal = new QLabel(QStringLiteral("Auth Svr &Address:"), &dialog);
    literal->setObjectName(QStringLiteral("literal"));
    literal->setGeometry(0, 60, width, 20);
    // A check box's text has less room than the box: the indicator takes some.
    auto* check = new QCheckBox(longText, &dialog);
    check->setObjectName(QStringLiteral("check"));
    check->setGeometry(0, 80, width, 20);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setGeometry(0, 100, 80, 24);
    // Two lines of wrapped text in the height of one.
    auto* wrapped = new QLabel(longText + QLatin1Char(' ') + longText, &dialog);
    wrapped->setObjectName(QStringLiteral("wrapped"));
    wrapped->setWordWrap(true);
    wrapped->setGeometry(0, 130, width + 10, metrics.height());
    // Hidden widgets are not shown with the dialog.
    auto* hidden = new QLabel(longText, &dialog);
    hidden->setGeometry(0, 150, 10, 20);
    hidden->hide();

    const std::vector<CutText> found = FindCutTexts(dialog);
    QStringList widgets;
    for (const CutText& text : found)
        widgets << text.widget;
    EXPECT_EQ(widgets,
        (QStringList { QStringLiteral("QLabel cut"), QStringLiteral("QLabel literal"),
            QStringLiteral("QCheckBox check"), QStringLiteral("QLabel wrapped") }))
        << DescribeCutTexts(found).toStdString();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].window, QStringLiteral("Sample"));
    EXPECT_GT(found[0].needed, found[0].room);
    EXPECT_TRUE(found.back().height);
}

} // namespace cut_texts_test
} // namespace tw::testsupport
