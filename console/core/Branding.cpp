#include "console/core/Branding.h"

#include <atomic>

namespace tw {
namespace {

class DefaultBranding final : public BrandingNames {
public:
    QString GetProduct() const override { return QString(); }
    QString GetReseller() const override { return QStringLiteral("QUENRA"); }
};

const DefaultBranding kDefaultBranding;
std::atomic<const BrandingNames*> g_branding { nullptr };

} // namespace

void SetBrandingNames(const BrandingNames* branding)
{
    g_branding = branding;
}

const BrandingNames& GetBrandingNames()
{
    const BrandingNames* branding = g_branding;
    return branding ? *branding : kDefaultBranding;
}

} // namespace tw
