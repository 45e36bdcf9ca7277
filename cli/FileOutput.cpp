#include "FileOutput.h"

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

FileOutput::FileOutput(int descriptor)
    : descriptor_(descriptor), closedError_(ClosedDescriptorError(descriptor)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileOutput::int_type FileOutput::overflow(int_type c) {
    WritePending();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FileOutput::sync() {
    WritePending();
    return 0;
}

void FileOutput::WritePending() {
    const char* next = pbase();
    const char* const end = pptr();
    // Whatever happens, the buffer is empty afterwards: a failed write is not tried again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (next != end && closedError_ != 0) {
        throw std::system_error(closedError_, std::generic_category(), "write");
    }
    while (next != end) {
#if defined(_WIN32)
        const int count = _write(descriptor_, next, static_cast<unsigned>(end - next));
#else
        const ssize_t count = write(descriptor_, next, static_cast<std::size_t>(end - next));
#endif
        if (count > 0) {
            next += count;
            continue;
        }
        // A write that takes nothing would take nothing again: a full device, as coreutils
        // reads it.
        const int error = count == 0 ? ENOSPC : errno;
        if (error == EINTR) {
            continue;
        }
#if !defined(_WIN32)
        // Windows has no non-blocking descriptors to wait for.
        if (error == EAGAIN || error == EWOULDBLOCK) {
            WaitUntilReady(descriptor_, POLLOUT);
            continue;
        }
#endif
        throw std::system_error(error, std::generic_category(), "write");
    }
}

}  // namespace tuvek
