#pragma once

// What FileInput and FileOutput ask of the system about the descriptor they stand on.

namespace tuvek {

// Whether a file descriptor is open now: 0 when it is, else the error that says it is not
// (EBADF). Asked once at the start, so that a standard stream that was closed stays
// reported as closed even after its number has gone to another file.
//
//   ClosedDescriptorError(STDIN_FILENO)   0, or EBADF for tuvek-roll <&-
int ClosedDescriptorError(int descriptor);

#if !defined(_WIN32)
// Waits until a descriptor in non-blocking mode, which has just refused with EAGAIN, can be
// read (`events` POLLIN) or written (POLLOUT); returns at once when a signal interrupts the
// wait, so that the caller tries again. Throws std::system_error when poll itself fails.
//
//   WaitUntilReady(STDOUT_FILENO, POLLOUT)   returns once the pipe's reader has taken some
void WaitUntilReady(int descriptor, short events);
#endif

}  // namespace tuvek
