#pragma once
// CDspDocument: the document of one display window. It owns the display's
// format, which the grid view reads and the frame outlives: the frame
// deletes its views before its document.

#include "console/display/DspBaseFormat.h"

#include <memory>

namespace tw::display {

class CDspDocument final {
public:
    explicit CDspDocument(std::unique_ptr<CDspBaseFormat> format)
        : m_format(std::move(format))
    {
    }

    CDspBaseFormat& Format() const { return *m_format; }

private:
    std::unique_ptr<CDspBaseFormat> m_format;
};

} // namespace tw::display
