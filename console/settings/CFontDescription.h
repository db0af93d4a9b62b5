#pragma once
// CFontDescription: a font named by text, "face,size,bold,italic" (the
// digital clock's font). Parsing keeps the text as given; missing pieces
// and pieces without a leading decimal number read as empty and 0.

#include <QString>

namespace tw::settings {

class CFontDescription {
public:
    CFontDescription() = default;
    CFontDescription(const QString& faceName, int size, int bold, int italic);

    // Keeps `text` and takes the members from its comma-separated pieces.
    void Parse(const QString& text);
    // Rebuilds the text from the members and returns it.
    const QString& Format();

    const QString& Text() const { return m_text; }
    QString m_faceName;
    int m_size = 0;
    int m_bold = 0;
    int m_italic = 0;

private:
    QString m_text;
};

} // namespace tw::settings
