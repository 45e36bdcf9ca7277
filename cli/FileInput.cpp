#include "FileInput.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>

namespace tuvek {

namespace {

// 0 when the descriptor is open, else the error that says it is not.
int ClosedError(int descriptor) {
#if defined(_WIN32)
    // The C runtime's descriptors stand on system handles; a closed one has none.
    return _get_osfhandle(descriptor) < 0 ? EBADF : 0;
#else
    return fcntl(descriptor, F_GETFD) == -1 ? errno : 0;
#endif
}

}  // namespace

FileInput::FileInput(int descriptor)
    : descriptor_(descriptor), closedError_(ClosedError(descriptor)) {}

FileInput::int_type FileInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (closedError_ != 0) {
        throw std::system_error(closedError_, std::generic_category(), "read");
    }
    for (;;) {
#if defined(_WIN32)
        const int count = _read(descriptor_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
#else
        const ssize_t count = read(descriptor_, buffer_.data(), buffer_.size());
#endif
        if (count > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
            return traits_type::to_int_type(*gptr());
        }
        if (count == 0) {
            return traits_type::eof();
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
#if !defined(_WIN32)
        // Windows has no non-blocking descriptors to wait for.
        if (error == EAGAIN || error == EWOULDBLOCK) {
            pollfd ready{descriptor_, POLLIN, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll");
        }
#endif
        throw std::system_error(error, std::generic_category(), "read");
    }
}

}  // namespace tuvek
