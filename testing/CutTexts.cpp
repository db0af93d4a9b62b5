/*
 * Finds labels and buttons whose text needs more pixels than the widget gives it. FindCutTexts
 * walks the widgets shown in one window and hands labels and buttons to the check for their kind,
 * which appends to a common list; DescribeCutTexts turns that list into message lines. While a
 * CutTextWatch exists, dialogs go through both steps as they are shown, and a finding fails the
 * running test.
 */
#include "testing/CutTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace cut_texts {

QString widgetName(const QWidget& widget)
{
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className())
        + (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void checkLabel(const QWidget& window, const QLabel& label, std::vector<CutText>& found)
{
    const QString text = label.text();
    // Rich text is left out, as font metrics would measure its tags as if they were drawn. For
    // AutoText, Qt's own guess decides.
    if (text.isEmpty() || label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // A word-wrapped label breaks its lines to its width: its last line is
    // cut when they need more height than it has.
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            found.push_back({ window.windowTitle(), widgetName(label), text, needed, label.height(), true });
        return;
    }
    // Without a buddy the label shows its "&" as it stands.
    const int flags = label.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    // size() honours line breaks in the text, so this is the width of the widest line.
    const int needed = label.fontMetrics().size(flags, text).width();
    // A turned caption (the console's bevel line, taller than wide) writes
    // its text along its height.
    const bool turned = label.inherits("tw::ui::cdxCRotBevelLine") && label.height() > label.width();
    // What the margin on both sides and the indent leave over: 100 pixels with margin 2 and indent
    // 5 give 91. A negative indent, Qt's default of -1, counts as 0.
    const int room = (turned ? label.contentsRect().height() : label.contentsRect().width()) - 2 * label.margin()
        - std::max(label.indent(), 0);
    if (needed > room)
        found.push_back({ window.windowTitle(), widgetName(label), text, needed, room, false });
}

void checkButton(const QWidget& window, const QAbstractButton& button, std::vector<CutText>& found)
{
    const QString text = button.text();
    if (text.isEmpty())
        return;
    // initFrom fills in only what widgets have in common, such as the rectangle and state; text,
    // icon and flatness are added by hand so that the style can work out the contents rectangle.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // The style keeps a separate contents rectangle for each kind, as a check box gives up room to
    // its indicator. Buttons of other kinds, such as tool buttons, are not checked.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(&button) == nullptr)
        return;
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push != nullptr && push->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // TextShowMnemonic keeps the "&" before a shortcut letter out of the width.
    int needed = button.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    // An icon adds its width and a gap of 4 pixels: a text of 60 with a 16-pixel icon needs 80.
    if (!option.icon.isNull())
        needed += option.iconSize.width() + 4;
    if (needed > room.width())
        found.push_back({ window.windowTitle(), widgetName(button), text, needed, room.width(), false });
}

} // namespace cut_texts

std::vector<CutText> FindCutTexts(const QWidget& window)
{
    std::vector<CutText> found;
    // isVisibleTo also holds while the window itself is still hidden, so it need not be on screen,
    // but its widgets must already have their sizes.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        // Only what is shown with the window; other windows are checked on their own.
        if (!child->isVisibleTo(&window) || child->window() != &window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            cut_texts::checkLabel(window, *label, found);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            cut_texts::checkButton(window, *button, found);
    }
    return found;
}

QString DescribeCutTexts(const std::vector<CutText>& found)
{
    QStringList lines;
    for (const CutText& cut : found) {
        lines << QStringLiteral("%1: %2 \"%3\" needs %4 px %5, has %6 px")
                     .arg(cut.window, cut.widget, cut.text)
                     .arg(cut.needed)
                     .arg(cut.height ? QStringLiteral("high") : QStringLiteral("wide"))
                     .arg(cut.room);
    }
    return lines.join(u'\n');
}

CutTextWatch::CutTextWatch()
{
    // A filter on the application object sees the events of other objects too, so dialogs opened
    // deep inside the tested code are caught. The QApplication must exist before the watch and
    // outlive it.
    qApp->installEventFilter(this);
}

CutTextWatch::~CutTextWatch()
{
    qApp->removeEventFilter(this);
}

bool CutTextWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (const auto* dialog = qobject_cast<const QDialog*>(watched)) {
            // Runs at each show, so a dialog hidden and shown again is checked again with its
            // current texts.
            const std::vector<CutText> found = FindCutTexts(*dialog);
            if (!found.empty())
                ADD_FAILURE() << "Cut texts:\n" << DescribeCutTexts(found).toStdString();
        }
    }
    // The base class returns false, so the event goes on to its receiver and the watch does not
    // change how the dialog behaves.
    return QObject::eventFilter(watched, event);
}

} // namespace tw::testsupport
