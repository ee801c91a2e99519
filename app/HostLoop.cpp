/*
 * Resumes the session once per frame until it is done, then returns its exit status.
 */
#include "app/HostLoop.h"

namespace floe {

int HostLoop::Run(HostSession session) {
    while (!session.done())
        session.Resume();
    return session.exitCode();
}

}  // namespace floe
