/*
 * Checks the static queries of DeviceInfo at three levels. Plain facts are read from the running
 * machine and tested only for shape. The helpers behind them (IdentifierFor, ModelFromProductName,
 * LastIPv4Of) get made-up input, so their exact results can be compared without depending on the
 * host. The host address is awaited in a component's routine while the test ticks frames, and the
 * screen and graphics facts are read before and after SDL's video subsystem comes up.
 */
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/support/TestSupport.h"

using engine::DeviceInfo;

namespace floe::test {
namespace {

// The length test is needed beside the character test: an empty string holds no wrong character
// and would pass the second half alone.
bool IsLowerHex64(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceInfo, ReportsTheFactsTheOverlayShows) {
    EXPECT_FALSE(DeviceInfo::deviceModel().empty());
    EXPECT_EQ(DeviceInfo::deviceModel().find('|'), std::string::npos);
    EXPECT_FALSE(DeviceInfo::operatingSystem().empty());
    EXPECT_FALSE(DeviceInfo::processorType().empty());
    EXPECT_GT(DeviceInfo::processorCount(), 0);
    EXPECT_GT(DeviceInfo::systemMemorySizeMB(), 0);
}

TEST(DeviceInfo, IdentifierIsStableAndHidesTheMachineId) {
    // The second call below must give the same text as this one, so an id made anew on each call
    // would fail.
    const std::string& id = DeviceInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsLowerHex64(id)) << id;
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), id);
    std::string machineId = ReadFile("/etc/machine-id");
    // The file ends in a newline, which can't occur in a hex id. Left in place, it would make the
    // search for the machine id below pass whatever the id contained.
    while (!machineId.empty() && machineId.back() == '\n')
        machineId.pop_back();
    // Searching for an empty string succeeds at position 0, so without this guard a host with no
    // machine id would fail the find check.
    if (!machineId.empty()) {
        EXPECT_NE(id, machineId);
        EXPECT_EQ(id.find(machineId), std::string::npos);
    }
}

TEST(DeviceInfo, IdentifierDependsOnMachineAndGame) {
    TempDir dir;
    const std::string a = "3d1219c7c4c5404aaa1f6d2a48adfda4", b = "0123456789abcdef0123456789abcdef";
    std::string idA = DeviceInfo::IdentifierFor(a, "Floe Fight", dir.str());
    EXPECT_TRUE(IsLowerHex64(idA));
    // The same machine id with and without its line end must give one identifier, since the text
    // may come straight from a file.
    EXPECT_EQ(DeviceInfo::IdentifierFor(a + "\n", "Floe Fight", dir.str()), idA);
    EXPECT_NE(DeviceInfo::IdentifierFor(b, "Floe Fight", dir.str()), idA);
    EXPECT_NE(DeviceInfo::IdentifierFor(a, "Other Game", dir.str()), idA);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "DeviceId.dat"));  // a machine id needs no file
}

TEST(DeviceInfo, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
    // Two folders act as two installations: the same input must give the same id within one folder
    // and different ids across both.
    TempDir first, second;
    // All three texts count as no machine id. The folders are shared by the passes, so a later
    // pass can find the file an earlier one left.
    for (const char* missing : {"", "uninitialized\n", "00000000000000000000000000000000"}) {
        SCOPED_TRACE(missing);
        std::string id = DeviceInfo::IdentifierFor(missing, "Floe Fight", first.str());
        EXPECT_TRUE(IsLowerHex64(id));
        EXPECT_EQ(DeviceInfo::IdentifierFor(missing, "Floe Fight", first.str()), id);  // read back
        EXPECT_NE(DeviceInfo::IdentifierFor(missing, "Floe Fight", second.str()), id);
    }
    // A damaged file is replaced, not trusted.
    WriteFile(first.path() / "DeviceId.dat", "not an id");
    // The stored text is compared with the returned id plus a newline, which shows that the
    // replacement was written back and not just handed out.
    std::string fresh = DeviceInfo::IdentifierFor("", "Floe Fight", first.str());
    EXPECT_TRUE(IsLowerHex64(fresh));
    EXPECT_EQ(ReadFile(first.path() / "DeviceId.dat"), fresh + "\n");
}

TEST(DeviceInfo, ModelNamesAreCleanedForTheFeedQuery) {
    struct Case {
        const char* dmi;
        const char* model;
    };
    const Case cases[] = {
        {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
        {"", "Linux PC"},
        {"   \n", "Linux PC"},
        {"To Be Filled By O.E.M.\n", "Linux PC"},
        {"system product name", "Linux PC"},
        {"Model|X\tY", "Model X Y"},  // "|" would shift every later field of the query
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceInfo::ModelFromProductName(c.dmi), c.model) << c.dmi;
}

TEST(DeviceInfo, ResolvesTheLastIPv4AddressOfAHost) {
    EXPECT_EQ(DeviceInfo::LastIPv4Of("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(DeviceInfo::LastIPv4Of("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(DeviceInfo::LastIPv4Of("::1"), "");  // an IPv6-only answer has no IPv4 field
    EXPECT_EQ(DeviceInfo::LastIPv4Of(""), "");
}

// Waits for the host address inside a routine, as the feed's query string does.
class AddressReader : public engine::Component {
  public:
    bool finished() const { return _finished; }
    const std::string& address() const { return _address; }

  protected:
    // The routine starts with the component, so the test has nothing to call; it ticks and watches
    // finished().
    void Start() override { StartRoutine(Read()); }

  private:
    engine::Routine Read() {
        co_await DeviceInfo::WaitForHostAddress(20.0f);
        _address = DeviceInfo::hostIPv4Address();
        // Set last, so whoever sees finished() return true also sees the address already stored.
        _finished = true;
    }
    bool _finished = false;
    std::string _address;
};

class DeviceInfoRoutineTest : public EngineFixture {};

TEST_F(DeviceInfoRoutineTest, HostAddressArrivesWithoutHoldingUpFrames) {
    auto* reader = engine::SceneObject::Create("Reader")->AddComponent<AddressReader>();
    // The wall clock bounds the loop: a lookup that never ends fails at the ASSERT below instead
    // of hanging the suite.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!reader->finished() && std::chrono::steady_clock::now() < giveUp) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(reader->finished());
    EXPECT_TRUE(DeviceInfo::hostAddressKnown());
    char host[256] = {};
    // One byte is held back from the zero-filled buffer, so a host name that gets cut short still
    // ends in a terminator.
    gethostname(host, sizeof host - 1);
    // The expected value comes from a direct lookup of the same name, so the test also holds on a
    // host without an IPv4 address, where both sides are empty.
    EXPECT_EQ(reader->address(), DeviceInfo::LastIPv4Of(host));
}

TEST(DeviceInfo, ScreenAndGraphicsComeFromSdl) {
    EXPECT_FALSE(DeviceInfo::screen().available);  // no video yet: nothing to report, no crash
    EXPECT_TRUE(DeviceInfo::graphics(nullptr).deviceName.empty());

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the dummy driver in tests
    engine::ScreenInfo screen = DeviceInfo::screen();
    EXPECT_TRUE(screen.available);
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    // A software renderer draws into a surface in memory, so graphics facts can be tested without
    // opening a window.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    engine::GraphicsInfo graphics = DeviceInfo::graphics(renderer);
    EXPECT_EQ(graphics.apiName, "software");
    EXPECT_FALSE(graphics.deviceName.empty());
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // Balances the init above, so that video does not stay up for a later test that expects no
    // screen.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace floe::test
