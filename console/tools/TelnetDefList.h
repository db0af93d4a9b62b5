#pragma once
// CTelnetDefList: the telnet client definitions, kept in the definition file
// of kind 15 ("Telnet Clients.txt") in the user's area (DefinitionStore.h).
//
// Field lines per entry ("%03d %s" texts, "%03d %u" numbers; a list gives
// one line per element under one code), in this order:
//   100 access control   101 address        102 appearance flags
//   103 backspace (0/1)  104 background     122 bold text colour
//   105 text colour      106 columns        107 comment
//   121 dialogue: "Is Encrypted", then each line's hex text
//   108 exit (0/1)       109 folder         110 hide logo (0/1)
//   123 sensitive (0/1)
//   111 font: thirteen unsigned numbers (height, width, escapement,
//       orientation, weight, italic, underline, strike-out, character set,
//       output, clip, quality, pitch and family) and the face name, which
//       may hold blanks (a height of -17 is written 4294967279)
//   112 password, in the marked, encrypted form of StoredSecret.h
//   113 port  114 protocol  115 rows  116 agent  117 terminal  118 title
//   119 address mode  120 user name
// Dialogues and passwords stored plain read as they are and are saved
// encrypted. Folders are listed in store order.

#include "console/core/SealedSecret.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStore.h"
#include "console/tools/StoredSecret.h"
#include "console/tools/TelnetDef.h"

namespace tw::tools {

class CTelnetDefList final : public definitions::CDefinitionStore<CTelnetDef> {
public:
    static constexpr const char* kContents = "Telnet Clients";
    static constexpr definitions::KindInfo kKind { definitions::kTelnetClients, kContents, definitions::KindArea::User,
        "@C@", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, false, true, 25000, "telnet client" };

    // Empty. `services` must outlive the list; `secret` seals the password,
    // `keyText` keys the dialogue lines.
    explicit CTelnetDefList(definitions::CDefinitionServices& services, SealedSecret secret = SealedSecret::Installed(),
        const QString& keyText = QLatin1StringView(kDefaultSecretKey));
    CTelnetDefList& operator=(const CTelnetDefList& other)
    {
        Copy(other);
        return *this;
    }

    // For copies that leave the user's library: in every sensitive entry,
    // each dialogue line beginning "#Reply" becomes "#Reply" padded to 16
    // characters and "******\r\n" (backslashes as plain characters), and the
    // password is emptied. Other entries and lines stay.
    void MaskSensitiveReplies();

protected:
    // The dialogue read in its stored form becomes plain lines.
    void Complete(CTelnetDef& definition) const override;
    QStringList AccessOf(const CTelnetDef& definition) const override { return definition.GetAccessControl(); }

private:
    QString m_keyText;
};

} // namespace tw::tools
