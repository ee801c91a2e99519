#include "engine/platform/SessionReport.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {
struct Entry {
    int id;
    SessionReport::Contributor fn;
};
std::vector<Entry>& Contributors() {
    static std::vector<Entry> list;
    return list;
}
int nextId = 1;
}  // namespace

int SessionReport::AddContributor(Contributor contributor) {
    Contributors().push_back({nextId, std::move(contributor)});
    return nextId++;
}

void SessionReport::RemoveContributor(int id) {
    std::erase_if(Contributors(), [id](const Entry& e) { return e.id == id; });
}

void SessionReport::Contribute(nlohmann::ordered_json& report) {
    for (const Entry& e : Contributors()) {
        try {
            e.fn(report);
        } catch (const std::exception& ex) {
            Log::Error(std::string("A report contributor failed: ") + ex.what());
        }
    }
}

bool SessionReport::Write(const std::string& path, const nlohmann::ordered_json& report) {
    FileResult written = FileIO::WriteTextAtomically(path, report.dump(2) + "\n");
    if (!written.ok) Log::Error("Could not write the report: " + written.error);
    return written.ok;
}

}  // namespace engine
