#include "engine/platform/LookupThread.h"

#include <system_error>
#include <thread>

namespace engine {

bool LookupThread::Run(std::function<void()> work, std::string& error) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine
