#pragma once
// The telnet client definition dialog as the telnet store runs it for New
// and Edit. The console's dialog implements it and is registered for the
// kind kTelnetClients in the editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::tools {

class CTelnetDef;

class TelnetDefEditor : public definitions::DefinitionEditor {
public:
    // Shows the dialog on `definition`, a new one when `isNew`; `titles` are
    // the store's titles (for the uniqueness check) and `folders` its
    // folders. True on OK, with the result in `definition`.
    virtual bool Run(CTelnetDef& definition, bool isNew, const QStringList& titles, const QStringList& folders) = 0;
};

} // namespace tw::tools
