#pragma once
// ActivityStamp: when the user was last active in this console. As an event
// filter on the application it stamps the time of every key press and of
// every mouse event whose cursor position differs from the last one seen
// (a mouse event without movement costs one comparison). UI thread only.

#include <QObject>
#include <QPoint>

#include <chrono>
#include <functional>

namespace tw::shell {

class ActivityStamp : public QObject {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // `now` empty: the steady clock. The stamp starts at construction.
    explicit ActivityStamp(Now now = {}, QObject* parent = nullptr);

    // True when the last activity is at most `milliseconds` old.
    bool WasActiveWithin(std::chrono::milliseconds milliseconds) const;
    void Stamp();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Now m_now;
    std::chrono::steady_clock::time_point m_last;
    QPoint m_lastCursor { -1, -1 };
};

} // namespace tw::shell
