// max_len: 8192
// GameData.dat text straight into the record parser. Whatever the text, parsing returns (no throw, no
// crash), every value the rest of the game indexes or divides by is in range, and a record that was read
// is written and read back to the very same record with nothing left to mend.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/play/game_flow/SaveGameData.h"

using floe::fuzz::FuzzSupport;

namespace {

void CheckValuesTheGameRelies(const floe::SaveGameData& d, std::string_view input) {
    FuzzSupport::Check(d.CurrentEquippedShopItem >= 0 && d.CurrentEquippedShopItem < floe::kShopItemCount,
                       "equipped item outside the shop", input);
    const int age = static_cast<int>(d.AgeRangeType);
    FuzzSupport::Check(age >= 0 && age <= 3, "age range outside the enumeration", input);
    for (float volume : {d.BackgroundMusicVolume, d.SoundEffectsVolume})
        FuzzSupport::Check(std::isfinite(volume) && volume >= 0 && volume <= 1, "volume outside 0..1", input);
    FuzzSupport::Check(std::isfinite(d.AlphaModifier), "alpha modifier not a finite number", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> mends;
    std::optional<floe::SaveGameData> record = floe::SaveGameData::FromJson(text, &mends);
    if (!record) return 0;
    CheckValuesTheGameRelies(*record, text);

    const std::string written = record->ToJson();
    std::vector<std::string> mendsOfWritten;
    std::optional<floe::SaveGameData> reread = floe::SaveGameData::FromJson(written, &mendsOfWritten);
    FuzzSupport::Check(reread.has_value(), "a written record does not parse", text);
    FuzzSupport::Check(mendsOfWritten.empty(),
                       "a written record needs mending when read: " +
                           (mendsOfWritten.empty() ? std::string() : mendsOfWritten.front()),
                       text);
    FuzzSupport::Check(reread->ToJson() == written, "a written record reads back different", text);
    return 0;
}
