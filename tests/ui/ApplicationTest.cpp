/*
 * Tests the application object and its error reporting by provoking errors and comparing the
 * boxes, labels and messages that result. Before each test a fresh catcher starts recording error
 * boxes, and afterwards the catcher and the main window are dropped, so no test sees another's
 * boxes or form. Errors come in three ways: handed straight to the reporting calls, thrown inside
 * a guarded handler, or raised by texts put into the window's fields. Tests that use the shared
 * window reach it through the global FormBase, which has to be null again before the next test
 * creates it.
 */
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "Application.h"
#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "FieldEdit.h"
#include "HandlerGuard.h"
#include "MnemonicButton.h"
#include "NoDisplayExit.h"
#include "UpDown.h"
#include "WindowTest.h"
#include "calculation/RollCalculation.h"
#include "extended/Exception.h"
#include "extended/FloatingPointEnvironment.h"

namespace tuvek {

namespace {

Q_LOGGING_CATEGORY(TestCategory, "tuvek.test")

}  // namespace

// Qt Test runs the private slots as tests, apart from init and cleanup, which surround each test
// and each data row, and the _data slots, which supply the rows. Helpers therefore belong in the
// plain private section at the end.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The expected figures, such as "258,836", and typed numbers depend on this separator, so
        // it is set again for each test.
        DecimalSeparator::Set(',');
        boxes_.emplace();
    }

    void cleanup() {
        // This also runs after tests that dropped the catcher or the form themselves, or never
        // made a form. Resetting an empty optional does nothing, and DestroyFormBase is likewise
        // called with no form present.
        boxes_.reset();
        App()->DestroyFormBase();
    }

    void TitledTuvekWithItsIcon() {
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Tuvek"));
        QVERIFY(!QApplication::windowIcon().isNull());
        // QIcon may return a smaller pixmap than the one asked for, so the size comparison shows
        // that an image of at least 32 by 32 is there.
        QCOMPARE(QApplication::windowIcon().pixmap(QSize(32, 32)).size(), QSize(32, 32));
    }

    void StandardTextsAreCzechWhateverTheLocale() {
        // The tests run in the C locale.
        QLineEdit edit;
        // The caller owns the menu that Qt creates here. Being declared after the line edit, it is
        // destroyed before it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                // Without the shortcut that follows a tab.
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
            }
        }
        QCOMPARE(texts, (QStringList{"&Zpět", "&Znovu", "&Vyjmout", "&Kopírovat", "&Vložit",
                                     "Smazat", "Vybrat vše"}));
    }

    // The rows fit a split by the character code of the last character: up to the full stop (0x2E)
    // the text stays as it is, above it a full stop is added. Hence comma (0x2C) and minus (0x2D)
    // get none, while slash (0x2F), the next code, does.
    void FullStopRule_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("word") << QByteArray("Floating point overflow")
                              << QStringLiteral("Floating point overflow.");
        QTest::newRow("full stop") << QByteArray("Done.") << QStringLiteral("Done.");
        QTest::newRow("exclamation") << QByteArray("Done!") << QStringLiteral("Done!");
        QTest::newRow("blank") << QByteArray("Done ") << QStringLiteral("Done ");
        QTest::newRow("parenthesis") << QByteArray("(x)") << QStringLiteral("(x)");
        QTest::newRow("comma") << QByteArray("a,") << QStringLiteral("a,");
        QTest::newRow("minus") << QByteArray("a-") << QStringLiteral("a-");
        QTest::newRow("slash") << QByteArray("a/") << QStringLiteral("a/.");
        QTest::newRow("digit") << QByteArray("1") << QStringLiteral("1.");
        QTest::newRow("quote") << QByteArray("'x' is not a valid floating point value")
                               << QStringLiteral("'x' is not a valid floating point value.");
        // The last letter is two bytes in UTF-8, C4 8D. Where char is signed the final byte is
        // negative, so a plain comparison of bytes would put it below the full stop and add
        // nothing.
        QTest::newRow("non-ASCII")
            << QByteArray("Chyba výpočtu č") << QStringLiteral("Chyba výpočtu č.");
        // There is no last character to judge, and the text stays empty rather than becoming a
        // lone full stop.
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void FullStopRule() {
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        QCOMPARE(Application::ErrorBoxText(message.toStdString()), shown);
    }

    void ErrorBoxIsModalWithOkAndTheErrorIcon() {
        Application::ShowErrorBox(EOverflow());
        // QCOMPARE leaves the test function when it fails, so checking the count first keeps the
        // indexing below in range.
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].caption, QStringLiteral("Tuvek"));
        QCOMPARE(Boxes()[0].text, QStringLiteral("Floating point overflow."));
        QCOMPARE(Boxes()[0].icon, QMessageBox::Critical);
        QCOMPARE(Boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Boxes()[0].modality, Qt::ApplicationModal);
        Application::ShowErrorBox(Exception(""));
        QCOMPARE(Boxes()[1].text, QString());
    }

    void RealErrorBoxReturnsOnOk() {
        // With the catcher gone, a real message box opens.
        boxes_.reset();
        QString shownText;
        // The timer has to be set before the call, because ShowErrorBox returns only once the box
        // is closed. The lambda runs in the box's own event loop, and its click on OK is what lets
        // the call return.
        QTimer::singleShot(0, this, [&shownText] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shownText = box->text();
            QCOMPARE(box->objectName(), QStringLiteral("ErrorBox"));
            QCOMPARE(box->buttons().size(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        Application::ShowErrorBox(EZeroDivide());
        QCOMPARE(shownText, QStringLiteral("Floating point division by zero."));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void NoDisplayLine_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("line");
        QTest::newRow("X11") << ":99"
                             << ""
                             << ""
                             << "tuvek: cannot open the display \":99\"";
        QTest::newRow("Wayland") << ""
                                 << "wayland-1"
                                 << ""
                                 << "tuvek: cannot open the display \"wayland-1\"";
        QTest::newRow("both") << ":0"
                              << "wayland-0"
                              << ""
                              << "tuvek: cannot open the display \":0\" or \"wayland-0\"";
        QTest::newRow("none")
            << ""
            << ""
            << ""
            << "tuvek: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        // A named platform is added in parentheses after the usual line, whether a display is
        // named or, as in the next row, none is.
        QTest::newRow("platform named")
            << ":99"
            << ""
            << "xcb"
            << "tuvek: cannot open the display \":99\" (QT_QPA_PLATFORM=xcb)";
        QTest::newRow("platform named, no display")
            << ""
            << ""
            << "wayland"
            << "tuvek: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(QT_QPA_PLATFORM=wayland)";
    }

    void NoDisplayLine() {
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, platform);
        QFETCH(QString, line);
        QCOMPARE(NoDisplayExit::Message(display, waylandDisplay, platform), line);
    }

    // What Qt says while the application object is built reaches the handler that was
    // there before, in order and with its category, once the start has gone well.
    void MessagesOfAGoodStartArePassedOn() {
        // A Qt message handler is a plain function pointer, so the lambda can't capture and has to
        // write to a static. The list outlives the test and is therefore cleared first.
        static QStringList received;
        received.clear();
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                // The type is printed as its number: a warning is 1, giving "1 default first", and
                // an info message is 4, giving "4 tuvek.test second".
                received << QStringLiteral("%1 %2 %3")
                                .arg(int(type))
                                .arg(QLatin1String(context.category), text);
            });
        {
            // While this object lives it holds messages back; its destructor at the end of the
            // block hands them to the handler installed above. That is why the list is still empty
            // inside the block.
            const NoDisplayExit noDisplayExit;
            qWarning("first");
            qCInfo(TestCategory) << "second";
            QVERIFY(received.isEmpty());
        }
        // Put back before the comparison, since a failing QCOMPARE would return with the test's
        // handler still installed.
        qInstallMessageHandler(before);
        QCOMPARE(received,
                 (QStringList{QStringLiteral("%1 default first").arg(int(QtWarningMsg)),
                              QStringLiteral("%1 tuvek.test second").arg(int(QtInfoMsg))}));
    }

    void AbortIsSilent() {
        Application::ReportHandlerError(EAbort());
        QVERIFY(Boxes().empty());
        // The same error, now thrown through the guard, which must swallow it without a box too.
        HandlerGuard::Run([] { throw EAbort(); });
        QVERIFY(Boxes().empty());
    }

    void GuardShowsWhatEscapesAHandler() {
        bool after = false;
        // The throw leaves the lambda at once, so the flag stays false, while Run itself returns
        // normally and the test goes on.
        HandlerGuard::Run([&after] {
            throw EInvalidOp();
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].text, QStringLiteral("Invalid floating point operation."));
        // An exception from outside the program's own hierarchy is shown as well, with its what()
        // text under the same full stop rule.
        HandlerGuard::Run([] { throw std::runtime_error("Standard library"); });
        QCOMPARE(Boxes().size(), std::size_t{2});
        QCOMPARE(Boxes()[1].text, QStringLiteral("Standard library."));
        // Handling the errors must leave the floating-point environment as the calculations need
        // it.
        QVERIFY(FloatingPointEnvironmentIsSetUp());
    }

    void ReportEndsAMouseCapture() {
        QWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Qt lets only a visible widget grab the mouse, hence the wait above. Until released, the
        // grab would send all mouse events to this widget.
        widget.grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), &widget);
        Application::ReportHandlerError(EOverflow());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
        QCOMPARE(Boxes().size(), std::size_t{1});
    }

    void ReportEndsTheHeldPressOfAStepButton() {
        QWidget window;
        auto* upDown = new UpDown(&window);
        upDown->setObjectName(QStringLiteral("UpDown"));
        upDown->setGeometry(0, 0, 16, 22);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int steps = 0;
        connect(upDown, &UpDown::Clicked, this, [&steps] { ++steps; });
        // The button is 22 high, so y = 4 lies in its upper half and y = 16, pressed further down,
        // in its lower half.
        QTest::mousePress(upDown, Qt::LeftButton, {}, QPoint(8, 4));
        QVERIFY(upDown->IsHeld());
        // Even the silent error ends it.
        Application::ReportHandlerError(EAbort());
        QVERIFY(!upDown->IsHeld());
        QVERIFY(Boxes().empty());
        QTest::mouseRelease(upDown, Qt::LeftButton, {}, QPoint(8, 4));
        // Press, report and release together give one step: ending the hold neither loses the step
        // nor lets the late release add another.
        QCOMPARE(steps, 1);

        QTest::mousePress(upDown, Qt::LeftButton, {}, QPoint(8, 16));
        HandlerGuard::Report(EOverflow());
        QVERIFY(!upDown->IsHeld());
        QCOMPARE(Boxes().size(), std::size_t{1});
        QTest::mouseRelease(upDown, Qt::LeftButton, {}, QPoint(8, 16));
        QCOMPARE(steps, 2);
    }

    void OverflowInAFieldShowsOneBoxAndKeepsTheResults() {
        TFormBase& form = CreateAndShow();
        // Focus given with the Tab reason selects the whole text of a line edit, so the typed keys
        // replace the old value.
        form.EditRychlost->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form.EditRychlost, QStringLiteral("1E30"));
        const QStringList before = ResultsOf(form);
        QCOMPARE(before[0], QStringLiteral("258,836"));
        QVERIFY(Boxes().empty());

        // One more digit turns 1E30 into 1E309, beyond the largest double of about 1.8E308.
        QTest::keyClick(form.EditRychlost, Qt::Key_9);
        QCOMPARE(form.EditRychlost->text(), QStringLiteral("1E309"));
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].caption, QStringLiteral("Tuvek"));
        QCOMPARE(Boxes()[0].text, QStringLiteral("Floating point overflow."));
        QCOMPARE(ResultsOf(form), before);

        // The window goes on working.
        QVERIFY(form.isVisible());
        form.EditRychlost->selectAll();
        // The field is recalculated on the way through "1" and "10" too, and none of these adds a
        // box.
        QTest::keyClicks(form.EditRychlost, QStringLiteral("100"));
        QCOMPARE(ResultsOf(form), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
        QCOMPARE(Boxes().size(), std::size_t{1});
    }

    void OverflowInTheLoopShowsOneBoxAndKeepsTheResults() {
        TFormBase& form = CreateAndShow();
        // a roll of a few turns with large figures, then one whose length leaves the double
        // range after some 6e7 passes
        form.EditTloustka->SetText(QStringLiteral("1E299"));
        // The thickness goes in first. With this diameter and the small starting thickness the
        // diameter would hardly fall, and the length would overflow already here.
        form.EditVnejsi->SetText(QStringLiteral("1E300"));
        const QStringList completed = ResultsOf(form);
        // The expected texts come from the calculation itself, so this checks that the window
        // passes its fields on and shows the turns and length in the right labels.
        const RollResults expected = CalculateRoll({"1E300", "20", "1E299", "63", "100"}, ',');
        QCOMPARE(completed[2], QString::fromStdString(expected.turns));
        QCOMPARE(completed[0], QString::fromStdString(expected.length));
        QVERIFY(Boxes().empty());
        // Each turn adds about π · 1E300 to the length, so 1.8E308 is passed after about 5.7E7
        // turns. By then the diameter has fallen by only some 1E298, so the loop can't end first
        // at the core.
        form.EditTloustka->SetText(QStringLiteral("1E290"));
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].text, QStringLiteral("Floating point overflow."));
        QCOMPARE(ResultsOf(form), completed);
    }

    void OverflowSetByTheProgram() {
        TFormBase& form = CreateAndShow();
        // The value is set by a call instead of keys, and the overflow is reported in the same
        // way, with the first results left standing.
        form.EditVnejsi->SetText(QStringLiteral("1E309"));
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(ResultsOf(form), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
    }

    void ErrorEscapingFormCreateIsShownAndTheWindowOpens() {
        int runs = 0;
        // The calculation is replaced by one that throws. Its return type has to be written out,
        // because a body without a return statement would be deduced as void.
        TFormBase form(nullptr, [&runs](const RollTexts&, char) -> RollResults {
            ++runs;
            throw EOverflow();
        });
        // The constructor calculates once and completes despite the error, which is shown instead
        // of reaching the test.
        QCOMPARE(runs, 1);
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].caption, QStringLiteral("Tuvek"));
        QCOMPARE(Boxes()[0].text, QStringLiteral("Floating point overflow."));
        // The labels keep their design caption.
        QCOMPARE(ResultsOf(form), (QStringList{"0", "0", "0", "0"}));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.isVisible());
    }

    void CreateFormBaseSetsTheReference() {
        QVERIFY(FormBase == nullptr);
        App()->CreateFormBase();
        QVERIFY(FormBase != nullptr);
        // Creating the form already fills in the results but leaves it hidden; showing it is up to
        // Run.
        QVERIFY(!FormBase->isVisible());
        QCOMPARE(ResultsOf(*FormBase), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
        App()->DestroyFormBase();
        QVERIFY(FormBase == nullptr);
    }

    void RunShowsTheWindowAndEndsWithZero_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Konec clicked") << QStringLiteral("click");
        QTest::newRow("Alt+K in a field") << QStringLiteral("alt+k");
        QTest::newRow("closed") << QStringLiteral("close");
    }

    void RunShowsTheWindowAndEndsWithZero() {
        QFETCH(QString, how);
        bool shown = false;
        // Queued before Run, this fires once Run's event loop is going, when the form has to exist
        // and be visible. The captured reference stays valid because Run returns before this
        // function does.
        QTimer::singleShot(0, this, [&shown, how] {
            QVERIFY(FormBase != nullptr);
            shown = FormBase->isVisible();
            if (how == QLatin1String("click")) {
                FormBase->ButtonKonec->click();
            } else if (how == QLatin1String("alt+k")) {
                // The key press needs an active window and a focused field, since the point is
                // that Alt+K works from inside a field.
                FormBase->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(FormBase));
                FormBase->EditRoztec->setFocus(Qt::TabFocusReason);
                QTest::keyClick(FormBase->EditRoztec, Qt::Key_K, Qt::AltModifier);
            } else {
                FormBase->close();
            }
        });
        // A window that stayed open would keep Run() from returning.
        bool timedOut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Closing the window lets Run return after ten seconds, so a hang becomes a failure at the
        // timedOut check.
        connect(&watchdog, &QTimer::timeout, this, [&timedOut] {
            timedOut = true;
            FormBase->close();
        });
        watchdog.start(10000);
        QCOMPARE(App()->Run(), 0);
        QVERIFY(!timedOut);
        QVERIFY(shown);
        // The form is only hidden when Run returns, not deleted, so it can still be examined;
        // cleanup destroys it.
        QVERIFY(!FormBase->isVisible());
        QVERIFY(Boxes().empty());
    }

private:
    // The cast is unchecked: the test program's application object has to be an Application.
    static Application* App() { return static_cast<Application*>(qApp); }

    TFormBase& CreateAndShow() {
        App()->CreateFormBase();
        FormBase->show();
        FormBase->activateWindow();
        // QVERIFY contains a bare return, which a function returning a reference can't have, so it
        // sits in a void lambda. A failure is recorded, but this function still carries on and
        // returns the form.
        [] { QVERIFY(QTest::qWaitForWindowActive(FormBase)); }();
        return *FormBase;
    }

    // Must not be called after boxes_ has been reset, as it dereferences the optional without a
    // check.
    const std::vector<ErrorBoxCatcher::Box>& Boxes() const { return boxes_->Boxes(); }

    // Optional so that each test gets a new catcher and a test can drop it midway to see a real
    // box.
    std::optional<ErrorBoxCatcher> boxes_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::ApplicationTest)

#include "ApplicationTest.moc"
