#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Exception.h"
#include "RollCalculation.h"
#include "RollRunner.h"

namespace tuvek {
namespace {

constexpr char kComma = ',';

const RollTexts kDefaults{"200", "20", "0,12", "63", "100"};
// 900 000 passes: the longest run of the table, still on the calling thread.
const RollTexts kNineHundredThousand{"200", "20", "0,0001", "63", "100"};
// About 2.25 million passes: just long enough for a worker, done in a few chunks.
const RollTexts kJustAboveTheLimit{"200", "20", "0,00004", "63", "100"};
// About 5e9 passes: half a minute of work, far longer than any test waits.
const RollTexts kLong{"999999", "0", "0,0001", "63", "100"};
// About 5e8 passes: a few seconds, a percent every few dozen milliseconds.
const RollTexts kFewSeconds{"99999", "0", "0,0001", "63", "100"};
// Waits for what needs a good part of a walk; sanitizer builds walk many times slower.
constexpr int kWalkTimeout = 60000;
// The diameter sticks at 200 mm at once, and the bound settles the endless loop.
const RollTexts kStuckAtOnce{"200", "20", "1E-15", "63", "100"};
// The diameter falls until the spacing of doubles swallows the thickness, long before
// the core of -1E300.
const RollTexts kStuckOnTheWay{"200", "-1E300", "0,12", "63", "100"};
// 1E10 passes planned; the length sum leaves the double range after about 6e7 of them.
const RollTexts kOverflowsInTheWalk{"1E300", "-1E300", "1E290", "1", "1"};

RollResults Zeros() {
    return {"0", "0", "0", "0", false};
}

RollResults Infinity() {
    const std::string infinity(kInfinityText);
    return {infinity, infinity, infinity, infinity, true};
}

}  // namespace

// So that a failed comparison shows the texts.
char* toString(const RollResults& results) {
    const std::string text = "(\"" + results.length + "\", \"" + results.labels + "\", \"" +
                             results.turns + "\", \"" + results.time + "\"" +
                             (results.neverEnds ? ", never ends)" : ")");
    return qstrdup(text.c_str());
}

class RollRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        started_ = 0;
        overflowed_ = 0;
        stopped_ = 0;
        progress_.clear();
        finished_.clear();
        runner_ = std::make_unique<RollRunner>();
        Record(*runner_);
    }

    void cleanup() {
        runner_.reset();
        // Let any worker that is still about see its flag while the loop turns.
        QTest::qWait(20);
    }

    void BusyTextShowsThePercent() {
        QCOMPARE(RollRunner::BusyText(0), QStringLiteral("Počítám… 0\u00A0%"));
        QCOMPARE(RollRunner::BusyText(37), QStringLiteral("Počítám… 37\u00A0%"));
        QVERIFY(RollRunner::kNeverEndsToolTip.startsWith(u"Tloušťka etikety"));
    }

    void ShortRunIsSynchronousAndExact() {
        runner_->Start(kDefaults, kComma);
        QCOMPARE(finished_.size(), std::size_t{1});
        QCOMPARE(finished_[0], (RollResults{"258,836", "4108,5", "749,0", "43,14", false}));
        QCOMPARE(started_, 0);
        QCOMPARE(stopped_, 0);
        QVERIFY(!runner_->IsRunning());
    }

    void TheLongestRunOfTheTableStaysSynchronous() {
        QCOMPARE(RollCalculation(kNineHundredThousand, kComma).PassCount(), std::uint64_t{900'000});
        runner_->Start(kNineHundredThousand, kComma);
        QCOMPARE(finished_.size(), std::size_t{1});
        QCOMPARE(finished_[0],
                 (RollResults{"311017,064", "4936778,8", "899999,0", "51836,18", false}));
        QCOMPARE(started_, 0);
    }

    void RejectedInputsAreSynchronous() {
        runner_->Start({"200", "20", "0", "63", "100"}, kComma);
        QCOMPARE(finished_.size(), std::size_t{1});
        QCOMPARE(finished_[0], Zeros());
    }

    void NeverEndingInputsGiveInfinityAtOnce() {
        for (const RollTexts& texts : {kStuckAtOnce, kStuckOnTheWay}) {
            QCOMPARE(RollCalculation(texts, kComma).PassCount(), std::uint64_t{0});
            finished_.clear();
            runner_->Start(texts, kComma);
            QCOMPARE(finished_.size(), std::size_t{1});
            QCOMPARE(finished_[0], Infinity());
            QCOMPARE(started_, 0);
            QVERIFY(!runner_->IsRunning());
        }
    }

    void TextBeyondTheDoubleRangeThrowsFromStart() {
        runner_->Start(kLong, kComma);
        QVERIFY(runner_->IsRunning());
        QVERIFY_THROWS_EXCEPTION(EOverflow,
                                 runner_->Start({"1E309", "20", "0,12", "63", "100"}, kComma));
        // The run under way was stopped before the texts were read.
        QCOMPARE(stopped_, 1);
        QVERIFY(!runner_->IsRunning());
        QCOMPARE(started_, 1);
        QVERIFY(finished_.empty());
    }

    void OverflowAtOnceThrowsFromStart() {
        const RollTexts texts{"1E308", "-1E308", "1E308", "1", "1"};
        // The first turn's circumference takes the length out of range.
        QVERIFY(RollCalculation(texts, kComma).PassCount() <= RollRunner::kSynchronousPassLimit);
        QVERIFY_THROWS_EXCEPTION(EOverflow, runner_->Start(texts, kComma));
        QVERIFY(finished_.empty());
        QCOMPARE(overflowed_, 0);
        QCOMPARE(started_, 0);
        QTest::qWait(50);
        QCOMPARE(overflowed_, 0);
    }

    void LongerRunGoesToAWorkerAndIsExact() {
        QVERIFY(RollCalculation(kJustAboveTheLimit, kComma).PassCount() >
                RollRunner::kSynchronousPassLimit);
        const RollResults expected = CalculateRoll(kJustAboveTheLimit, kComma);
        runner_->Start(kJustAboveTheLimit, kComma);
        QCOMPARE(started_, 1);
        QVERIFY(finished_.empty());
        QVERIFY(runner_->IsRunning());
        QTRY_COMPARE_WITH_TIMEOUT(finished_.size(), std::size_t{1}, kWalkTimeout);
        QCOMPARE(finished_[0], expected);
        QVERIFY(!runner_->IsRunning());
        QCOMPARE(overflowed_, 0);
        QCOMPARE(stopped_, 0);
    }

    void LongRunReportsRisingPercents() {
        runner_->Start(kFewSeconds, kComma);
        QCOMPARE(started_, 1);
        QTRY_VERIFY_WITH_TIMEOUT(progress_.size() >= 3, kWalkTimeout);
        for (std::size_t i = 0; i < progress_.size(); ++i) {
            QVERIFY(progress_[i] >= 1 && progress_[i] <= 99);
            if (i > 0) {
                QVERIFY(progress_[i] > progress_[i - 1]);
            }
        }
        QVERIFY(runner_->IsRunning());
        QVERIFY(finished_.empty());

        runner_->Stop();
        QCOMPARE(stopped_, 1);
        QVERIFY(!runner_->IsRunning());
        const std::size_t reports = progress_.size();
        QTest::qWait(3 * RollRunner::kProgressInterval.count());
        QCOMPARE(progress_.size(), reports);
        QVERIFY(finished_.empty());
        QCOMPARE(overflowed_, 0);
    }

    void TypingStopsALongRunAndTheNewResultsArrive() {
        QWidget window;
        auto* thickness = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(thickness);
        const auto texts = [thickness] {
            RollTexts texts = kLong;
            texts.thickness = thickness->text().toStdString();
            return texts;
        };
        connect(thickness, &QLineEdit::textChanged, runner_.get(),
                [this, &texts] { runner_->Start(texts(), kComma); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        thickness->setText(QString::fromStdString(kLong.thickness));
        QCOMPARE(started_, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!progress_.empty(), kWalkTimeout);

        // What each text on the way gives, computed here on the test's own thread. The
        // runs that go to a worker are stopped by the next key before they can end, all
        // but the last one.
        std::vector<RollResults> expected;
        const QString typed = QStringLiteral("0,25");
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            RollTexts prefix = kLong;
            prefix.thickness = typed.left(length).toStdString();
            const bool atOnce =
                RollCalculation(prefix, kComma).PassCount() <= RollRunner::kSynchronousPassLimit;
            if (atOnce || length == typed.size()) {
                expected.push_back(CalculateRoll(prefix, kComma));
            }
        }
        QVERIFY(RollCalculation(texts(), kComma).PassCount() > RollRunner::kSynchronousPassLimit);

        thickness->selectAll();
        QTest::keyClicks(thickness, typed);
        QCOMPARE(thickness->text(), typed);
        QTRY_VERIFY_WITH_TIMEOUT(!runner_->IsRunning(), kWalkTimeout);
        QCOMPARE(finished_, expected);

        // Nothing of the long run comes after the last run has ended: the first key
        // stopped it.
        const std::size_t reports = progress_.size();
        QTest::qWait(3 * RollRunner::kProgressInterval.count());
        QCOMPARE(progress_.size(), reports);
        QCOMPARE(finished_.size(), expected.size());
        QCOMPARE(overflowed_, 0);
    }

    void WindowAnswersEventsDuringALongRun() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        runner_->Start(kFewSeconds, kComma);
        // Keys arrive through the event queue, as from the window system, and each is
        // handled while the run goes on.
        for (const char key : {'1', '2', '3'}) {
            QCoreApplication::postEvent(
                edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (key - '0'), Qt::NoModifier,
                                    QString(QChar::fromLatin1(key))));
            QCoreApplication::postEvent(
                edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_0 + (key - '0'), Qt::NoModifier,
                                    QString(QChar::fromLatin1(key))));
        }
        QTRY_COMPARE(edit->text(), QStringLiteral("123"));
        QVERIFY(runner_->IsRunning());
        // The loop delivers the worker's reports too.
        QTRY_VERIFY_WITH_TIMEOUT(!progress_.empty(), kWalkTimeout);
        QVERIFY(runner_->IsRunning());
        QVERIFY(finished_.empty());
    }

    void OverflowInTheWalkGivesOneOverflowed() {
        QVERIFY(RollCalculation(kOverflowsInTheWalk, kComma).PassCount() >
                RollRunner::kSynchronousPassLimit);
        runner_->Start(kOverflowsInTheWalk, kComma);
        QCOMPARE(started_, 1);
        QCOMPARE(overflowed_, 0);
        QTRY_COMPARE_WITH_TIMEOUT(overflowed_, 1, kWalkTimeout);
        QVERIFY(!runner_->IsRunning());
        QTest::qWait(3 * RollRunner::kProgressInterval.count());
        QCOMPARE(overflowed_, 1);
        QVERIFY(finished_.empty());
        QCOMPARE(stopped_, 0);
    }

    // The worker has ended and posted its outcome, but the loop has not delivered it yet
    // when a new run starts: the outcome must never arrive.
    void OutcomeOfAStoppedRunNeverArrives() {
        const auto walkTime = [](const RollTexts& texts) {
            QElapsedTimer timer;
            timer.start();
            try {
                CalculateRoll(texts, kComma);
            } catch (const EOverflow&) {
            }
            return std::chrono::milliseconds(timer.elapsed());
        };
        for (const RollTexts& texts : {kJustAboveTheLimit, kOverflowsInTheWalk}) {
            const auto alone = walkTime(texts);
            finished_.clear();
            runner_->Start(texts, kComma);
            QVERIFY(runner_->IsRunning());
            std::this_thread::sleep_for(3 * alone + std::chrono::milliseconds(200));
            runner_->Start(kDefaults, kComma);
            QCOMPARE(finished_.size(), std::size_t{1});
            QTest::qWait(3 * RollRunner::kProgressInterval.count());
            QCOMPARE(finished_.size(), std::size_t{1});
            QCOMPARE(finished_[0], CalculateRoll(kDefaults, kComma));
        }
        QCOMPARE(overflowed_, 0);
        QCOMPARE(stopped_, 2);
    }

    void DestroyingTheRunnerDuringALongRunReturnsAtOnce() {
        runner_->Start(kLong, kComma);
        // Well into the walk.
        QTest::qWait(100);
        QVERIFY(runner_->IsRunning());
        QElapsedTimer timer;
        timer.start();
        runner_.reset();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(stopped_, 0);

        // And at once after Start, before the worker has even begun.
        for (int i = 0; i < 20; ++i) {
            auto runner = std::make_unique<RollRunner>();
            Record(*runner);
            runner->Start(kLong, kComma);
        }
        const std::size_t reports = progress_.size();
        QTest::qWait(3 * RollRunner::kProgressInterval.count());
        QCOMPARE(progress_.size(), reports);
        QVERIFY(finished_.empty());
        QCOMPARE(overflowed_, 0);
    }

private:
    void Record(RollRunner& runner) {
        connect(&runner, &RollRunner::Started, this, [this] { ++started_; });
        connect(&runner, &RollRunner::Progress, this,
                [this](int percent) { progress_.push_back(percent); });
        connect(&runner, &RollRunner::Finished, this,
                [this](const RollResults& results) { finished_.push_back(results); });
        connect(&runner, &RollRunner::Overflowed, this, [this] { ++overflowed_; });
        connect(&runner, &RollRunner::Stopped, this, [this] { ++stopped_; });
    }

    std::unique_ptr<RollRunner> runner_;
    int started_ = 0;
    int overflowed_ = 0;
    int stopped_ = 0;
    std::vector<int> progress_;
    std::vector<RollResults> finished_;
};

}  // namespace tuvek

QTEST_MAIN(tuvek::RollRunnerTest)
#include "RollRunnerTest.moc"
