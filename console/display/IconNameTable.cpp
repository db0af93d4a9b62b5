/*
 * Finds bitmap numbers by name through a hash, and names by number through a scan in table order.
 * The pairs are referenced, not copied, so their array must outlive the table.
 */
#include "console/display/IconNameTable.h"

#include <QImageReader>

namespace tw::display {

CIconNameTable::CIconNameTable(std::span<const IconNamePair> pairs)
    : m_pairs(pairs)
{
    m_names.reserve(qsizetype(pairs.size()));
    // A repeated name keeps its last bitmap here, though GetNames would list it twice.
    for (const IconNamePair& pair : pairs)
        m_names.insert(QString::fromUtf16(pair.name), pair.bitmap);
}

std::uint32_t CIconNameTable::GetBitmapId(QStringView name) const
{
    // Only the query is lowered, so a pair written with capitals would never be found.
    return m_names.value(name.toString().toLower(), 0);
}

QString CIconNameTable::GetName(std::uint32_t bitmap) const
{
    for (const IconNamePair& pair : m_pairs)
        if (pair.bitmap == bitmap)
            return QString::fromUtf16(pair.name);
    return {};
}

void CIconNameTable::GetNames(QStringList& names) const
{
    names.clear();
    names.reserve(qsizetype(m_pairs.size()));
    for (const IconNamePair& pair : m_pairs)
        names.append(QString::fromUtf16(pair.name));
}

QSize CIconNameTable::GetBitmapSize(std::uint32_t bitmap) const
{
    {
        // The lock is not held while the image is read; two threads may read the same bitmap, and
        // the later insert replaces the earlier.
        const std::lock_guard lock(m_sizeLock);
        const auto cached = m_sizes.constFind(bitmap);
        if (cached != m_sizes.cend())
            return *cached;
    }
    QImageReader reader(QStringLiteral(":/tarnwell/bitmap%1.bmp").arg(bitmap));
    const QSize size = reader.size();
    if (!size.isValid())
        return { -1, -1 };
    const std::lock_guard lock(m_sizeLock);
    m_sizes.insert(bitmap, size);
    return size;
}

} // namespace tw::display
