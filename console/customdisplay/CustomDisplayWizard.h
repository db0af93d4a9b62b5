#pragma once
// The custom display wizard, as the custom display list runs it for New and
// Edit. The console's wizard implements it and is registered for the kind
// kCustomDisplayDefinitions in the editors of the definition services; until
// one is registered, New and Edit log that and change nothing.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::customdisplay {

class CCusDspDef;

class CustomDisplayWizard : public definitions::DefinitionEditor {
public:
    // Runs the wizard on `display` (a new one when `isNew`); `existingTitles`
    // are the titles of the list. True on Finish, with the result in `display`.
    virtual bool Run(CCusDspDef& display, bool isNew, const QStringList& existingTitles) = 0;
};

} // namespace tw::customdisplay
