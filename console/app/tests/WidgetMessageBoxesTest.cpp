/*
 * Drives the real Qt message boxes and checks their title, text, icon, default button and answer.
 * Showing a box blocks in a modal loop, so each case first starts a timer helper; its tick runs
 * inside that loop, copies what the box shows and then closes it or presses a button. The checks
 * follow once the blocking call has returned. Texts with HTML tags must arrive unchanged and in
 * plain text format, so that Qt shows the tags and does not interpret them.
 */
#include "console/app/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw {
namespace widget_message_boxes_test {

// The initial format and icon differ from what the tests expect, so a box that was not noted
// cannot pass by accident.
struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Notes the next modal message box once it is up, then closes it.
void CloseNextBox(SeenBox& seen)
{
    // On the heap, because it has to outlive this function; it deletes itself after the first box.
    // `seen` is kept by reference and must last until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The tick may come before the box is up. The timer repeats every 10 ms, so returning here
        // simply waits for the next tick.
        if (box == nullptr)
            return;
        seen = { box->windowTitle(), box->text(), box->textFormat(), box->icon() };
        box->accept();
        timer->deleteLater();
    });
    timer->start(10);
}

TEST(WidgetMessageBoxesTest, EachBoxIsAModalPlainTextBoxWithItsIconThatReturnsOnceClosed)
{
    using Show = void (WidgetMessageBoxes::*)(const QString&, const QString&);
    const struct {
        const char* name;
        Show show;
        QString title;
        QString text;
        QMessageBox::Icon icon;
    } cases[] = {
        { "a warning", &WidgetMessageBoxes::showWarning, QStringLiteral("Error"),
            QStringLiteral("<b>a.txt</b> -\n \nNo space"), QMessageBox::Warning },
        { "an error", &WidgetMessageBoxes::showError, QStringLiteral("Tarnwell"), QStringLiteral("cannot be loaded"),
            QMessageBox::Critical },
        { "an information box", &WidgetMessageBoxes::showInformation, QStringLiteral("Changed"),
            QStringLiteral("<b>done</b>"), QMessageBox::Information },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        // Has to come before the box is shown: the show call returns only after the box is closed,
        // and this timer is what closes it.
        CloseNextBox(seen);
        WidgetMessageBoxes boxes;
        (boxes.*c.show)(c.title, c.text);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

// Notes the next modal question once it is up, then presses `button`.
void AnswerNextQuestion(SeenBox& seen, QMessageBox::StandardButton& defaultButton, QMessageBox::StandardButton button)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, &defaultButton, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen = { box->windowTitle(), box->text(), box->textFormat(), box->icon() };
        defaultButton = box->standardButton(box->defaultButton());
        // Used as a marker for dismissing the box without pressing a button. The box has no button
        // of that name, so button() would give null.
        if (button == QMessageBox::Escape)
            box->reject();
        else
            box->button(button)->click();
        timer->deleteLater();
    });
    timer->start(10);
}

TEST(WidgetMessageBoxesTest, AQuestionShowsItsIconAndDefaultAndReturnsTheButtonPressed)
{
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        BoxAnswer answer;
    };
    // The first row shows what empty BoxButtons mean: a question icon with Yes as the default. The
    // next two press the button that is not the default, so the answer must follow the press.
    // Dismissing a box without Cancel counts as No.
    const Case cases[] = {
        { {}, QMessageBox::Yes, QMessageBox::Question, QMessageBox::Yes, BoxAnswer::Yes },
        { { BoxButtons::Icon::Warning, BoxAnswer::No }, QMessageBox::Yes, QMessageBox::Warning, QMessageBox::No,
            BoxAnswer::Yes },
        { { BoxButtons::Icon::Information, BoxAnswer::Yes }, QMessageBox::No, QMessageBox::Information,
            QMessageBox::Yes, BoxAnswer::No },
        { {}, QMessageBox::Escape, QMessageBox::Question, QMessageBox::Yes, BoxAnswer::No },
        // With Cancel offered, Cancel and Escape answer Cancel; No stays No.
        { { BoxButtons::Icon::Question, BoxAnswer::Yes, true }, QMessageBox::Cancel, QMessageBox::Question,
            QMessageBox::Yes, BoxAnswer::Cancel },
        { { BoxButtons::Icon::Question, BoxAnswer::Yes, true }, QMessageBox::Escape, QMessageBox::Question,
            QMessageBox::Yes, BoxAnswer::Cancel },
        { { BoxButtons::Icon::Question, BoxAnswer::Yes, true }, QMessageBox::No, QMessageBox::Question,
            QMessageBox::Yes, BoxAnswer::No },
    };
    for (const Case& item : cases) {
        SeenBox seen;
        // Starts as NoButton, which no case expects, so a default that was not read fails the
        // check.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        AnswerNextQuestion(seen, defaultButton, item.press);
        EXPECT_EQ(WidgetMessageBoxes().ask(QStringLiteral("Tarnwell"), QStringLiteral("<i>Go on?</i>"), item.buttons),
            item.answer);
        EXPECT_EQ(seen.title, QStringLiteral("Tarnwell"));
        EXPECT_EQ(seen.text, QStringLiteral("<i>Go on?</i>"));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.icon, item.icon);
        EXPECT_EQ(defaultButton, item.defaultButton);
    }
}

} // namespace widget_message_boxes_test
} // namespace tw
