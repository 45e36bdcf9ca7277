#include "Application.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <new>

#include "Base.h"
#include "DecimalSeparator.h"
#include "HandlerGuard.h"
#include "UpDown.h"
#include "extended/Exception.h"
#include "extended/FloatingPointEnvironment.h"

namespace tuvek {

namespace {

Application::ErrorBoxPresenter& Presenter() {
    static Application::ErrorBoxPresenter presenter;
    return presenter;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    SetUpFloatingPointEnvironment();
    DecimalSeparator::ReadFromLocale();
    setApplicationName(QStringLiteral("tuvek"));
    // The title: the taskbar entry and the caption of every error box, also of one raised
    // while the window is being created.
    setApplicationDisplayName(QStringLiteral("Tuvek"));
    // The desktop entry's name, by which a Wayland compositor matches the window to its
    // menu entry and icon.
    setDesktopFileName(QStringLiteral("org.example.Tuvek"));
    setWindowIcon(TFormBase::MainIcon());
    InstallCzechStandardTexts();
    HandlerGuard::SetReporter(&Application::ReportHandlerError);
}

void Application::InstallCzechStandardTexts() {
    // The window is Czech whatever the user's locale, and so are the toolkit's own texts in
    // it (the fields' context menu, the buttons of boxes): Qt's Czech translation, from
    // Qt's own folder. Without it they stay English.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_cs"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    } else {
        delete translator;
    }
}

Application::~Application() {
    DestroyFormBase();
    HandlerGuard::SetReporter({});
}

int Application::Run() {
    try {
        CreateFormBase();
        FormBase->show();
        exec();
    } catch (const Exception& error) {
        ShowErrorBox(error);
    } catch (const std::bad_alloc&) {
        ShowErrorBox(Exception("Out of memory"));
    } catch (const std::exception& error) {
        ShowErrorBox(Exception(error.what()));
    }
    return 0;
}

void Application::CreateFormBase() {
    DestroyFormBase();
    formBase_ = std::make_unique<TFormBase>();
    FormBase = formBase_.get();
}

void Application::DestroyFormBase() noexcept {
    FormBase = nullptr;
    formBase_.reset();
}

void Application::ShowErrorBox(const Exception& error) {
    QMessageBox box(QMessageBox::Critical, applicationDisplayName(), ErrorBoxText(error.Message()),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setAccessibleName(applicationDisplayName());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setObjectName(QStringLiteral("ErrorBoxOk"));
        ok->setAccessibleName(QStringLiteral("OK"));
    }
    if (const ErrorBoxPresenter& presenter = Presenter()) {
        presenter(box);
    } else {
        box.exec();
    }
}

void Application::ReportHandlerError(const Exception& error) {
    // A press in progress ends with the error, so that no control goes on acting on it: a
    // held step button would otherwise step again at its next repetition, and raise the
    // same error again, box after box.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    UpDown::CancelHeldPress();
    if (dynamic_cast<const EAbort*>(&error) != nullptr) {
        return;
    }
    // A trapped fault may have left the floating-point unit in any state.
    SetUpFloatingPointEnvironment();
    ShowErrorBox(error);
}

QString Application::ErrorBoxText(const std::string& message) {
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return QString::fromStdString(text);
}

void Application::SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
    Presenter() = std::move(presenter);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        ReportHandlerError(error);
    } catch (const std::exception& error) {
        ReportHandlerError(Exception(error.what()));
    }
    return false;
}

bool Application::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        DecimalSeparator::ReadFromLocale();
    }
    return QApplication::event(event);
}

}  // namespace tuvek
