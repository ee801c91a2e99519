/*
 * Fetches the custom banner's page: it joins app and device details into a query, encrypts and
 * escapes it into the feed's URL, requests that URL and parses the reply. Request drives the whole
 * path as a coroutine, leaving the outcome in _reply and setting _feedDone whether or not a banner
 * came back. Failures are logged and end with an empty _reply, never with an exception thrown
 * here. An accepted reply also stores its action in the save game.
 */
#include "game/presentation/ads/CustomBannerFeed.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Rijndael256.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/SaveGameController.h"

namespace floe {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// _ageRange is a pointer to the owner's function, not a copy, so the function must outlive this
// feed; one assigned later is still picked up by AgeRange.
CustomBannerFeed::CustomBannerFeed(Def def)
    : _feedBaseURL(std::move(def.feedBaseURL)),
      _aesKey(std::move(def.aesKey)),
      _aesIvBase64(std::move(def.aesIvBase64)),
      _androidMireloId(def.androidMireloId),
      _iOSMireloId(def.iOSMireloId),
      _ageRange(def.ageRange),
      _feedTimeoutSeconds(def.feedTimeoutSeconds) {}

std::string CustomBannerFeed::QueryString(int32_t mireloId, const std::string& productName,
                                          const std::string& ipv4, const std::string& deviceModel,
                                          const std::string& deviceId) {
    return std::to_string(mireloId) + "|" + Lower(productName) + "|" + ipv4 + "|" + deviceModel + "|" +
           deviceId;
}

std::string CustomBannerFeed::GetQueryStringParameter() const {
    return QueryString(MireloId(), engine::Application::productName(), engine::DeviceInfo::hostIPv4Address(),
                       engine::DeviceInfo::deviceModel(), engine::DeviceInfo::deviceUniqueIdentifier());
}

std::string CustomBannerFeed::EncryptAes(const std::string& queryString, const std::string& key,
                                         const std::string& ivBase64, std::string* error) {
    // The key's characters are used directly as its 32 bytes, whereas the IV arrives as base64
    // text and must decode to 32 bytes. The block is 256 bits wide, unlike standard AES with its
    // 128-bit block, so an ordinary AES routine cannot replace this one.
    auto cipher =
        engine::Rijndael256::FromBytes(std::span(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
    if (!cipher) {
        if (error) *error = "the feed key must be 32 bytes, not " + std::to_string(key.size());
        return {};
    }
    std::string reason;
    auto iv = engine::Base64::Decode(ivBase64, &reason);
    // Failed decoding and a wrong length both end here, and the message tells them apart. The size
    // is read only when decoding gave a value.
    if (!iv || iv->size() != engine::Rijndael256::kBlockSize) {
        if (error)
            *error = iv ? "the feed IV must be 32 bytes, not " + std::to_string(iv->size())
                        : "the feed IV is not base64: " + reason;
        return {};
    }
    engine::Rijndael256::Block block{};
    std::copy(iv->begin(), iv->end(), block.begin());
    return engine::Base64::Encode(cipher->EncryptCbc(
        std::span(reinterpret_cast<const uint8_t*>(queryString.data()), queryString.size()), block));
}

std::string CustomBannerFeed::EncryptAes(const std::string& queryString) const {
    // The static overload writes the error only when it fails, so an empty string here means
    // success.
    std::string error;
    std::string result = EncryptAes(queryString, _aesKey, _aesIvBase64, &error);
    if (!error.empty())
        Debug::LogError("AdController Error - Cannot encrypt the banner feed's query: " + error);
    return result;
}

// Escapes just the three base64 characters that have a meaning in URLs, with lowercase hex digits:
// "a+b/c=" becomes "a%2bb%2fc%3d". It is not a general URL escaper. The 16 spare characters cover
// eight escapes, as each adds two; more simply makes the string grow.
std::string CustomBannerFeed::EscapeDataObject(const std::string& base64) {
    std::string out;
    out.reserve(base64.size() + 16);
    for (char c : base64) {
        if (c == '+')
            out += "%2b";
        else if (c == '/')
            out += "%2f";
        else if (c == '=')
            out += "%3d";
        else
            out += c;
    }
    return out;
}

std::string CustomBannerFeed::GetFeedURL() {
    std::string encrypted = EncryptAes(GetQueryStringParameter());
    if (encrypted.empty()) return {};  // the key or IV was unusable (logged)
    std::string escaped = EscapeDataObject(encrypted);
    static const std::string kPlaceholder = "{dataobject}";
    // The search resumes after the inserted text, so several placeholders are each filled once and
    // the inserted text is not scanned again.
    for (size_t at = _feedBaseURL.find(kPlaceholder); at != std::string::npos;
         at = _feedBaseURL.find(kPlaceholder, at + escaped.size()))
        _feedBaseURL.replace(at, kPlaceholder.size(), escaped);
    return _feedBaseURL;
}

// The linked function wins over the saved age range; with neither a link nor a save the answer is
// None.
AgeRangeType CustomBannerFeed::AgeRange() const {
    if (_ageRange && *_ageRange) return (*_ageRange)();
    const SaveGameController* save = SaveGameController::Instance();
    return save ? save->SaveGameData().AgeRangeType : AgeRangeType::None;
}

bool CustomBannerFeed::UnderAgeOrPrivate() const {
    AgeRangeType age = AgeRange();
    const SaveGameController* save = SaveGameController::Instance();
    bool keepsPersonalData = save && save->SaveGameData().CCPAComplianceEnabled;
    return age == AgeRangeType::YoungerThanThirteen || age == AgeRangeType::ThirteenToSeventeen ||
           keepsPersonalData;
}

// Only the iPhone player uses the iOS id; every other platform, desktop included, gets the Android
// one.
int32_t CustomBannerFeed::MireloId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iOSMireloId
                                                                                    : _androidMireloId;
}

engine::Routine CustomBannerFeed::Request() {
    // Dropping the old reply first keeps an earlier page from being taken for this request's
    // result if this one fails.
    _reply.reset();
    // The query contains the host's IPv4 address, so the URL must not be built before this wait
    // ends.
    co_await engine::DeviceInfo::WaitForHostAddress();
    _feedURL = GetFeedURL();
    engine::HttpClient* client = engine::HttpClient::Current();
    if (_feedURL.empty() || !client) {
        if (!client) Debug::LogError("AdController Error - No HTTP client to fetch the banner feed.");
        _feedDone = true;
        co_return;
    }
    engine::HttpRequestOptions options;
    options.timeoutSeconds = _feedTimeoutSeconds;
    _feedRequest = client->Request(_feedURL, options);
    co_await _feedRequest.Wait();
    // No co_await follows, so the rest runs in the same resume and _reply is settled by the time
    // the coroutine ends.
    _feedDone = true;

    bool connected = _feedRequest.succeeded();
    long status = _feedRequest.statusCode();
    // Only status 200 counts, so even another success code such as 204 yields no banner. When the
    // age or privacy check alone stops it, nothing is logged.
    if (UnderAgeOrPrivate() || !connected || status != 200) {
        // A feed that is down costs only the custom banner; say why for whoever reads the log.
        if (!connected)
            Debug::Log("The banner feed could not be reached: " + _feedRequest.errorText());
        else if (status != 200)
            Debug::Log("The banner feed answered with status " + std::to_string(status) + ".");
        _feedRequest = engine::HttpRequest();
        co_return;
    }
    // The body is copied out before the request is replaced by an empty one, which lets go of the
    // finished request.
    std::string reply = _feedRequest.body();
    _feedRequest = engine::HttpRequest();
    _reply = ParseReply(reply);
}

std::optional<CustomAdData> CustomBannerFeed::ParseReply(const std::string& replyText) {
    std::string error;
    std::optional<CustomAdData> data = CustomAdData::Parse(replyText, &error);
    if (!data) {
        Debug::Log("The banner feed's reply was not understood: " + error + ".");
        return std::nullopt;
    }
    // An action longer than any the feed sends would be rewritten at every save (every fish picked up).
    if (data->Action.size() > SaveGameData::kMaxAdActionLength) {
        Debug::Log("The banner feed's action of " + std::to_string(data->Action.size()) +
                   " characters is not one; no banner.");
        return std::nullopt;
    }
    // Runs only after the length check, so a rejected reply leaves the saved action untouched. A
    // reply without an action carries an empty one, which overwrites the saved value. Without a
    // save controller the page is still returned.
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().AdAction = data->Action;
        save->SaveGame();
    }
    return data;
}

// Acts on the request alone; _feedDone and _reply are left as they are.
void CustomBannerFeed::Cancel() {
    _feedRequest.Cancel();
}

}  // namespace floe
