// libFuzzer target of the BMP reader: reads arbitrary bytes as a BMP file
// through both readers. A file that is taken must be read whole, written
// again and read back to the same header block, rows and colours; the
// uncompressed reader must give rows of the size the header promises.
#include "console/ui/core/DibImage.h"
#include "console/ui/core/PackedDib.h"
#include "testing/FuzzCheck.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    tw::ui::PackedDib dib;
    const qint64 read = dib.Read(in);
    FuzzCheck(read == 0 || read == file.size());
    FuzzCheck(dib.IsValid() == (read != 0));
    if (dib.IsValid()) {
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        FuzzCheck(dib.Save(out) == written.size());
        out.close();
        out.open(QIODevice::ReadOnly);
        tw::ui::PackedDib again;
        FuzzCheck(again.Read(out) == written.size());
        FuzzCheck(again.HeaderBlock() == dib.HeaderBlock());
        FuzzCheck(again.Bits() == dib.Bits().first(dib.Info().imageSize));
        // Entries missing from the file are written as zeros.
        FuzzCheck(again.Palette().first(dib.Palette().size()) == dib.Palette());
    }

    const auto image = tw::ui::DibImage::Parse(file);
    if (image.isOk()) {
        FuzzCheck(image->rows.size() == static_cast<qsizetype>(image->stride) * image->height);
        FuzzCheck(image->colours.size() <= 256);
        FuzzCheck(image->scanLine(image->height - 1) + image->stride
            <= reinterpret_cast<const uchar*>(image->rows.constData()) + image->rows.size());
    }
    return 0;
}
