/*
 * Gives the stream tests a pipe that can be filled or drained from a second thread. The threads
 * work on the Pipe itself through `this`, so they must be joined before it is destroyed.
 */
#include "Pipe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

namespace tuvek::test {

Pipe::Pipe() {
    EXPECT_EQ(pipe(ends_), 0);
}

Pipe::~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
}

std::thread Pipe::WriteAndClose(std::string text) {
    return std::thread([this, text = std::move(text)] {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = write(WriteEnd(), text.data() + written, text.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        CloseWriteEnd();
    });
}

std::thread Pipe::ReadToTheEnd(std::string& text) {
    return std::thread([this, &text] {
        std::array<char, 4096> chunk{};
        for (;;) {
            const ssize_t count = read(ReadEnd(), chunk.data(), chunk.size());
            if (count <= 0) {
                return;
            }
            text.append(chunk.data(), static_cast<std::size_t>(count));
        }
    });
}

void Pipe::Close(int& end) {
    // The -1 left by an earlier close keeps the destructor from closing a number that may by then
    // belong to another file.
    if (end != -1) {
        close(end);
        end = -1;
    }
}

}  // namespace tuvek::test
