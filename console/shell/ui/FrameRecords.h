#pragma once
// The records that registered messages carry to the main frame. Each
// belongs to the event that carries it until the frame's handler takes it.

#include "console/display/CSavedDisplay.h"
#include "console/messages/MessageRecord.h"

#include <QStringList>

#include <utility>

namespace tw::shell {

// "RegisteredMessage::CreateDisplay" with mode 2: the saved display to open.
class SavedDisplayRecord final : public MessageRecord {
public:
    explicit SavedDisplayRecord(display::CSavedDisplay saved)
        : saved(std::move(saved))
    {
    }
    display::CSavedDisplay saved;
};

// "RegisteredMessage::RunScriptParams": the task, by its definition
// locator (DefinitionLocator.h), and the inputs its run starts with.
class CTaskRunRequest final : public MessageRecord {
public:
    quint32 task = 0;
    QStringList agents;
    QStringList fieldCodes;
    QStringList fieldTitles;
    QStringList fieldValues;
};

} // namespace tw::shell
