#pragma once

// A pipe for the tests of FileInput and FileOutput (POSIX only).

#include <string>
#include <thread>

namespace tuvek::test {

// A pipe whose ends close with it.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseReadEnd() { Close(ends_[0]); }
    void CloseWriteEnd() { Close(ends_[1]); }

    // Writes all of `text` and closes the write end, from a thread of its own, so that a
    // text larger than the pipe holds can be read on the calling thread.
    std::thread WriteAndClose(std::string text);
    // Reads the read end until every writer has closed its end, into `text`, from a thread
    // of its own, so that a text larger than the pipe holds can be written on the calling
    // thread. `text` must outlive the thread.
    std::thread ReadToTheEnd(std::string& text);

private:
    static void Close(int& end);

    int ends_[2] = {-1, -1};
};

}  // namespace tuvek::test
