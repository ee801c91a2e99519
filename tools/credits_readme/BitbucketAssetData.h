#pragma once
// One credit row of the project README: an asset's name, where it comes from and under which licence.

#include <cstdint>
#include <string>

namespace floe {

struct BitbucketAssetData {
    enum class LicenseType : int32_t {
        EngineAssetStoreTermsOfServiceAndEULA = 0,
        Fonts1001FreeForCommercialUseLicense = 1,
        AdobeStockEnterpriseLicenseAgreement = 2,
        ApacheLicenseV2 = 3,
        CreativeCommonsAttributionV3UnportedLicense = 4,
        CreativeCommonsAttributionV4InternationalPublicLicense = 5,
        CreativeCommonsCC0V1UniversalLicense = 6,
        CreativeCommonsLicenseAttributionNoDerivsV3 = 7,
        DL_SoundsEULA = 8,
        FontAwesomeFreeCommercialLicense = 9,
        GameDeveloperStudioStandardLicense = 10,
        K_TypeCommercialLicense = 11,
        SF_ProFontLicense = 12,
        ShutterStockLicenseAgreement = 13,
        SIL_OpenFontLicense = 14,
        GameDevMarketProLicense = 15,
        Other = 16,
    };

    std::string Name;
    std::string URL;  // the asset's source page
    LicenseType License = LicenseType::EngineAssetStoreTermsOfServiceAndEULA;
    std::string LicenseName;  // the licence column for Other
};

}  // namespace floe
