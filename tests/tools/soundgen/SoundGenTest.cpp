// The sound generator's own rules: note names, pattern bars, definition mistakes named by key, and
// renders that start and end cleanly and loop without a seam.

#include <nlohmann/json.hpp>

#include "tests/support/AudioTestSupport.h"
#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/EffectRenderer.h"
#include "tools/soundgen/MusicRenderer.h"
#include "tools/soundgen/Notes.h"

namespace floe::test {
namespace {

using nlohmann::json;

TEST(SoundGenNotes, NamesGiveEqualTemperedFrequencies) {
    // Each semitone is a factor of the twelfth root of 2, counted from A4. C4 lies nine semitones
    // below it, 440 * 2^(-9/12) = 261.6256. Cb4 keeps the octave number of its letter, so it is
    // the note just below C4, not one near the top of octave 4.
    const std::pair<const char*, double> good[] = {
        {"A4", 440.0},     {"C4", 261.6256}, {"A#4", 466.1638}, {"Bb4", 466.1638},
        {"Cb4", 246.9417}, {"E6", 1318.510}, {"C0", 16.3516},   {"B9", 15804.27},
    };
    for (const auto& [name, hz] : good) {
        double got = 0;
        ASSERT_TRUE(soundgen::NoteFrequency(name, got)) << name;
        // The tolerance is relative, about 0.004 Hz at A4, so low and high notes are held to the
        // same accuracy.
        EXPECT_NEAR(got, hz, hz * 1e-5) << name;
    }
    // Refused are unknown letters, a missing letter or octave, octaves outside 0 to 9, and text
    // left over after the note.
    for (const char* bad : {"H4", "A", "4", "A#", "A10", "a#4x", "A-1", ""}) {
        double got = 0;
        EXPECT_FALSE(soundgen::NoteFrequency(bad, got)) << bad;
    }
}

TEST(SoundGenNotes, PatternsReadStepsChordsRestsAndCheckBars) {
    // The chord takes beats 0 to 2, the rest takes 2 to 3 without making an event, x falls on beat
    // 3, and A4 starts the second bar on beat 4. That gives three events over 8 beats.
    soundgen::Pattern p = soundgen::ParsePattern("C4+E4+G4:2@0.5 r:1 x:1 | A4:4", 4, "t");
    EXPECT_DOUBLE_EQ(p.beats, 8);
    ASSERT_EQ(p.events.size(), 3u);
    EXPECT_EQ(p.events[0].frequencies.size(), 3u);
    EXPECT_DOUBLE_EQ(p.events[0].velocity, 0.5);
    EXPECT_DOUBLE_EQ(p.events[1].beat, 3);
    EXPECT_EQ(p.events[1].frequencies, std::vector<double>{0});  // x: the instrument's own pitch
    EXPECT_DOUBLE_EQ(p.events[2].beat, 4);

    // Bars are checked one by one where there are bar lines. A pattern without any, such as C4:3,
    // is judged by its total instead, which must fill whole bars of 4 beats.
    const std::pair<const char*, const char*> bad[] = {
        {"C4:1 D4:1 E4:1 | F4:4", "bar 1 holds 3 beats"},
        {"C4:4 | D4:3", "bar 2 holds 3 beats"},
        {"C4:3", "not a whole number"},
        {"Q4:4", "\"Q4\" is not a note name"},
        {"C4:0 D4:4", "beats must be above 0"},
        {"C4 D4:4", "needs NOTES:BEATS"},
        {"C4:4@2", "velocity"},
    };
    for (const auto& [text, message] : bad) {
        try {
            // The last argument is the place the pattern came from, and the error must repeat it
            // so the user can find the mistake in the file.
            soundgen::ParsePattern(text, 4, "song.json: patterns.p");
            ADD_FAILURE() << text << " was accepted";
        } catch (const soundgen::DefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find("song.json: patterns.p"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(SoundGenDefinitions, MistakesAreReportedWithTheirKey) {
    // In nlohmann's brace syntax a list of name and value pairs becomes an object and other lists
    // become arrays, so the extra pair of braces makes layers an array holding one object.
    const json effect = {{"kind", "effect"}, {"layers", {{{"wave", "sine"}, {"length", 0.1}}}}};
    struct Case {
        const char* what;
        json definition;
        const char* message;
    };
    const Case cases[] = {
        {"typo",
         {{"kind", "effect"}, {"layers", {{{"wave", "sine"}, {"atack", 0.1}}}}},
         "fx.json.layers[0]: unknown key \"atack\""},
        {"wave", {{"kind", "effect"}, {"layers", {{{"wave", "kazoo"}}}}}, "fx.json.layers[0].wave"},
        {"range",
         {{"kind", "effect"}, {"layers", {{{"filter", {{"cutoff", -5}}}}}}},
         "layers[0].filter.cutoff"},
        {"note", {{"kind", "effect"}, {"layers", {{{"pitch", "Z9"}}}}}, "layers[0].pitch"},
        {"no layers", {{"kind", "effect"}}, "fx.json.layers"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor does the checking, so a mistake is found before anything is
            // rendered.
            soundgen::EffectRenderer r(c.definition, "fx.json");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const soundgen::DefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // A correct definition has to pass, or the cases above could be refused for some other reason
    // than the one they test.
    EXPECT_NO_THROW(soundgen::EffectRenderer(effect, "fx.json"));

    // The sequence asks for pattern b while patterns holds just a, and this must be refused when
    // the definition is read.
    const json music = {{"kind", "music"},
                        {"instruments", {{"lead", {{"wave", "sine"}}}}},
                        {"patterns", {{"a", "C4:4"}}},
                        {"tracks", {{{"instrument", "lead"}, {"sequence", {"a", "b"}}}}}};
    EXPECT_THROW(soundgen::MusicRenderer(music, "song.json"), soundgen::DefinitionError);
}

TEST(SoundGenRender, EffectsRampInAndOutEvenWhenAskedForNoRamps) {
    // Noise at full level from the first sample and a tone cut off mid-cycle would both click.
    const json def = {
        {"kind", "effect"},
        {"peak", -1},
        {"layers",
         {{{"wave", "noise"}, {"length", 0.03}, {"attack", 0}, {"release", 0}},
          {{"wave", "sine"}, {"pitch", 310}, {"length", 0.05}, {"attack", 0}, {"release", 0}}}}};
    soundgen::StereoBuffer s = soundgen::EffectRenderer(def, "fx.json").Render();
    // The longer layer lasts 0.05 seconds, 2205 samples at 44100 Hz, so the render can't have been
    // cut short.
    ASSERT_GT(s.size(), 2000u);
    const float peak = s.Peak();
    // The peak of -1 in the definition is in decibels, an amplitude of about 0.89. Each edge must
    // then stay below about 0.22, a quarter of it.
    EXPECT_NEAR(20 * std::log10(peak), -1.0, 0.01);
    float head = 0, tail = 0;
    for (size_t i = 0; i < 22; ++i) {  // half a millisecond at each end
        head = std::max(head, std::abs(s.left[i]));
        tail = std::max(tail, std::abs(s.left[s.size() - 1 - i]));
    }
    EXPECT_LT(head, 0.25f * peak);
    EXPECT_LT(tail, 0.25f * peak);
}

TEST(SoundGenRender, MusicRingingPastTheEndFoldsOntoTheStart) {
    // One bar at 120 BPM (2 s); the last note rings on for a second after the loop point.
    const json def = {{"kind", "music"},
                      {"tempo", 120},
                      {"beatsPerBar", 4},
                      {"instruments", {{"bell", {{"wave", "sine"}, {"release", 1.0}, {"legato", 1.0}}}}},
                      {"patterns", {{"a", "r:3 A4:1"}}},
                      {"tracks", {{{"instrument", "bell"}, {"sequence", {"a"}}}}}};
    soundgen::MusicRenderer music(def, "song.json");
    EXPECT_DOUBLE_EQ(music.length(), 2.0);
    soundgen::StereoBuffer s = music.Render();
    // The buffer is exactly one loop long, without the tail appended to it.
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * s.sampleRate));
    float early = 0;
    // The bar opens with a rest, so sound in this first tenth of a second can only come from the
    // folded tail.
    for (size_t i = 0; i < static_cast<size_t>(s.sampleRate / 10); ++i)
        early = std::max(early, std::abs(s.left[i]));
    EXPECT_GT(early, 0.1f) << "the tail of the last note is heard at the start";
    // The note is still sounding when the loop joins, so a tail that is cut or shifted would show
    // up as a jump here.
    EXPECT_LT(std::abs(s.left.back() - s.left.front()), 0.05f);
}

}  // namespace
}  // namespace floe::test
