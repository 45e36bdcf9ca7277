#pragma once

#include <exception>
#include <string>

namespace tuvek {

// The base of every error that the program raises and shows. It carries the message that
// the error box shows (with a full stop appended there, see ShowErrorBox).
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The message as raised, e.g. "Floating point overflow".
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text is no number: "'%s' is not a valid floating point value" with the whole text,
// or "Format string too long" for an over-long digit pattern.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    // The conversion error for `text`, e.g. ForText("12a") carries
    // "'12a' is not a valid floating point value".
    static EConvertError ForText(const std::string& text);
};

// Floating-point faults. Only EOverflow is ever raised by the calculation; the other two
// exist so that the error display knows their messages.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// Throws EOverflow: what a store beyond the double range raises (StoreDouble, Extended.h).
[[noreturn]] void ThrowOverflow();

// The silent error: it ends what is running and is never shown. A stopped calculation
// ends with it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace tuvek
