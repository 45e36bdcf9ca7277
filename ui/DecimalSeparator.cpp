/*
 * Reduces a locale's decimal point, taken as UTF-8, to one char and keeps the current one in a
 * plain, unlocked variable.
 */
#include "DecimalSeparator.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <string_view>

#include "text/SeparatorRule.h"

namespace tuvek {

namespace {

char separator = kFallbackDecimalSeparator;

}  // namespace

char DecimalSeparator::Current() noexcept {
    return separator;
}

// Stores the character unchecked; the rule is applied only in OfDecimalPoint.
void DecimalSeparator::Set(char newSeparator) noexcept {
    separator = newSeparator;
}

char DecimalSeparator::Of(const QLocale& locale) {
    return OfDecimalPoint(locale.decimalPoint());
}

char DecimalSeparator::OfDecimalPoint(const QString& decimalPoint) {
    // Must outlive the view below, which borrows its bytes; U+066B gives two of them.
    const QByteArray utf8 = decimalPoint.toUtf8();
    return DecimalSeparatorOf(std::string_view(utf8.constData(), utf8.size()))
        .value_or(kFallbackDecimalSeparator);
}

void DecimalSeparator::ReadFromLocale() {
    Set(Of(QLocale()));
}

}  // namespace tuvek
