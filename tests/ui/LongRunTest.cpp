// The window while a long run goes on in the background: it keeps answering, any change
// stops the run, and what the labels show is never taken for the results of other texts.
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "Application.h"
#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "FieldEdit.h"
#include "RollCalculation.h"
#include "RollRunner.h"

namespace tuvek {

namespace {

QStringList ResultsOf(const TFormBase& form) {
    return {form.LabelDelka->text(), form.LabelEtiket->text(), form.LabelOtacek->text(),
            form.LabelCas->text()};
}

bool ShowsProgress(const TFormBase& form) {
    const QString busy = RollRunner::BusyText(0).section(QLatin1Char(' '), 0, 0);
    for (const QString& text : ResultsOf(form)) {
        if (!text.startsWith(busy)) {
            return false;
        }
    }
    return true;
}

QStringList Expected(const RollTexts& texts) {
    const RollResults results = CalculateRoll(texts, ',');
    return {QString::fromStdString(results.length), QString::fromStdString(results.labels),
            QString::fromStdString(results.turns), QString::fromStdString(results.time)};
}

}  // namespace

class LongRunTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DecimalSeparator::Set(',');
        boxes_.clear();
        Application::SetErrorBoxPresenter([this](QMessageBox& box) { boxes_ << box.text(); });
        form_ = std::make_unique<TFormBase>();
        form_->show();
    }

    void cleanup() { form_.reset(); }

    void TypingStopsALongRunAndShowsTheNewResults() {
        // About 5e9 passes: far too many for the window's thread.
        form_->EditTloustka->SetText(QStringLiteral("0,0001"));
        form_->EditVnitrni->SetText(QStringLiteral("0"));
        form_->EditVnejsi->SetText(QStringLiteral("999999"));
        QVERIFY(ShowsProgress(*form_));
        QTest::qWait(300);
        QVERIFY(ShowsProgress(*form_));

        // Typing into the thickness stops it; each text's results follow at once.
        form_->EditTloustka->setFocus();
        form_->EditTloustka->selectAll();
        QTest::keyClicks(form_->EditTloustka, QStringLiteral("0,5"));
        QCOMPARE(ResultsOf(*form_), Expected({"999999", "0", "0,5", "63", "100"}));
        // Nothing of the stopped run arrives later.
        QTest::qWait(300);
        QCOMPARE(ResultsOf(*form_), Expected({"999999", "0", "0,5", "63", "100"}));
        QVERIFY(boxes_.isEmpty());
    }

    void TheWindowAnswersWhileALongRunGoesOn() {
        form_->EditTloustka->SetText(QStringLiteral("0,0001"));
        form_->EditVnitrni->SetText(QStringLiteral("0"));
        form_->EditVnejsi->SetText(QStringLiteral("999999"));
        QVERIFY(ShowsProgress(*form_));
        // The percent rises while keys go to another field and are handled.
        form_->EditRoztec->setFocus();
        QTest::keyClick(form_->EditRoztec, Qt::Key_End);
        QTest::keyClick(form_->EditRoztec, Qt::Key_Backspace);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("6"));
        QVERIFY(ShowsProgress(*form_));  // a pitch of 6 is as long a run
        QTRY_VERIFY_WITH_TIMEOUT(form_->LabelDelka->text() != RollRunner::BusyText(0), 20000);
        QVERIFY(ShowsProgress(*form_));
    }

    void AnEndlessRollShowsInfinityAtOnce() {
        form_->EditTloustka->SetText(QStringLiteral("1E-15"));
        const QString infinity =
            QString::fromUtf8(kInfinityText.data(), static_cast<int>(kInfinityText.size()));
        QCOMPARE(ResultsOf(*form_), (QStringList{infinity, infinity, infinity, infinity}));
        QCOMPARE(form_->LabelCas->toolTip(), RollRunner::kNeverEndsToolTip.toString());
        // A roll that ends again clears the tooltip.
        form_->EditTloustka->SetText(QStringLiteral("0,12"));
        QCOMPARE(ResultsOf(*form_), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
        QVERIFY(form_->LabelCas->toolTip().isEmpty());
    }

    void AnOverflowInTheBackgroundShowsOneBoxAndTheLastResults() {
        // First a roll of a few passes with large figures, then a thickness that makes the
        // walk long; the length leaves the double range after some 6e7 passes.
        form_->EditTloustka->SetText(QStringLiteral("1E299"));
        form_->EditVnejsi->SetText(QStringLiteral("1E300"));
        const QStringList completed = Expected({"1E300", "20", "1E299", "63", "100"});
        QCOMPARE(ResultsOf(*form_), completed);
        form_->EditTloustka->SetText(QStringLiteral("1E290"));
        QVERIFY(ShowsProgress(*form_));
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 30000);
        QCOMPARE(boxes_.front(), QStringLiteral("Floating point overflow."));
        QCOMPARE(ResultsOf(*form_), completed);
        QTest::qWait(200);
        QCOMPARE(boxes_.size(), 1);
    }

private:
    std::unique_ptr<TFormBase> form_;
    QStringList boxes_;
};

}  // namespace tuvek

int main(int argc, char* argv[]) {
    tuvek::Application application(argc, argv);
    tuvek::LongRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LongRunTest.moc"
