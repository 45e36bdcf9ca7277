#pragma once

// What the tests of the window share: their main(), the window's texts as lists, and a
// catcher of error boxes.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <vector>

#include "Application.h"
#include "AutoSizeLabel.h"
#include "Base.h"
#include "FieldEdit.h"
#include "calculation/RollCalculation.h"

// The main() of a window test, as QTEST_MAIN writes it, but with the program's own
// application object: its guard of the handlers, its error display and its translations.
#define TUVEK_WINDOW_TEST_MAIN(TestObject)          \
    int main(int argc, char* argv[]) {              \
        tuvek::Application application(argc, argv); \
        QTEST_SET_MAIN_SOURCE_PATH                  \
        TestObject test;                            \
        return QTest::qExec(&test, argc, argv);     \
    }

namespace tuvek {

// Whether Qt's own setText can be called on a widget. The window's fields and labels hide
// it: it would cut a field's long program text to the typed limit, and leave a label at
// its old size with its old accessible name.
template <class Widget>
concept HasQtSetText = requires(Widget& widget) {
    widget.setText(QString());
};

// The four results that the window shows: length, labels, turns, time.
inline QStringList ResultsOf(const TFormBase& form) {
    return {form.LabelDelka->text(), form.LabelEtiket->text(), form.LabelOtacek->text(),
            form.LabelCas->text()};
}

// The four results that the calculation gives for `texts`; throws what it throws.
inline QStringList ResultsFor(const RollTexts& texts, char separator) {
    const RollResults results = CalculateRoll(texts, separator);
    return {QString::fromStdString(results.length), QString::fromStdString(results.labels),
            QString::fromStdString(results.turns), QString::fromStdString(results.time)};
}

// The texts of the five fields, as the calculation takes them.
inline RollTexts TextsOf(const TFormBase& form) {
    return {form.EditVnejsi->text().toStdString(), form.EditVnitrni->text().toStdString(),
            form.EditTloustka->text().toStdString(), form.EditRoztec->text().toStdString(),
            form.EditRychlost->text().toStdString()};
}

// While it exists, the error boxes of the application are taken here instead of being
// shown: what each would have shown is kept, and the call returns at once. Its end puts
// the modal box back.
class ErrorBoxCatcher {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality;
    };

    ErrorBoxCatcher() {
        Application::SetErrorBoxPresenter([this](QMessageBox& box) {
            boxes_.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
                              box.windowModality()});
        });
    }

    ~ErrorBoxCatcher() { Application::SetErrorBoxPresenter({}); }

    ErrorBoxCatcher(const ErrorBoxCatcher&) = delete;
    ErrorBoxCatcher& operator=(const ErrorBoxCatcher&) = delete;

    const std::vector<Box>& Boxes() const noexcept { return boxes_; }
    int Count() const noexcept { return static_cast<int>(boxes_.size()); }

    void Clear() noexcept { boxes_.clear(); }

    // The texts of the boxes, in the order shown.
    QStringList Texts() const {
        QStringList texts;
        for (const Box& box : boxes_) {
            texts << box.text;
        }
        return texts;
    }

private:
    std::vector<Box> boxes_;
};

}  // namespace tuvek
