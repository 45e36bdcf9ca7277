// Keystroke latency of the real window, TFormBase, from the key event to the result labels
// painted anew.
//
// A feeder thread types through the event queue, as the window system would, Backspace and
// a digit in turn, into a field of the window, for three sets of inputs whose rolls take
// many passes:
//
// 1. the thickness of "999999", "0", "0,0001", about 5e9 passes, typed as 0,0001 / 0,000;
// 2. the outer diameter of that roll, typed as 999999 / 99999, 5e9 and 5e8 passes;
// 3. the inner diameter of "200", "-1E150", "0,12", which never ends after 1.5e16 passes,
//    typed as -1E150 / -1E15 (a roll of 4e15 passes).
//
// For each key it measures the time from posting the key press to the end of the field's
// change (the recalculation with it) and to the end of painting the last result label,
// and prints the median, the 95th percentile and the worst of each.
//
//   tuvek-keystroke-latency [keystrokes per part [mean interval in ms]]   defaults 200, 40
//
// Without a display it uses the offscreen platform.
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "FieldEdit.h"
#include "extended/FloatingPointEnvironment.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The value at fraction `at` of the sorted `values`, at the nearest index.
double Quantile(std::vector<double> values, double at) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(at * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

void PrintLine(const char* what, const std::vector<double>& values) {
    if (values.empty()) {
        std::printf("%-40s none\n", what);
        return;
    }
    std::printf("%-40s median %7.3f ms   95%% %7.3f ms   worst %7.3f ms\n", what,
                Quantile(values, 0.5), Quantile(values, 0.95),
                *std::max_element(values.begin(), values.end()));
}

// Tells when a paint of the watched widget is done.
class LatencyApplication : public QApplication {
public:
    using QApplication::QApplication;

    void Watch(QObject* widget, std::function<void()> painted) {
        watched_ = widget;
        painted_ = std::move(painted);
    }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = receiver == watched_ && event->type() == QEvent::Paint;
        const bool handled = QApplication::notify(receiver, event);
        if (paint && painted_) {
            painted_();
        }
        return handled;
    }

private:
    QObject* watched_ = nullptr;
    std::function<void()> painted_;
};

struct Part {
    const char* name;
    tuvek::FieldEdit* field;
    QString text;  // the field's text before the first key; Backspace takes its last character
    QChar digit;   // and this puts it back
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tuvek::SetUpFloatingPointEnvironment();
    LatencyApplication application(argc, argv);
    tuvek::DecimalSeparator::Set(',');

    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int meanInterval = argc > 2 ? std::max(2, std::atoi(argv[2])) : 40;

    tuvek::TFormBase form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }

    // For comparison: the window's recalculation of the defaults and of the 900 000 passes
    // of a thickness of 0,0001, each on its own.
    const auto timeRecalculation = [&form] {
        const Clock::time_point began = Clock::now();
        form.Vypocet();
        return Milliseconds(Clock::now() - began);
    };
    const double defaults = timeRecalculation();
    form.EditTloustka->SetText(QStringLiteral("0,0001"));
    const double fine = timeRecalculation();

    const Part parts[] = {
        {"1. thickness of 999999 0 0,0001", form.EditTloustka, QStringLiteral("0,0001"),
         QLatin1Char('1')},
        {"2. outer diameter 999999", form.EditVnejsi, QStringLiteral("999999"), QLatin1Char('9')},
        {"3. inner diameter -1E150 (never ends)", form.EditVnitrni, QStringLiteral("-1E150"),
         QLatin1Char('0')},
    };

    // Posting times of the key presses not yet handled, oldest first.
    std::mutex postedMutex;
    std::deque<Clock::time_point> posted;
    std::vector<std::vector<double>> handled(std::size(parts));
    std::vector<std::vector<double>> painted(std::size(parts));
    std::size_t part = 0;
    Clock::time_point postedAt;
    bool awaitingPaint = false;
    application.Watch(form.LabelCas, [&] {
        if (awaitingPaint) {
            awaitingPaint = false;
            painted[part].push_back(Milliseconds(Clock::now() - postedAt));
        }
    });

    for (const Part& p : parts) {
        QObject::connect(p.field, &tuvek::FieldEdit::Changed, &form, [&] {
            {
                // the program's own changes between the parts follow no key
                const std::lock_guard lock(postedMutex);
                if (posted.empty()) {
                    return;
                }
                postedAt = posted.front();
                posted.pop_front();
            }
            handled[part].push_back(Milliseconds(Clock::now() - postedAt));
            awaitingPaint = true;
        });
    }

    // A key event made on another thread would otherwise create the keyboard device there,
    // as a child of the application on the wrong thread.
    const QInputDevice* keyboard = QInputDevice::primaryKeyboard();
    std::atomic<bool> partDone{false};

    const Clock::time_point began = Clock::now();
    for (part = 0; part < std::size(parts); ++part) {
        const Part& p = parts[part];
        form.EditVnejsi->SetText(QStringLiteral("999999"));
        form.EditVnitrni->SetText(QStringLiteral("0"));
        form.EditTloustka->SetText(QStringLiteral("0,0001"));
        if (part == 2) {
            form.EditVnejsi->SetText(QStringLiteral("200"));
            form.EditVnitrni->SetText(QStringLiteral("-1E150"));
            form.EditTloustka->SetText(QStringLiteral("0,12"));
        }
        p.field->setFocus(Qt::OtherFocusReason);
        p.field->end(false);
        QTest::qWait(100);
        partDone = false;
        std::thread feeder([&] {
            std::mt19937 random(20240601 + static_cast<unsigned>(part));
            std::uniform_int_distribution<int> interval(meanInterval / 2, meanInterval * 3 / 2);
            for (int i = 0; i < keystrokes; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(interval(random)));
                const bool erase = i % 2 == 0;
                const int key = erase ? static_cast<int>(Qt::Key_Backspace) : p.digit.unicode();
                const QString text = erase ? QString() : QString(p.digit);
                {
                    const std::lock_guard lock(postedMutex);
                    posted.push_back(Clock::now());
                }
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QCoreApplication::postEvent(
                        p.field, new QKeyEvent(type, key, Qt::NoModifier, 0, 0, 0, text, false, 1,
                                               keyboard));
                }
            }
            partDone = true;
        });
        while (!partDone || static_cast<int>(handled[part].size()) < keystrokes) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QTest::qWait(50);
        feeder.join();
    }
    const double seconds = Milliseconds(Clock::now() - began) / 1000.0;

    std::printf("3 x %d keystrokes into the window, about %d ms apart, in %.1f s\n", keystrokes,
                meanInterval, seconds);
    for (std::size_t p = 0; p < std::size(parts); ++p) {
        std::printf("%s\n", parts[p].name);
        PrintLine("   posted to recalculated:", handled[p]);
        PrintLine("   posted to the labels painted:", painted[p]);
    }
    std::printf("Vypocet of the defaults: %.3f ms; of \"200\", \"20\", \"0,0001\": %.3f ms\n",
                defaults, fine);
    return 0;
}
