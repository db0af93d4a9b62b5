#pragma once
// OptionsMenus: what the main frame's "&Options" and "&Layout" popups show
// for the active display (CMainFrame::BuildOptionsMenus).
//
// "&Options" takes the display's custom menu: its top-level commands and
// separators, and its popups, each made of a top-level popup of the pool
// holding the popup's commands, separators and nested popups (each nested
// popup a nested popup of the pool, holding its commands and separators).
// Without a menu, or without the fill flag, it holds "None" (kNoneOptions).
// "&Layout" takes "Last Saved", "Preset: Default", "Preset: <name>" for
// each layout of the display's definition, "Custom: <name>" for each
// layout saved for it (a separator before the first), under the commands
// from kFirstLayout on, then "&Define" (kDefineLayout); the display takes
// those entries' texts back, in order, to map the commands to layouts.
// Without a display or the fill flag it holds "None" (kNoneLayout).
//
// Each fill replaces the prompts (GetPrompt): the custom entries' status
// texts by command. A custom entry's status tip is its prompt, or the
// display's title where none was given; every item runs its command
// through `execute`, and `update` brings a popup's items up to date as it
// is about to show. The pool keeps its popups and grows when a menu needs
// more than it holds; no popup outside it is used.
//
// The popups and the owner must outlive the object. UI thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tw::shell {

// One entry of a display's custom menu, as data (menu resources do not
// nest): a command (its id and text), a separator (command 0), or a popup
// of entries captioned `text`.
struct CustomMenuItem {
    int command = 0;
    QString text;
    bool popup = false;
    QList<CustomMenuItem> items;
};
// A custom menu's top-level entries.
using CustomMenu = QList<CustomMenuItem>;

// The active display, as its popups show it.
struct OptionsMenuDisplay {
    QString title;
    // The layouts of the display's definition, in definition order.
    QStringList presetLayouts;
    // The layouts saved for the display.
    QStringList customLayouts;
    // Takes the "&Layout" entries' texts in menu order (the display frame's
    // SetLayoutNames); may be empty.
    std::function<void(const QStringList&)> takeLayoutNames;
};

class OptionsMenus final {
public:
    static constexpr int kNoneOptions = 33499;
    static constexpr int kNoneLayout = 34254;
    static constexpr int kFirstLayout = 34155;
    static constexpr int kDefineLayout = 32834;
    // The commands whose status texts come from the prompts.
    static constexpr int kFirstPrompted = 33000;
    static constexpr int kLastPrompted = 33499;
    // The pool as first made: the top-level popups, then the nested ones.
    static constexpr int kTopPopups = 10;
    static constexpr int kNestedPopups = 100;

    using Execute = std::function<void(int command)>;
    using Update = std::function<void(const QList<QAction*>& items)>;

    // `owner` owns the pool's popups.
    OptionsMenus(QWidget* owner, Execute execute, Update update);
    ~OptionsMenus();
    OptionsMenus(const OptionsMenus&) = delete;
    OptionsMenus& operator=(const OptionsMenus&) = delete;

    // `menu` and `display` null without one. `commands` and `prompts` pair
    // up by index.
    void Build(QMenu& options, QMenu& layout, const CustomMenu* menu, const OptionsMenuDisplay* display, bool fill,
        const QList<int>& commands, const QStringList& prompts);

    // The prompt of a custom entry: false (and `text` unchanged) when the
    // last fill gave none for the command.
    bool GetPrompt(int command, QString& text) const;

    // The pool's popups so far.
    int TopPopupCount() const { return int(m_top.size()); }
    int NestedPopupCount() const { return int(m_nested.size()); }

private:
    // The pool's popup of that number, made when the pool has none yet.
    QMenu& topPopup(int index);
    QMenu& nestedPopup(int index);
    QMenu& pooled(std::vector<QMenu*>& pool, int index, std::size_t step);
    // A command item: its text, its command, its status tip.
    void addCommand(QMenu& menu, const CustomMenuItem& item, const QString& title);
    void addItem(QMenu& menu, int command, const QString& text, const QString& statusTip);
    void fillLayout(QMenu& layout, const OptionsMenuDisplay* display, bool fill);

    QWidget* m_owner;
    Execute m_execute;
    Update m_update;
    QHash<int, QString> m_prompts;
    std::vector<QMenu*> m_top;
    std::vector<QMenu*> m_nested;
};

} // namespace tw::shell
