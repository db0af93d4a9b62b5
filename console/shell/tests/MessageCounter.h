#pragma once
// A widget that counts the registered messages of one name it gets: the
// receiver a test puts inside a window the frame sends them to.

#include "console/messages/MessageRegistry.h"

#include <QEvent>
#include <QWidget>

namespace tw::shell::test {

class MessageCounter final : public QWidget {
public:
    MessageCounter(RegisteredMessage message, QWidget* parent)
        : QWidget(parent)
        , m_type(MessageRegistry::type(message))
    {
    }
    int count = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return QWidget::event(event);
    }

private:
    QEvent::Type m_type;
};

} // namespace tw::shell::test
