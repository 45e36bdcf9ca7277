#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <chrono>
#include <cstdint>
#include <memory>

#include "RollCalculation.h"

namespace tuvek {

// Runs the recalculation so that no input can freeze the window. Inputs that a user can
// type make the roll's loop run for billions of passes ("999999", "0", "0,0001": about
// 5e9) or for ever; the calculation plans the loop exactly before walking it, so the
// runner knows at once how long a run will take.
//
// A run of at most kSynchronousPassLimit passes runs on the calling thread, inside Start,
// exactly as a recalculation always did: Finished is emitted, or EOverflow thrown, before
// Start returns, so a step that recalculates twice still does so twice in a row. A loop
// that never ends is almost always settled by the plan (PassCount() is 0), so its "∞"
// results come at once as well. A longer run goes to a worker thread: Start emits Started
// and returns, Progress follows now and then, and Finished or Overflowed ends it, all on
// the thread that owns the runner.
//
// Every Start stops the run under way first, and nothing of a stopped run ever arrives
// afterwards, even what its worker had already sent on its way. Workers are never waited
// for: a stopped one notices its flag within one chunk of 2^20 passes and ends on its own,
// so destroying the runner, or quitting the program, returns at once.
//
// Keeping the results of the last completed run is the window's business: it shows them
// again on Stopped and on Overflowed.
//
//   runner.Start({"200", "20", "0,12", "63", "100"}, ',');
//       Finished("258,836", "4108,5", "749,0", "43,14") before Start returns
//   runner.Start({"999999", "0", "0,0001", "63", "100"}, ',');
//       Started before Start returns; Progress(1), Progress(2), …;
//       Finished about half a minute later
//   runner.Start({"200", "20", "1E-15", "63", "100"}, ',');
//       Finished("∞", "∞", "∞", "∞", neverEnds) before Start returns
//   runner.Start({"1E309", "20", "0,12", "63", "100"}, ',');   throws EOverflow
class RollRunner : public QObject {
    Q_OBJECT

public:
    // Runs of at most this many passes stay on the calling thread: a few milliseconds with
    // either extended type. The 900 000 passes of a thickness of 0,0001 with the default
    // diameters are among them, as are all the everyday ones.
    static constexpr std::uint64_t kSynchronousPassLimit = 1'000'000;

    // The least time between two progress reports of a worker, so that the window
    // repaints its labels a few times a second rather than at every chunk.
    static constexpr std::chrono::milliseconds kProgressInterval{200};

    // What each of the four result labels shows while a run is under way; %1 is the
    // percent of the passes walked. The blank before the percent sign is a no-break space.
    static constexpr QStringView kBusyTextPattern = u"Počítám… %1\u00A0%";

    // The tooltip of the four result labels while they show "∞".
    static constexpr QStringView kNeverEndsToolTip =
        u"Tloušťka etikety je vůči průměrům role příliš malá, role by nikdy neskončila.";

    // kBusyTextPattern with `percent` filled in: BusyText(37) is "Počítám… 37 %".
    static QString BusyText(int percent);

    explicit RollRunner(QObject* parent = nullptr);
    // Stops the run under way without waiting for its worker and without any signal.
    ~RollRunner() override;

    RollRunner(const RollRunner&) = delete;
    RollRunner& operator=(const RollRunner&) = delete;

    // Stops the run under way (Stopped), then reads, tests and plans the texts on the
    // calling thread and runs them, at once or on a worker (see above). Throws EOverflow
    // for a text beyond the double range and for a run at once that overflows; of the
    // signals only Stopped, for the run that was under way, may have come before.
    void Start(const RollTexts& texts, char separator);

    // Stops the run under way, if any, and emits Stopped; none of its signals follow.
    void Stop();

    // A run is under way on a worker: Started came, and neither Finished, Overflowed nor
    // Stopped since.
    bool IsRunning() const noexcept { return job_ != nullptr; }

signals:
    // A run went to a worker; the labels can show BusyText(0). Emitted inside Start.
    void Started();
    // The run under way has walked `percent` of its passes, from 1 to 100, rising.
    void Progress(int percent);
    // A run completed: the four texts to write, exactly as a run on the calling thread
    // would have given them. Emitted inside Start for a run at once.
    void Finished(const tuvek::RollResults& results);
    // The run under way left the double range in its walk (EOverflow); it has no results.
    void Overflowed();
    // The run under way was stopped, by Stop or by Start, and has no results. Emitted at
    // once, inside that call.
    void Stopped();

private:
    // What a run on a worker shares with the runner; it lives as long as either holds it.
    struct Job;

    static void Work(const std::shared_ptr<Job>& job);
    // Hands `delivery` to the runner's thread, unless the runner has let go of the job.
    template <class Delivery>
    static void Post(const std::shared_ptr<Job>& job, Delivery delivery);
    // Stops the job under way and cuts it off from the runner; true if there was one.
    bool Release() noexcept;

    std::shared_ptr<Job> job_;
};

}  // namespace tuvek
