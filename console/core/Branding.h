#pragma once
// The two branding names the core services need: the product name shown
// instead of the version record's (empty when the branding gives none) and
// the reseller name that names the console's temporary folder. The settings
// code's branding configuration is the registered root's (ServiceRoot.h);
// without one the defaults stand: no product name and the maker's name "QUENRA".

#include <QString>

namespace tw {

class BrandingNames {
public:
    virtual ~BrandingNames() = default;
    virtual QString GetProduct() const = 0;
    virtual QString GetReseller() const = 0;
};

// The registered root's branding, or the defaults.
const BrandingNames& GetBrandingNames();

} // namespace tw
