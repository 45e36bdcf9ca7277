/*
 * Feeds a std::istream from a descriptor in blocks. The stream calls underflow when it has used up
 * the buffer; each call hands on bytes still held, refills the buffer, reports the end of input or
 * throws.
 */
#include "FileInput.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>

#include "Descriptor.h"

namespace tuvek {

FileInput::FileInput(int descriptor)
    : descriptor_(descriptor), closedError_(ClosedDescriptorError(descriptor)) {}

FileInput::int_type FileInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Tested before read, because the number may by now belong to another file, whose bytes would
    // pass for the input.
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
        // errno is copied at once, before another call can change it.
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
#if !defined(_WIN32)
        // Windows has no non-blocking descriptors to wait for.
        if (error == EAGAIN || error == EWOULDBLOCK) {
            WaitUntilReady(descriptor_, POLLIN);
            continue;
        }
#endif
        throw std::system_error(error, std::generic_category(), "read");
    }
}

}  // namespace tuvek
