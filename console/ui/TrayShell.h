#pragma once
// The desktop's notification area, as the notification-area icon uses it:
// one icon per id with its tip, and the mouse notifications of that icon.
// QtTrayShell is the desktop's; tests hand in a fake. UI thread only.

#include <QIcon>
#include <QString>

#include <functional>

namespace tw::ui {

enum class TrayMouseEvent { RightButtonUp, LeftDoubleClick, Other };

class TrayShell {
public:
    // Called for every mouse notification of an added icon, with its id.
    using MouseHandler = std::function<void(unsigned iconId, TrayMouseEvent event)>;

    virtual ~TrayShell() = default;

    // False when the desktop has no notification area now.
    virtual bool IsAvailable() const = 0;
    // Adds the icon; false when the shell refuses it.
    virtual bool AddIcon(unsigned iconId, const QIcon& icon, const QString& tip, MouseHandler handler) = 0;
    virtual bool ModifyTip(unsigned iconId, const QString& tip) = 0;
    virtual bool DeleteIcon(unsigned iconId) = 0;
};

} // namespace tw::ui
