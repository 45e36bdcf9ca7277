#pragma once

class QLocale;
class QString;

namespace tuvek {

// The one decimal separator of the window, which every number text in it uses. It comes
// from the user's locale (on Linux the numeric locale, LC_NUMERIC) when the program
// starts, and again whenever the platform announces a change of the locale. A change
// rewrites no text: the next recalculation reads the fields with the new one. Read and set
// on the window's thread only; a run in the background is handed the separator with its
// texts.
class DecimalSeparator {
public:
    // '.' until a locale has been read or a separator set.
    static char Current() noexcept;
    static void Set(char separator) noexcept;

    // The separator that the locale's decimal point gives by the rule of the number texts
    // (SeparatorRule.h): that one character, if it is a printable ASCII character other
    // than a digit, a sign, "e" or "E", and '.' otherwise.
    //
    //   Of(QLocale("cs_CZ"))   ','
    //   Of(QLocale("en_US"))   '.'
    //   Of(QLocale("ar_EG"))   '.'   (U+066B)
    static char Of(const QLocale& locale);

    // The same for a decimal point given as text.
    //
    //   OfDecimalPoint(",")    ','
    //   OfDecimalPoint("\t")   '.'
    static char OfDecimalPoint(const QString& decimalPoint);

    // Sets the separator of the default locale, which is the user's unless the program
    // chose another with QLocale::setDefault.
    static void ReadFromLocale();
};

}  // namespace tuvek
