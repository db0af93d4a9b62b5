#pragma once
// The engine of the masked validating edit: a mask whose characters say
// what each position accepts, a prompt shown at editable positions without
// a value, and the current valid text, always as long as the mask. The
// edit control feeds it each change the user made and shows the text and
// caret it answers. Pure.
//
// Mask characters: "#" a digit, "2" a digit 0-2, "5" a digit 0-5, "?" a
// letter (ASCII, as the C locale classes them); any other character is a
// literal, shown as itself.
//
// The grid's masked edit cell uses the grid's characters instead: "#" a
// digit, "&" any character, "?" a letter, "A" a letter or digit, "L" a
// letter stored in lower case, "U" a letter stored in upper case, "T" a
// letter, digit or "_" stored in upper case, where a typed blank becomes
// "_". At the other positions a typed blank becomes the prompt character
// and the prompt character is taken; literal positions refuse what is typed.

#include <QString>

#include <optional>

namespace tw::ui {

class ValidatingMask {
public:
    enum LastKey { OtherKey, BackspaceKey, DeleteKey };
    enum class Characters { Edit, Grid };

    struct Edit {
        QString text; // the valid text to show
        int caret = 0;
    };

    // Stores both (the prompt is padded or cut to the mask's length) and
    // builds the text: literals from the mask, the prompt elsewhere.
    void SetFormat(const QString& mask, const QString& prompt);
    // Which mask characters the mask uses (Edit unless told); set before SetFormat.
    void SetCharacters(Characters characters) { m_characters = characters; }
    // Position i takes character i of the text while it lasts, the prompt
    // after it; the text is not checked against the mask.
    void SetText(const QString& text);
    const QString& Text() const { return m_strText; }

    bool IsLiteralPosition(int position) const;
    // The character to store when c is typed at the position: c itself when
    // the mask allows it, the mask character at a literal, nothing when
    // refused or past the end.
    std::optional<QChar> CheckChar(int position, QChar c) const;
    // After Backspace: back over the literals before the position; otherwise
    // the first editable position at or after it (the mask's length if none).
    int AdjustCaret(int position, bool afterBackspace) const;

    // The edit changed its text to `shown` with the selection starting at
    // `selectionStart` after `lastKey`. Nothing when the text is already the
    // valid one or when nothing was typed before the caret; otherwise the
    // valid text and the caret. A key changes at most one position; several
    // characters put in at once (a paste, a drop) are taken one after
    // another from where they went in, as typed: each at the next editable
    // position, a refused one left out. Positions taken away by other means
    // than Backspace and Delete (a cut) show their prompt again. A position
    // holds one UTF-16 unit: a character beyond U+FFFF takes two positions,
    // and where only one of its halves would stay, that position shows its
    // prompt again (the caret no further than the first such position).
    std::optional<Edit> Update(const QString& shown, int selectionStart, LastKey lastKey);

private:
    struct Insertion {
        int start = 0; // the valid text's positions [start, end) were replaced by text
        int end = 0;
        QString text;
    };

    void Restore(int position);
    // What the edit put in, and over which positions, to turn the valid
    // text into `shown`, the caret standing after it; nothing when `shown`
    // is no such change.
    std::optional<Insertion> insertionOf(const QString& shown, int caret) const;
    Edit typeText(const QString& text, int start);
    // Update without the check of surrogate pairs.
    std::optional<Edit> apply(const QString& shown, int selectionStart, LastKey lastKey);
    // Restores each position that holds half of a surrogate pair without its
    // other half; the first one restored, nothing when none was.
    std::optional<int> restoreHalvesOfPairs();

    std::optional<QChar> CheckGridChar(int position, QChar c) const;

    Characters m_characters = Characters::Edit;
    QString m_strMask;
    QString m_strPrompt;
    QString m_strText;
};

} // namespace tw::ui
