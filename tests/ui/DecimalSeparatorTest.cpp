/*
 * Checks how a separator is derived from a decimal point string or a locale, and how the current
 * one is set and read. The string cases come from a shared table, the locale cases are spelled
 * out. SetAndRead works on process-wide state, the current separator and QLocale's default.
 */
#include "DecimalSeparator.h"

#include <QLocale>
#include <QTest>

#include "SeparatorCases.h"

namespace tuvek {

class DecimalSeparatorTest : public QObject {
    Q_OBJECT

private slots:
    void OfADecimalPoint_data() {
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<char>("expected");
        // A case without a separator of its own expects '.', the fallback for a decimal point that
        // cannot be held in one char.
        for (const test::SeparatorCase& testCase : test::kSeparatorCases) {
            QTest::newRow(testCase.name)
                << QString::fromUtf8(testCase.decimalPoint.data(),
                                     static_cast<qsizetype>(testCase.decimalPoint.size()))
                << testCase.separator.value_or('.');
        }
    }

    void OfADecimalPoint() {
        QFETCH(QString, decimalPoint);
        QFETCH(char, expected);
        QCOMPARE(DecimalSeparator::OfDecimalPoint(decimalPoint), expected);
    }

    void OfALocale() {
        QCOMPARE(DecimalSeparator::Of(QLocale(QLocale::Czech, QLocale::Czechia)), ',');
        QCOMPARE(DecimalSeparator::Of(QLocale(QLocale::German, QLocale::Germany)), ',');
        QCOMPARE(DecimalSeparator::Of(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
        QCOMPARE(DecimalSeparator::Of(QLocale::c()), '.');
        // U+066B is no single-byte character.
        QCOMPARE(DecimalSeparator::Of(QLocale(QLocale::Arabic, QLocale::Egypt)), '.');
    }

    void SetAndRead() {
        DecimalSeparator::Set(',');
        QCOMPARE(DecimalSeparator::Current(), ',');
        DecimalSeparator::Set('.');
        QCOMPARE(DecimalSeparator::Current(), '.');

        // ReadFromLocale follows QLocale's default, so replacing that default gives the same
        // result on a machine of any locale: Czech ',', British English '.'.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        DecimalSeparator::ReadFromLocale();
        QCOMPARE(DecimalSeparator::Current(), ',');
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        DecimalSeparator::ReadFromLocale();
        QCOMPARE(DecimalSeparator::Current(), '.');
        QLocale::setDefault(QLocale::system());
    }
};

}  // namespace tuvek

QTEST_GUILESS_MAIN(tuvek::DecimalSeparatorTest)
#include "DecimalSeparatorTest.moc"
