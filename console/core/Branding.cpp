/*
 * Looks the branding up in the service root on each call and falls back to one shared constant
 * object when the pointer there is null.
 */
#include "console/core/Branding.h"

#include "console/core/ServiceRoot.h"

namespace tw {
namespace {

class DefaultBranding final : public BrandingNames {
public:
    QString GetProduct() const override { return QString(); }
    QString GetReseller() const override { return QStringLiteral("QUENRA"); }
};

const DefaultBranding kDefaultBranding;

} // namespace

const BrandingNames& GetBrandingNames()
{
    const BrandingNames* branding = serviceRoot().branding;
    return branding ? *branding : kDefaultBranding;
}

} // namespace tw
