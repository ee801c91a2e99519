#pragma once
// What the custom banner feed is asked and who may ask it. The query names this game, the device and its
// address, is encrypted with Rijndael-256 (CBC, the feed's key and IV) and escaped into the feed's URL
// template. Players under 18, and players who keep their personal data, never get the feed's banner.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/platform/HttpRequest.h"
#include "game/kit/types/GameEnums.h"
#include "game/presentation/ads/CustomAdData.h"

namespace floe {

class CustomBannerFeed {
  public:
    struct Def {
        std::string feedBaseURL;  // holds "{dataobject}" where the escaped query goes
        std::string aesKey;
        std::string aesIvBase64;
        int32_t androidMireloId = 0;
        int32_t iOSMireloId = 0;
        // The ads' link to the privacy gate's age range, read at each use (the builders set it after
        // the ads exist); null or empty, the saved age range.
        const std::function<AgeRangeType()>* ageRange = nullptr;
        float feedTimeoutSeconds = 30;
    };

    explicit CustomBannerFeed(Def def);

    std::string GetQueryStringParameter() const;
    // The query encrypted with the feed's key and IV, or "" (logged) when they are unusable.
    std::string EncryptAes(const std::string& queryString) const;
    // The feed's URL with this device's query in it; "" when the query cannot be encrypted.
    std::string GetFeedURL();
    // Asks the feed once the host's address is known (started by the ads). A reply the player may have,
    // understood and with a sane action, is kept for TakeReply; its action is saved.
    engine::Routine Request();
    std::optional<CustomAdData> TakeReply() { return std::exchange(_reply, std::nullopt); }
    void Cancel();
    bool Done() const { return _feedDone; }
    const std::string& FeedURL() const { return _feedURL; }
    AgeRangeType AgeRange() const;
    bool UnderAgeOrPrivate() const;
    int32_t MireloId() const;
    void SetAndroidMireloId(int32_t id) { _androidMireloId = id; }
    int32_t AndroidMireloId() const { return _androidMireloId; }
    int32_t IOSMireloId() const { return _iOSMireloId; }

    static std::string QueryString(int32_t mireloId, const std::string& productName, const std::string& ipv4,
                                   const std::string& deviceModel, const std::string& deviceId);
    // Cipher text in base64, or "" with the reason in `error` when the key or IV is unusable.
    static std::string EncryptAes(const std::string& queryString, const std::string& key,
                                  const std::string& ivBase64, std::string* error);
    // "+", "/" and "=" as lower-case percent escapes.
    static std::string EscapeDataObject(const std::string& base64);

  private:
    std::optional<CustomAdData> ParseReply(const std::string& replyText);

    std::string _feedBaseURL;
    std::string _aesKey;
    std::string _aesIvBase64;
    int32_t _androidMireloId;
    int32_t _iOSMireloId;
    const std::function<AgeRangeType()>* _ageRange;
    float _feedTimeoutSeconds;
    std::string _feedURL;
    engine::HttpRequest _feedRequest;
    bool _feedDone = false;
    std::optional<CustomAdData> _reply;
};

}  // namespace floe
