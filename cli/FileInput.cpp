#include "FileInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tuvek {

FileInput::FileInput(int descriptor) : descriptor_(descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) {
        closedError_ = errno;
    }
}

FileInput::int_type FileInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (closedError_ != 0) {
        throw std::system_error(closedError_, std::generic_category(), "read");
    }
    for (;;) {
        const ssize_t count = read(descriptor_, buffer_.data(), buffer_.size());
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
        if (error == EAGAIN || error == EWOULDBLOCK) {
            pollfd ready{descriptor_, POLLIN, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        throw std::system_error(error, std::generic_category(), "read");
    }
}

}  // namespace tuvek
