#pragma once
// The two branding names the core services need: the product name shown
// instead of the version record's (empty when the branding gives none) and
// the reseller name that names the console's temporary folder. The settings
// code registers its branding configuration at start-up; until then the
// defaults stand: no product name and the maker's name "QUENRA".

#include <QString>

namespace tw {

class BrandingNames {
public:
    virtual ~BrandingNames() = default;
    virtual QString GetProduct() const = 0;
    virtual QString GetReseller() const = 0;
};

// Registers the branding (null restores the defaults). The object must live
// until it is replaced; register once, before other threads ask.
void SetBrandingNames(const BrandingNames* branding);
const BrandingNames& GetBrandingNames();

} // namespace tw
