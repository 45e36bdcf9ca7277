#pragma once

#include <QIcon>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "UpDown.h"
#include "calculation/RollCalculation.h"

class QGroupBox;
class QLabel;

namespace tuvek {

class AutoSizeLabel;
class DesignScale;
class FieldEdit;
class MnemonicButton;
class MouseLabel;

// The program's one window: on the left the about block (icon, version, description, the
// maker's details and web address), on the right the group box "Role" with the five input
// fields and the four results, a step button beside each field, and "&Konec" at the bottom
// right. It keeps no figures of its own: the inputs are the texts of the fields, the
// results the captions of the labels, and every change of a field recalculates them all.
//
// Every handler runs inside HandlerGuard, so an error that escapes one (EOverflow for a
// number beyond the range of a double) goes to the application's error display and the
// window goes on with whatever the handler left.
class TFormBase : public QWidget {
    Q_OBJECT

public:
    // The calculation that Vypocet runs: CalculateRoll, or another that tests give.
    using Calculation = std::function<RollResults(const RollTexts& texts, char separator)>;

    // Builds the components with their default texts, then runs FormCreate.
    explicit TFormBase(QWidget* owner = nullptr);
    TFormBase(QWidget* owner, Calculation calculation);
    ~TFormBase() override;

    // The components, in their declared order. The window owns them all.
    AutoSizeLabel* Label2;
    AutoSizeLabel* Label3;
    AutoSizeLabel* Label4;
    AutoSizeLabel* Label1;
    AutoSizeLabel* Label5;
    AutoSizeLabel* Label6;
    MouseLabel* LabelNuv;
    QLabel* Image1;
    AutoSizeLabel* Label8;
    AutoSizeLabel* Label9;
    AutoSizeLabel* Label10;
    MnemonicButton* ButtonKonec;
    QGroupBox* GroupBoxRole;
    FieldEdit* EditVnejsi;
    FieldEdit* EditVnitrni;
    AutoSizeLabel* Label7;
    AutoSizeLabel* Label11;
    AutoSizeLabel* Label12;
    FieldEdit* EditTloustka;
    AutoSizeLabel* Label13;
    FieldEdit* EditRoztec;
    AutoSizeLabel* Label14;
    FieldEdit* EditRychlost;
    AutoSizeLabel* Label15;
    AutoSizeLabel* LabelDelka;
    AutoSizeLabel* Label17;
    AutoSizeLabel* LabelEtiket;
    AutoSizeLabel* Label19;
    AutoSizeLabel* LabelOtacek;
    AutoSizeLabel* Label21;
    AutoSizeLabel* LabelCas;
    UpDown* UpDownRoztec;
    UpDown* UpDownVnejsi;
    UpDown* UpDownVnitrni;
    UpDown* UpDownTloustka;
    UpDown* UpDownRychlost;

    // The handlers. Each takes the sender of its event and ignores it.
    void FormCreate(QObject* sender);
    void EditVnejsiChange(QObject* sender);
    void EditVnitrniChange(QObject* sender);
    void EditTloustkaChange(QObject* sender);
    void EditRoztecChange(QObject* sender);
    void EditRychlostChange(QObject* sender);
    void ButtonKonecClick(QObject* sender);
    // A press of a step button's arrow that moved its counter: steps the field by its step
    // (1, or 0.1 for the thickness), up or down as `button` says.
    void UpDownVnejsiClick(QObject* sender, UpDown::Button button);
    void UpDownVnitrniClick(QObject* sender, UpDown::Button button);
    void UpDownTloustkaClick(QObject* sender, UpDown::Button button);
    void UpDownRoztecClick(QObject* sender, UpDown::Button button);
    void UpDownRychlostClick(QObject* sender, UpDown::Button button);
    // The web link: yellow while a mouse button is down on it, blue again on release, and a
    // click opens the maker's web address in the user's browser.
    void LabelNuvMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                           int x, int y);
    void LabelNuvMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y);
    void LabelNuvClick(QObject* sender);

    // The recalculation: the five field texts in, the four result captions out, at once
    // for every input. Throws EOverflow, and the labels then keep the results of the last
    // run. A roll that never ends shows "∞" in all four, with NeverEndsToolTip().
    void Vypocet();

    // The tooltip of the four result labels while they show "∞".
    static const QString& NeverEndsToolTip();

    // The maker's web address, with its scheme, as the build sets it: what a click on
    // LabelNuv opens.
    static QUrl WebAddress();

    // The application's main icon: the title bar, the taskbar and Image1. At 32 x 32 it is
    // the picture drawn for that size; sharp at the other sizes of a scaled screen, too.
    static QIcon MainIcon();

    // Where a window of `outerSize` (frame included) stands when centred on a desktop of
    // `desktopSize`: half the difference, truncated, never below 0.
    static QPoint CentredPosition(const QSize& desktopSize, const QSize& outerSize);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The components, in parts: the window itself, the about block and "&Konec", the group
    // box, and in it a caption and a field for each input of the roll and a caption and a
    // label for each result, built from the roll's tables (RollFields.h) in their order;
    // then a step button beside each field, and the Tab order.
    void BuildComponents();
    DesignScale BuildWindow();
    void BuildAboutBlock(const DesignScale& scale);
    void BuildGroupBoxRole(const DesignScale& scale);
    void BuildFields(const DesignScale& scale);
    void BuildResults(const DesignScale& scale);
    void BuildStepButtons(const DesignScale& scale);
    void SetTabOrder();
    void ConnectHandlers();
    void CentreOnDesktop();
    void CentreOnceFramed();
    // A step button's press on the field at `field` in kRollFields: the field takes the
    // focus, its number (0 when its text is none) plus its step is written back, and the
    // results are recalculated.
    void StepField(std::size_t field, UpDown::Button button);

    RollTexts ReadTexts() const;
    void ShowResults(const RollResults& results);

    Calculation calculation_;
    bool shownBefore_ = false;
    // The frame that the centring counted with, until the window manager tells its own.
    bool frameAwaited_ = false;
    QMargins centredFrame_;
};

// The one window, set by the application while the window exists.
extern TFormBase* FormBase;

}  // namespace tuvek
