// A headless run mixes into the null output only when the player named no OpenAL output of their own.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioOutputChoice.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

TEST(AudioOutputChoice, ReadsTheDriversLineOfTheGeneralSectionOnly) {
    struct Case {
        const char* text;
        bool names;
    };
    // An empty value or a bare pair of quotes names no driver, and a drivers key under [wave] does
    // not count. The last case enters [general] after another section, so reading must not stop at
    // the first foreign header.
    const Case cases[] = {
        {"", false},
        {"# drivers = wave\n", false},
        {"drivers = wave\n", true},  // before any section: the general one
        {"[general]\ndrivers = wave\n", true},
        {"[general]\n  drivers=pulse,alsa  # the desktop's\n", true},
        {"[general]\ndrivers =\n", false},
        {"[general]\ndrivers = \"\"\n", false},
        {"[wave]\ndrivers = wave\n", false},
        {"[general]\nperiod_size = 64\n[wave]\nfile = /tmp/out.wav\n", false},
        {"[wave]\nfile = x\n[general]\ndrivers = wave\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::AudioOutputChoice::NamesDrivers(c.text), c.names) << c.text;
}

// The environment and the files OpenAL Soft reads, each able to carry the player's choice.
TEST(AudioOutputChoice, AnyPlaceThePlayerCanNameAnOutputCounts) {
    TempDir dir;
    // Home and the system file both lie in the temporary directory, so the settings of the machine
    // running the test have no say in the result.
    const std::string home = dir.str() + "/home";
    const std::string system = dir.str() + "/etc-alsoft.conf";
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::map<std::string, std::string> files;  // path under dir -> text
        bool chosen;
    };
    const std::string wave = "[general]\ndrivers = wave\n";
    // A configuration file alone is no choice; it has to name drivers. ALSOFT_CONF counts by being
    // set: the mine.conf it points to is not written by this case. An empty ALSOFT_DRIVERS counts
    // as unset.
    const Case cases[] = {
        {"nothing", {{"HOME", home}}, {}, false},
        {"files without drivers", {{"HOME", home}}, {{"home/.alsoftrc", "[general]\nhrtf = false\n"}}, false},
        {"ALSOFT_DRIVERS", {{"HOME", home}, {"ALSOFT_DRIVERS", "pulse"}}, {}, true},
        {"ALSOFT_CONF", {{"HOME", home}, {"ALSOFT_CONF", dir.str() + "/mine.conf"}}, {}, true},
        {"empty ALSOFT_DRIVERS", {{"HOME", home}, {"ALSOFT_DRIVERS", ""}}, {}, false},
        {"~/.alsoftrc", {{"HOME", home}}, {{"home/.alsoftrc", wave}}, true},
        {"~/.config/alsoft.conf", {{"HOME", home}}, {{"home/.config/alsoft.conf", wave}}, true},
        {"XDG_CONFIG_HOME",
         {{"HOME", home}, {"XDG_CONFIG_HOME", dir.str() + "/xdg"}},
         {{"xdg/alsoft.conf", wave}},
         true},
        {"system file", {{"HOME", home}}, {{"etc-alsoft.conf", wave}}, true},
    };
    for (const Case& c : cases) {
        // All cases share one directory. A file left by an earlier case would make a later one
        // come out as chosen for the wrong reason. Removing a path that does not exist is no
        // error, so the first round needs no check.
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(dir.path() / "xdg");
        std::filesystem::remove(system);
        for (const auto& [path, text] : c.files) {
            std::filesystem::create_directories((dir.path() / path).parent_path());
            WriteFile(dir.path() / path, text);
        }
        // Answers as getenv does: null for a variable that is not set, an empty string for one set
        // to nothing. The pointer belongs to the case's map and stays valid through the call
        // below.
        auto getEnv = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(engine::AudioOutputChoice::PlayerChoseOutput(getEnv, {system}), c.chosen) << c.name;
    }
}

TEST(AudioOutputChoice, ConfigFilesAreTheOnesOpenAlSoftReads) {
    std::map<std::string, std::string> env{{"HOME", "/home/p"}};
    // Holds the map by reference, so the XDG variables added further down are seen by the later
    // calls.
    auto getEnv = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    using Files = std::vector<std::string>;
    EXPECT_EQ(engine::AudioOutputChoice::UserConfigFiles(getEnv),
              (Files{"/home/p/.alsoftrc", "/home/p/.config/alsoft.conf"}));
    // With XDG_CONFIG_DIRS unset, /etc/xdg takes its place.
    EXPECT_EQ(engine::AudioOutputChoice::SystemConfigFiles(getEnv),
              (Files{"/etc/openal/alsoft.conf", "/etc/xdg/alsoft.conf"}));
    // XDG_CONFIG_HOME replaces only ~/.config, while .alsoftrc still follows HOME. XDG_CONFIG_DIRS
    // is split at the colons and keeps its order, so "/a:/b" gives two files after the one in
    // /etc/openal, which stays first.
    env["XDG_CONFIG_HOME"] = "/cfg";
    env["XDG_CONFIG_DIRS"] = "/a:/b";
    EXPECT_EQ(engine::AudioOutputChoice::UserConfigFiles(getEnv),
              (Files{"/home/p/.alsoftrc", "/cfg/alsoft.conf"}));
    EXPECT_EQ(engine::AudioOutputChoice::SystemConfigFiles(getEnv),
              (Files{"/etc/openal/alsoft.conf", "/a/alsoft.conf", "/b/alsoft.conf"}));
}

}  // namespace
}  // namespace floe::test
