#include "console/app/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw {
namespace widget_message_boxes_test {

struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Notes the next modal message box once it is up, then closes it.
void CloseNextBox(SeenBox& seen)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen = { box->windowTitle(), box->text(), box->textFormat(), box->icon() };
        box->accept();
        timer->deleteLater();
    });
    timer->start(10);
}

TEST(WidgetMessageBoxesTest, AWarningIsAModalPlainTextBoxThatReturnsOnceClosed)
{
    SeenBox seen;
    CloseNextBox(seen);
    WidgetMessageBoxes().showWarning(QStringLiteral("Error"), QStringLiteral("<b>a.txt</b> -\n \nNo space"));
    EXPECT_EQ(seen.title, QStringLiteral("Error"));
    EXPECT_EQ(seen.text, QStringLiteral("<b>a.txt</b> -\n \nNo space"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST(WidgetMessageBoxesTest, AnErrorBoxCarriesTheErrorIcon)
{
    SeenBox seen;
    CloseNextBox(seen);
    WidgetMessageBoxes().showError(QStringLiteral("Tarnwell"), QStringLiteral("cannot be loaded"));
    EXPECT_EQ(seen.title, QStringLiteral("Tarnwell"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

TEST(WidgetMessageBoxesTest, AnInformationBoxCarriesTheInformationIcon)
{
    SeenBox seen;
    CloseNextBox(seen);
    WidgetMessageBoxes().showInformation(QStringLiteral("Changed"), QStringLiteral("<b>done</b>"));
    EXPECT_EQ(seen.title, QStringLiteral("Changed"));
    EXPECT_EQ(seen.text, QStringLiteral("<b>done</b>"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Information);
}

} // namespace widget_message_boxes_test
} // namespace tw
