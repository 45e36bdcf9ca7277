#include "DecimalSeparator.h"

#include <QLocale>
#include <atomic>

namespace tuvek {

namespace {

// Atomic because a calculation may later run beside the window and read it.
std::atomic<char> separator{'.'};

}  // namespace

char DecimalSeparator::Current() noexcept {
    return separator.load(std::memory_order_relaxed);
}

void DecimalSeparator::Set(char newSeparator) noexcept {
    separator.store(newSeparator, std::memory_order_relaxed);
}

char DecimalSeparator::Of(const QLocale& locale) {
    const QString decimalPoint = locale.decimalPoint();
    if (decimalPoint.size() != 1 || decimalPoint.front().unicode() >= 0x80) {
        return '.';
    }
    return static_cast<char>(decimalPoint.front().unicode());
}

void DecimalSeparator::ReadFromLocale() {
    Set(Of(QLocale()));
}

}  // namespace tuvek
