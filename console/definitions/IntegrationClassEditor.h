#pragma once
// The integration class sheet, as the integration-classes store runs it for
// New and Edit. The console's sheet implements it and is registered for the
// kind kIntegrationClasses in the editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::definitions {

class CIntegrationClass;

class IntegrationClassEditor : public DefinitionEditor {
public:
    // Shows the sheet on `integrationClass` (the new-class defaults for a new
    // one); `existingNames` are the store's class names. True on OK, with
    // the result in `integrationClass`.
    virtual bool Run(CIntegrationClass& integrationClass, bool isNew, const QStringList& existingNames) = 0;
};

} // namespace tw::definitions
