#include "engine/platform/LookupThread.h"

namespace engine {

bool LookupThread::Run(std::function<void()> work, std::string&) {
    work();
    return true;
}

}  // namespace engine
