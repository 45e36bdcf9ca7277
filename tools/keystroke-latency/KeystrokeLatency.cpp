// Keystroke latency while long runs of the roll go on.
//
// A small window of its own, wired to a RollRunner as the main window is: a field for the
// outer diameter, four result labels that show the busy text, the progress and the
// results, and a second field that is connected to nothing. A feeder thread types through
// the event queue, as the window system would, Backspace and 9 in turn:
//
// 1. into the second field, while one run of about 5e9 passes ("999999", "0", "0,0001")
//    goes on and reports its progress;
// 2. into the outer diameter, starting from "999999", so that every keystroke stops the
//    run under way and starts another one of 5e8 or 5e9 passes.
//
// For each keystroke it measures the time from posting the key press to the end of its
// handling (the field's change, and in 2 the new Start), and prints the median, the 95th
// percentile and the worst of each part, and for comparison the time of the longest
// everyday run, which stays on the window's thread.
//
//   tuvek-keystroke-latency [keystrokes per part [mean interval in ms]]   defaults 200, 40
//
// Without a display it uses the offscreen platform.
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "FloatingPointEnvironment.h"
#include "RollCalculation.h"
#include "RollRunner.h"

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
    std::printf("%-37s median %7.3f ms   95%% %7.3f ms   worst %7.3f ms\n", what,
                Quantile(values, 0.5), Quantile(values, 0.95),
                *std::max_element(values.begin(), values.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tuvek::SetUpFloatingPointEnvironment();
    QApplication application(argc, argv);

    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int meanInterval = argc > 2 ? std::max(2, std::atoi(argv[2])) : 40;
    const char separator = ',';

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tuvek: keystroke latency"));
    auto* layout = new QVBoxLayout(&window);
    auto* outer = new QLineEdit(QStringLiteral("999999"), &window);
    auto* unconnected = new QLineEdit(QStringLiteral("999999"), &window);
    layout->addWidget(outer);
    layout->addWidget(unconnected);
    std::array<QLabel*, 4> labels{};
    for (QLabel*& label : labels) {
        label = new QLabel(QStringLiteral("0"), &window);
        layout->addWidget(label);
    }

    auto runner = std::make_unique<tuvek::RollRunner>();
    tuvek::RollResults lastCompleted{"0", "0", "0", "0", false};
    const auto show = [&labels](const QString& length, const QString& count, const QString& turns,
                                const QString& time) {
        labels[0]->setText(length);
        labels[1]->setText(count);
        labels[2]->setText(turns);
        labels[3]->setText(time);
    };
    const auto showResults = [&show](const tuvek::RollResults& results) {
        show(QString::fromStdString(results.length), QString::fromStdString(results.labels),
             QString::fromStdString(results.turns), QString::fromStdString(results.time));
    };
    const auto showBusy = [&show](int percent) {
        const QString busy = tuvek::RollRunner::BusyText(percent);
        show(busy, busy, busy, busy);
    };
    int progressReports = 0;
    QObject::connect(runner.get(), &tuvek::RollRunner::Started, &window,
                     [&showBusy] { showBusy(0); });
    QObject::connect(runner.get(), &tuvek::RollRunner::Progress, &window,
                     [&showBusy, &progressReports](int percent) {
                         ++progressReports;
                         showBusy(percent);
                     });
    QObject::connect(runner.get(), &tuvek::RollRunner::Finished, &window,
                     [&](const tuvek::RollResults& results) {
                         lastCompleted = results;
                         showResults(results);
                     });
    QObject::connect(runner.get(), &tuvek::RollRunner::Stopped, &window,
                     [&] { showResults(lastCompleted); });
    QObject::connect(runner.get(), &tuvek::RollRunner::Overflowed, &window,
                     [&] { showResults(lastCompleted); });

    // Posting times of the key presses not yet handled, oldest first.
    std::mutex postedMutex;
    std::deque<Clock::time_point> posted;
    const auto postedAt = [&] {
        const std::lock_guard lock(postedMutex);
        const Clock::time_point at = posted.front();
        posted.pop_front();
        return at;
    };
    std::vector<double> besideRun;
    std::vector<double> restarting;
    std::vector<double> startAlone;
    const auto done = [&] {
        if (static_cast<int>(besideRun.size()) == keystrokes &&
            static_cast<int>(restarting.size()) == keystrokes) {
            QApplication::quit();
        }
    };

    const auto start = [&] {
        runner->Start({outer->text().toStdString(), "0", "0,0001", "63", "100"}, separator);
    };
    QObject::connect(unconnected, &QLineEdit::textChanged, &window, [&] {
        besideRun.push_back(Milliseconds(Clock::now() - postedAt()));
        done();
    });
    QObject::connect(outer, &QLineEdit::textChanged, &window, [&] {
        const Clock::time_point began = Clock::now();
        start();
        const Clock::time_point handled = Clock::now();
        restarting.push_back(Milliseconds(handled - postedAt()));
        startAlone.push_back(Milliseconds(handled - began));
        done();
    });

    // For comparison: what the longest everyday run, still on this thread, costs a key.
    const Clock::time_point atOnceBegan = Clock::now();
    runner->Start({"200", "20", "0,0001", "63", "100"}, separator);
    const double atOnce = Milliseconds(Clock::now() - atOnceBegan);

    window.show();
    start();
    if (!runner->IsRunning()) {
        std::fprintf(stderr, "the first run did not go to a worker\n");
        return 1;
    }
    // A key event made on another thread would otherwise create the keyboard device there,
    // as a child of the application on the wrong thread.
    const QInputDevice* keyboard = QInputDevice::primaryKeyboard();

    std::thread feeder([&] {
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> interval(meanInterval / 2, meanInterval * 3 / 2);
        const auto type = [&](QLineEdit* field, int i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(interval(random)));
            const bool erase = i % 2 == 0;
            const int key = erase ? Qt::Key_Backspace : Qt::Key_9;
            const QString text = erase ? QString() : QStringLiteral("9");
            {
                const std::lock_guard lock(postedMutex);
                posted.push_back(Clock::now());
            }
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QCoreApplication::postEvent(field, new QKeyEvent(type, key, Qt::NoModifier, 0, 0, 0,
                                                                 text, false, 1, keyboard));
            }
        };
        // Let the first run get going and the window settle.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < keystrokes; ++i) {
            type(unconnected, i);
        }
        for (int i = 0; i < keystrokes; ++i) {
            type(outer, i);
        }
    });

    const Clock::time_point began = Clock::now();
    QApplication::exec();
    const double seconds = Milliseconds(Clock::now() - began) / 1000.0;
    feeder.join();

    const bool stillRunning = runner->IsRunning();
    const Clock::time_point destroying = Clock::now();
    runner.reset();
    const double destroyed = Milliseconds(Clock::now() - destroying);

    std::printf("2 x %d keystrokes, about %d ms apart, in %.1f s; %u hardware threads\n",
                keystrokes, meanInterval, seconds, std::thread::hardware_concurrency());
    std::printf("%d progress reports shown\n", progressReports);
    PrintLine("1. beside a run, posted to handled:", besideRun);
    PrintLine("2. restarting, posted to handled:", restarting);
    PrintLine("   of which the change and Start:", startAlone);
    std::printf("a run at once of 900 000 passes (\"200\", \"20\", \"0,0001\"): %.3f ms\n", atOnce);
    std::printf("runner destroyed %s in %.3f ms\n", stillRunning ? "during a run" : "idle",
                destroyed);
    return 0;
}
