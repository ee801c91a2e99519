#pragma once
// The plain records and enumerations that pass between the game and an ads SDK: what a phone's vendor
// SDK offers for banners, interstitials and rewarded videos, reduced to what the game uses.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The most mature ad content the network may serve.
enum class AdsMaxAdContentRating { Unspecified, G, PG, T, MA };
// A yes/no tag that can also be left for the network to decide.
enum class AdsTag { Unspecified, False, True };

// Applies to every request made after it is set.
struct AdsRequestConfiguration {
    AdsMaxAdContentRating maxAdContentRating = AdsMaxAdContentRating::Unspecified;
    AdsTag tagForChildDirectedTreatment = AdsTag::Unspecified;
    AdsTag tagForUnderAgeOfConsent = AdsTag::Unspecified;
    bool operator==(const AdsRequestConfiguration&) const = default;
};

// One ad request; the game sends it empty (targeting comes only from the request configuration).
struct AdsRequest {};

// Standard banner sizes are in density-independent pixels (dp).
struct AdsSize {
    int width = 320;
    int height = 50;
    static constexpr AdsSize Banner() { return {320, 50}; }
    bool operator==(const AdsSize&) const = default;
};

// Where a banner view sits on the screen; the numbers are the ones designers store.
enum class AdsPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

// Why a load or a show failed.
struct AdsError {
    int code = 0;
    std::string domain;
    std::string message;
};

// The revenue of one paid event.
struct AdsValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0;
    std::string currencyCode;
    Precision precision = Precision::Unknown;
};

// What a rewarded video grants once it has been watched to the end.
struct AdsReward {
    std::string type;
    double amount = 0;
};

// Start-up state of each ad network adapter; handed to the initialisation callback on success.
struct AdsAdapterStatus {
    enum class State { NotReady, Ready };
    std::string name;
    State state = State::NotReady;
    std::string description;
};
struct AdsInitializationStatus {
    std::vector<AdsAdapterStatus> adapters;
};

}  // namespace engine
