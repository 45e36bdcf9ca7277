#include "Descriptor.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#endif

#include <cerrno>
#include <system_error>

namespace tuvek {

int ClosedDescriptorError(int descriptor) {
#if defined(_WIN32)
    // The C runtime's descriptors stand on system handles; a closed one has none.
    return _get_osfhandle(descriptor) < 0 ? EBADF : 0;
#else
    return fcntl(descriptor, F_GETFD) == -1 ? errno : 0;
#endif
}

#if !defined(_WIN32)
void WaitUntilReady(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    if (poll(&ready, 1, -1) < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "poll");
    }
}
#endif

}  // namespace tuvek
