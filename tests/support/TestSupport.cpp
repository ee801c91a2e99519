#include "tests/support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace floe::test {

void EngineFixture::SetUp() {
    engine::Random::Seed(12345);
    _engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    _engine.reset();
}

void EngineFixture::Tick(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        _engine->Tick(dt);
}

void EngineFixture::RunFor(float seconds, float dt) {
    float start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start < seconds - 1e-6f)
        _engine->Tick(dt);
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "floe";
    for (char& c : name)
        if (c == '/') c = '_';
    _path = std::filesystem::temp_directory_path() /
            ("floe-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(_path, ec);
}

float ScriptedRandom::FloatRoll() {
    ++_floatDraws;
    if (_floats.empty()) return 0;
    float v = _floats.front();
    _floats.pop_front();
    return v;
}

int ScriptedRandom::IntRoll(int n) {
    ++_intDraws;
    if (_ints.empty()) return 0;
    int v = _ints.front();
    _ints.pop_front();
    return v < n ? v : n - 1;
}

ScopedScriptedRandom::ScopedScriptedRandom(std::deque<float> floats, std::deque<int> ints) {
    auto source = std::make_unique<ScriptedRandom>(std::move(floats), std::move(ints));
    _source = source.get();
    engine::Random::SetSource(std::move(source));
}

ScopedScriptedRandom::~ScopedScriptedRandom() {
    engine::Random::Seed(12345);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> TemporariesOf(const std::filesystem::path& target) {
    std::vector<std::string> names;
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

}  // namespace floe::test
