#pragma once
// Shared pieces of the dialog tests: controls placed as a template places
// them, toolbar resources, a seam that answers the next popup menu, and a
// fixture with a main window and an in-memory settings store, and a seam
// that acts on the next modal dialog, and typing into an editable combo box.

#include "console/ui/CBaseDialog.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tw::ui::test {

template <typename Control> Control* AddControl(CBaseDialog* dialog, int id, const QRect& rect)
{
    auto* control = new Control(dialog);
    control->setGeometry(rect);
    CBaseDialog::SetControlId(control, id);
    return control;
}

// A toolbar of (command, prompt) items (command 0: separator) whose images
// are all of one colour.
inline ToolbarResource MakeToolbar(const QList<ToolbarItemResource>& items, const QColor& colour)
{
    ToolbarResource resource;
    resource.items = items;
    resource.images = QImage(static_cast<int>(items.size()) * 16, 15, QImage::Format_RGB32);
    resource.images.fill(colour);
    return resource;
}

// Presses a key in the popup menu that the next exec() opens, after noting
// its items' texts and status tips.
inline void PressInNextPopup(Qt::Key key, QStringList* texts = nullptr, QStringList* tips = nullptr)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, texts, tips] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr)
            return;
        for (QAction* action : popup->actions()) {
            if (texts != nullptr)
                texts->append(action->text());
            if (tips != nullptr)
                tips->append(action->statusTip());
        }
        QTest::keyClick(popup, key);
        timer->deleteLater();
    });
    timer->start(10);
}

// Chooses the item with that text in a shown popup menu as a click does;
// a disabled item closes nothing, so the menu is then closed unchosen.
inline void ChooseMenuItem(QMenu& popup, const QString& text)
{
    for (QAction* action : popup.actions()) {
        if (action->text() == text && action->isEnabled()) {
            popup.setActiveAction(action);
            QTest::keyClick(&popup, Qt::Key_Return);
            return;
        }
    }
    popup.close();
}

// Runs `act` on the next modal dialog of type T as soon as it is shown.
template <typename T> void OnNextModal(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// Runs the event loop until the condition holds (bounded, never timed).
inline bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// Types into an editable combo box as a user does: its window active, the
// box focused, its text selected, then one key press per character.
inline void TypeIntoCombo(QComboBox& box, const QString& text)
{
    box.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.window()));
    box.setFocus();
    ASSERT_NE(box.lineEdit(), nullptr);
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), text);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow.setGeometry(0, 0, 800, 600);
        mainWindow.show();
    }

    // The main window's client area in screen coordinates.
    QRect ownerClient() const { return QRect(mainWindow.mapToGlobal(QPoint(0, 0)), mainWindow.size()); }

    QWidget mainWindow;
    MemorySettingsStore store;
};

} // namespace tw::ui::test
