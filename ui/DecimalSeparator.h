#pragma once

class QLocale;

namespace tuvek {

// The one decimal separator of the process, which every number text in the window uses.
// It comes from the user's locale (on Linux the numeric locale, LC_NUMERIC) when the
// program starts, and again whenever the platform announces a change of the locale. A
// change rewrites no text: the next recalculation reads the fields with the new one.
class DecimalSeparator {
public:
    // '.' until a locale has been read or a separator set.
    static char Current() noexcept;
    static void Set(char separator) noexcept;

    // The first character of the locale's decimal point, or '.' when that is not exactly
    // one character or not a single-byte one (the number texts know only those).
    //
    //   Of(QLocale("cs_CZ"))   ','
    //   Of(QLocale("en_US"))   '.'
    //   Of(QLocale("ar_EG"))   '.'   (U+066B)
    static char Of(const QLocale& locale);

    // Sets the separator of the default locale, which is the user's unless the program
    // chose another with QLocale::setDefault.
    static void ReadFromLocale();
};

}  // namespace tuvek
