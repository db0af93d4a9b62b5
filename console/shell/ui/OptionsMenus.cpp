/*
 * Fills two menus handed in by the caller from one display's data. Build first replaces the
 * prompts, since the command items look their status tips up there, then walks the custom menu
 * down to three levels and ends with the layout menu. Submenus come from two pools by running
 * index and are emptied and refilled by the next Build instead of being deleted. Each command item
 * carries its command as action data and runs it through the execute callback.
 */
#include "console/shell/ui/OptionsMenus.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QMenu>

namespace tw::shell {

OptionsMenus::OptionsMenus(QWidget* owner, Execute execute, Update update)
    : m_owner(owner)
    , m_execute(std::move(execute))
    , m_update(std::move(update))
{
}

OptionsMenus::~OptionsMenus() = default;

bool OptionsMenus::GetPrompt(int command, QString& text) const
{
    const auto found = m_prompts.constFind(command);
    if (found == m_prompts.cend())
        return false;
    text = *found;
    return true;
}

QMenu& OptionsMenus::topPopup(int index)
{
    return pooled(m_top, index, kTopPopups);
}

QMenu& OptionsMenus::nestedPopup(int index)
{
    return pooled(m_nested, index, kNestedPopups);
}

// Growth goes in whole steps: with a step of 10, asking a pool of 10 for index 10 makes it 20. The
// vector holds pointers, so a QMenu reference returned earlier stays valid when the pool grows.
QMenu& OptionsMenus::pooled(std::vector<QMenu*>& pool, int index, std::size_t step)
{
    // The pool is made at its first size, and grows by that size again
    // when a menu needs more.
    while (pool.size() <= std::size_t(index)) {
        for (std::size_t i = 0; i < step; ++i) {
            auto* popup = new QMenu(m_owner);
            // Connected once, when the popup is made, so refilling it adds no second call. The
            // actions are read at the time of showing and so are those of the latest fill.
            QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] { m_update(popup->actions()); });
            pool.push_back(popup);
        }
    }
    QMenu* popup = pool[std::size_t(index)];
    // A submenu's menu action belongs to the submenu itself, so clearing the parent detaches a
    // nested popup without deleting it from the pool.
    popup->clear();
    return *popup;
}

void OptionsMenus::addItem(QMenu& menu, int command, const QString& text, const QString& statusTip)
{
    QAction* action = menu.addAction(text);
    action->setData(command);
    action->setStatusTip(statusTip);
    QObject::connect(action, &QAction::triggered, &menu, [this, command] { m_execute(command); });
}

void OptionsMenus::addCommand(QMenu& menu, const CustomMenuItem& item, const QString& title)
{
    if (item.command == 0) {
        menu.addSeparator();
        return;
    }
    // The title stands in only for a command missing from the prompts; a prompt given as an empty
    // text stays empty.
    addItem(menu, item.command, item.text, m_prompts.value(item.command, title));
}

void OptionsMenus::Build(QMenu& options, QMenu& layout, const CustomMenu* menu, const OptionsMenuDisplay* display,
    bool fill, const QList<int>& commands, const QStringList& prompts)
{
    m_prompts.clear();
    // The shorter list sets the end: three commands with two prompts store two entries. A command
    // listed twice keeps its last prompt.
    for (qsizetype i = 0; i < commands.size() && i < prompts.size(); ++i)
        m_prompts.insert(commands.at(i), prompts.at(i));

    options.clear();
    const QString title = display != nullptr ? display->title : QString();
    if (fill && menu != nullptr && !menu->isEmpty()) {
        int top = 0;
        // Counts on across all top-level popups. If the first uses nested popups 0 and 1, the next
        // one starts at 2; starting again at 0 would empty a popup already in the menu.
        int nested = 0;
        for (const CustomMenuItem& item : *menu) {
            if (!item.popup) {
                addCommand(options, item, title);
                continue;
            }
            QMenu& popup = topPopup(top++);
            for (const CustomMenuItem& inner : item.items) {
                if (!inner.popup) {
                    addCommand(popup, inner, title);
                    continue;
                }
                QMenu& innermost = nestedPopup(nested++);
                for (const CustomMenuItem& entry : inner.items) {
                    // Popups at this depth are left out together with their items.
                    if (!entry.popup)
                        addCommand(innermost, entry, title);
                }
                innermost.setTitle(inner.text);
                popup.addMenu(&innermost);
            }
            popup.setTitle(item.text);
            options.addMenu(&popup);
        }
    } else {
        addItem(options, kNoneOptions, QStringLiteral("None"), QStringLiteral("There are no custom menu entries"));
    }
    fillLayout(layout, display, fill);
}

void OptionsMenus::fillLayout(QMenu& layout, const OptionsMenuDisplay* display, bool fill)
{
    layout.clear();
    if (!fill || display == nullptr) {
        addItem(layout, kNoneLayout, QStringLiteral("None"), QString());
        return;
    }
    QStringList names;
    int command = kFirstLayout;
    // The entries' commands end before "None"'s; further layouts are left out.
    // Layout names are the user's and the definitions': an ampersand of one
    // is shown as itself, and the name handed back keeps it single.
    const auto add = [&](const QString& name) {
        // Room for 99 entries, 34155 to 34253. Command and name advance together, so a command
        // less kFirstLayout is the name's index: "Last Saved" is 34155 and index 0, "Preset:
        // Default" 34156 and index 1.
        if (command >= kNoneLayout)
            return;
        addItem(layout, command++, ui::EscapeMnemonics(name), QString());
        names << name;
    };
    add(QStringLiteral("Last Saved"));
    layout.addSeparator();
    add(QStringLiteral("Preset: Default"));
    for (const QString& name : display->presetLayouts)
        add(QStringLiteral("Preset: ") + name);
    for (qsizetype i = 0; i < display->customLayouts.size(); ++i) {
        if (i == 0)
            layout.addSeparator();
        add(QStringLiteral("Custom: ") + display->customLayouts.at(i));
    }
    layout.addSeparator();
    addItem(layout, kDefineLayout, QStringLiteral("&Define"), QString());
    if (display->takeLayoutNames)
        display->takeLayoutNames(names);
}

} // namespace tw::shell
