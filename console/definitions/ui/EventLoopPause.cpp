/*
 * Blocks the caller for the given time while a nested event loop keeps handling events.
 */
#include "console/definitions/ui/EventLoopPause.h"

#include <QEventLoop>
#include <QTimer>

namespace tw::definitions {

void EventLoopPause::Pause(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tw::definitions
