#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

class QMessageBox;

namespace tuvek {

class Exception;
class TFormBase;

// The application object and the program's entry: it titles the application "Tuvek",
// creates the one window FormBase, runs the event loop until that window is closed and
// ends with 0. It also owns the error display: every error that escapes a handler of the
// window, or the start-up itself, is shown in one modal box, after which the program goes
// on (or, at start-up, ends).
class Application : public QApplication {
    Q_OBJECT

public:
    // What shows the error box. The default runs it modally; tests look at it instead.
    using ErrorBoxPresenter = std::function<void(QMessageBox& box)>;

    // Sets up the floating-point environment, reads the decimal separator from the
    // user's locale, sets the title and installs Qt's Czech texts; installs the guard of
    // the window's handlers.
    Application(int& argc, char** argv);
    ~Application() override;

    // The entry: creates the window, runs the event loop, shows an error that escapes
    // either, and returns the exit code, which is always 0.
    int Run();

    // Creates FormBase, still hidden; the window's FormCreate has run when it returns.
    // On failure FormBase stays null and the error passes on.
    void CreateFormBase();
    // Ends the window, as the teardown does; FormBase is null afterwards.
    void DestroyFormBase() noexcept;

    // The modal error box: caption the application's title, the error's message with the
    // full stop of ErrorBoxText, one OK button, the error icon.
    static void ShowErrorBox(const Exception& error);
    // The guard's report of an error that escaped a handler: ends any mouse capture and
    // the press of a held step button, then shows the error, unless it is the silent
    // EAbort.
    static void ReportHandlerError(const Exception& error);

    // The message as the box shows it: a full stop is appended when the message is not
    // empty and its last character codes above ".".
    //
    //   ErrorBoxText("Floating point overflow")   "Floating point overflow."
    //   ErrorBoxText("Done!")                     "Done!"
    //   ErrorBoxText("")                          ""
    static QString ErrorBoxText(const std::string& message);

    static void SetErrorBoxPresenter(ErrorBoxPresenter presenter);

    // Last resort only: the handlers catch their own errors, so none should ever arrive
    // here through the toolkit's frames.
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // The platform announces a change of the user's locale: the decimal separator is read
    // again, and no text is rewritten.
    bool event(QEvent* event) override;

private:
    void InstallCzechStandardTexts();

    std::unique_ptr<TFormBase> formBase_;
};

}  // namespace tuvek
