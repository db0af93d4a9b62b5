#pragma once
// SealedSecret: the stored form of a secret that must persist (the SMTP
// password of the settings, the passwords of telnet and remote desktop
// definitions).
// A sealed text is the marker kMarker followed by the base64 of a random
// 12-byte nonce, the AES-256-GCM ciphertext of the UTF-8 text and its 16-byte
// tag, keyed with the SHA-256 of the installed key text.
//
// The key text is an installed setting, the same default on every
// installation, so that sealed values move between computers with their
// accounts: this keeps the secret out of files and logs in clear, it does not
// hide it from someone who has the key. Thread-safe (no state besides the key).

#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QString>

namespace tw {

class SealedSecret {
public:
    static constexpr const char* kMarker = "{TW-SEALED-1}";
    // The installed setting (InstalledSetting.h).
    static constexpr const char* kKeyName = "Settings Secret Key";
    static constexpr const char* kDefaultKeyText = "Tarnwell settings secret key 1";

    explicit SealedSecret(const QString& keyText = QString::fromLatin1(kDefaultKeyText));
    // The key of the installed setting; its default when the value is absent
    // or empty.
    static SealedSecret Installed(const registry::Registry& machine = registry::Registry::localMachine());

    static bool IsSealed(const QString& text) { return text.startsWith(QLatin1String(kMarker)); }
    // An empty text stays empty.
    QString Seal(const QString& clear) const;
    // A sealed text gives its clear text, or an empty text when it does not
    // open with this key; any other text (an old plain value) comes back as
    // it is.
    QString Open(const QString& stored) const;

private:
    QByteArray m_key;
};

} // namespace tw
