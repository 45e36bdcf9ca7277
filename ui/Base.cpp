#include "Base.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "AutoSizeLabel.h"
#include "DecimalSeparator.h"
#include "DesignScale.h"
#include "FieldEdit.h"
#include "GroupBoxStyle.h"
#include "HandlerGuard.h"
#include "MakerDetails.h"
#include "MnemonicButton.h"
#include "MouseLabel.h"
#include "ResultLabel.h"
#include "UpDown.h"
#include "calculation/RollFields.h"
#include "text/NumberText.h"

// The icon lives in a static library, whose resources the linker would otherwise drop;
// Q_INIT_RESOURCE must be used outside any namespace.
static void InitIconResource() {
    Q_INIT_RESOURCE(tuvek);
}

namespace tuvek {

TFormBase* FormBase = nullptr;

namespace {

// The main icon as drawn, pixel by pixel, at its own 32 x 32, and the same picture as a
// scalable one for every other size.
constexpr char kIconPath[] = ":/icons/tuvek-32.png";
constexpr char kScalableIconPath[] = ":/icons/tuvek.svg";
// The sizes drawn from the scalable icon: title bars, task bars and window lists at 100,
// 150 and 200 %.
constexpr int kScaledIconSizes[] = {16, 24, 48, 64, 128};

// Assistive technologies announce the window as a window; as a plain widget it would be a
// filler.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object) {
    auto* window = qobject_cast<TFormBase*>(object);
    if (window == nullptr || className != QLatin1String(TFormBase::staticMetaObject.className())) {
        return nullptr;
    }
    return new QAccessibleWidget(window, QAccessible::Window);
}

void InstallWindowAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&WindowAccessible);
        return true;
    }();
    (void)installed;
}

// The link's colours: blue at rest, yellow while a mouse button is down on it.
constexpr QRgb kLinkColor = 0x0000FF;
constexpr QRgb kLinkPressedColor = 0xFFFF00;

// The tooltip of the results of a roll that never ends.
constexpr char kNeverEndsToolTip[] =
    "Tloušťka etikety je vůči průměrům role příliš malá, role by nikdy neskončila.";

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The design's "MS Sans Serif" 8 pt does not exist here: the desktop's own sans-serif at
// the same size stands in, and the layout follows its height. Its letters are mostly
// wider, though, and the layout has no room to spare (the longest caption nearly fills the
// group box): such a font is condensed to the design's widths, measured on that caption.
QFont WindowFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    const QString longestCaption = Utf8(kRollFields[field::kInner].caption);
    const int designWidth = DesignScale::Of(font).Pixels(111);
    const int width = QFontMetrics(font).horizontalAdvance(longestCaption);
    if (width > designWidth) {
        font.setStretch(std::max<int>(QFont::UltraCondensed, 100 * designWidth / width));
    }
    return font;
}

// While it exists, the toolkit's messages go nowhere.
class QuietMessages {
public:
    QuietMessages() : previous_(qInstallMessageHandler(&Discard)) {}
    ~QuietMessages() { qInstallMessageHandler(previous_); }

    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    static void Discard(QtMsgType /*type*/, const QMessageLogContext& /*context*/,
                        const QString& /*message*/) {}

    QtMessageHandler previous_;
};

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// The about block shows the web address without its scheme.
QString HostOf(std::string_view webAddress) {
    const QString address = Utf8(webAddress);
    const QString host = QUrl::fromUserInput(address).host();
    return host.isEmpty() ? address : host;
}

// The group box in the window, and the grid of its inputs and results, in design pixels:
// field i's caption stands kFieldSpacing x i below kFieldsTop and its field kBelowCaption
// below that; result j's caption stands kResultSpacing x j below kResultsTop, its label
// kBelowCaption below that; all at kInsideLeft.
constexpr int kGroupBoxLeft = 168;
constexpr int kGroupBoxTop = 8;
constexpr int kInsideLeft = 8;
constexpr int kFieldsTop = 16;
constexpr int kFieldSpacing = 40;
constexpr int kResultsTop = 224;
constexpr int kResultSpacing = 32;
constexpr int kBelowCaption = 16;
constexpr int kFieldWidth = 113;
constexpr int kFieldHeight = 21;
constexpr int kUpDownWidth = 16;

constexpr int FieldCaptionTop(std::size_t field) {
    return kFieldsTop + kFieldSpacing * static_cast<int>(field);
}

constexpr int FieldTop(std::size_t field) {
    return FieldCaptionTop(field) + kBelowCaption;
}

constexpr int ResultCaptionTop(std::size_t result) {
    return kResultsTop + kResultSpacing * static_cast<int>(result);
}

// The window's own names of each field's components and handlers, in the order of
// kRollFields: the caption's numbered name, the members that refer to the caption, the
// field and its step button once built, and the handlers of the field's change and of its
// step button.
struct FieldMembers {
    const char* captionName;
    AutoSizeLabel* TFormBase::*caption;
    FieldEdit* TFormBase::*edit;
    UpDown* TFormBase::*upDown;
    void (TFormBase::*change)(QObject*);
    void (TFormBase::*step)(QObject*, UpDown::Button);
};

constexpr FieldMembers kFieldMembers[] = {
    {"Label7", &TFormBase::Label7, &TFormBase::EditVnejsi, &TFormBase::UpDownVnejsi,
     &TFormBase::EditVnejsiChange, &TFormBase::UpDownVnejsiClick},
    {"Label11", &TFormBase::Label11, &TFormBase::EditVnitrni, &TFormBase::UpDownVnitrni,
     &TFormBase::EditVnitrniChange, &TFormBase::UpDownVnitrniClick},
    {"Label12", &TFormBase::Label12, &TFormBase::EditTloustka, &TFormBase::UpDownTloustka,
     &TFormBase::EditTloustkaChange, &TFormBase::UpDownTloustkaClick},
    {"Label13", &TFormBase::Label13, &TFormBase::EditRoztec, &TFormBase::UpDownRoztec,
     &TFormBase::EditRoztecChange, &TFormBase::UpDownRoztecClick},
    {"Label14", &TFormBase::Label14, &TFormBase::EditRychlost, &TFormBase::UpDownRychlost,
     &TFormBase::EditRychlostChange, &TFormBase::UpDownRychlostClick},
};
static_assert(std::size(kFieldMembers) == kFieldCount,
              "the window names the components and handlers of every field");

// The same for each result, in the order of kRollResults.
struct ResultMembers {
    const char* captionName;
    AutoSizeLabel* TFormBase::*caption;
    AutoSizeLabel* TFormBase::*result;
};

constexpr ResultMembers kResultMembers[] = {
    {"Label15", &TFormBase::Label15, &TFormBase::LabelDelka},
    {"Label17", &TFormBase::Label17, &TFormBase::LabelEtiket},
    {"Label19", &TFormBase::Label19, &TFormBase::LabelOtacek},
    {"Label21", &TFormBase::Label21, &TFormBase::LabelCas},
};
static_assert(std::size(kResultMembers) == kResultCount,
              "the window names the caption and the label of every result");

// The order in which the step buttons are made, that of the design: the pitch's first, then
// the others in the order of their fields. It is their order among the window's children,
// and so their tab order, though none of them takes the focus.
constexpr std::array<std::size_t, kFieldCount> StepButtonOrder() {
    std::array<std::size_t, kFieldCount> order{field::kPitch};
    std::size_t next = 1;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i != field::kPitch) {
            order[next++] = i;
        }
    }
    return order;
}

// A label of any kind, named and placed at its design position.
template <class Label>
Label* Placed(Label* created, const QString& name, const DesignScale& scale, int left, int top) {
    created->setObjectName(name);
    created->move(scale.Pixels(left), scale.Pixels(top));
    return created;
}

AutoSizeLabel* NewLabel(QWidget* parent, const char* name, const QString& caption,
                        const DesignScale& scale, int left, int top) {
    return Placed(new AutoSizeLabel(caption, parent), QString::fromLatin1(name), scale, left, top);
}

}  // namespace

TFormBase::TFormBase(QWidget* owner) : TFormBase(owner, CalculateRoll) {}

TFormBase::TFormBase(QWidget* owner, Calculation calculation)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      calculation_(std::move(calculation)) {
    BuildComponents();
    // The defaults are in place before any handler is connected, so building the window
    // raises no change.
    ConnectHandlers();
    HandlerGuard::Run([this] { FormCreate(this); });
}

TFormBase::~TFormBase() = default;

void TFormBase::BuildComponents() {
    const DesignScale scale = BuildWindow();
    BuildAboutBlock(scale);
    BuildGroupBoxRole(scale);
    BuildFields(scale);
    BuildResults(scale);
    BuildStepButtons(scale);
    SetTabOrder();
}

DesignScale TFormBase::BuildWindow() {
    InstallWindowAccessible();
    setObjectName(QStringLiteral("FormBase"));
    setWindowTitle(QStringLiteral("Tuvek"));
    setAccessibleName(QStringLiteral("Tuvek"));
    setAccessibleDescription(QStringLiteral("Výpočet etiket na roli"));
    setWindowIcon(MainIcon());
    setFont(WindowFont());
    const DesignScale scale = DesignScale::Of(font());
    setFixedSize(scale.Size(316, 399));
    return scale;
}

void TFormBase::BuildAboutBlock(const DesignScale& scale) {
    const QFont bold = Bold(font());
    Label2 = NewLabel(this, "Label2", Utf8(maker::kCompany), scale, 48, 64);
    Label2->setFont(bold);
    Label3 = NewLabel(this, "Label3", Utf8(maker::kStreet), scale, 48, 80);
    Label4 = NewLabel(this, "Label4", Utf8(maker::kCity), scale, 48, 96);
    Label1 =
        NewLabel(this, "Label1", QStringLiteral("tel.: ") + Utf8(maker::kPhone), scale, 48, 112);
    Label5 = NewLabel(this, "Label5", QStringLiteral("fax: ") + Utf8(maker::kFax), scale, 48, 128);
    Label6 = NewLabel(this, "Label6", Utf8(maker::kEmail), scale, 48, 144);
    LabelNuv = Placed(new MouseLabel(HostOf(maker::kWeb), this), QStringLiteral("LabelNuv"), scale,
                      48, 160);
    QFont underlined = font();
    underlined.setUnderline(true);
    LabelNuv->setFont(underlined);
    LabelNuv->SetFontColor(QColor(kLinkColor));
    LabelNuv->setCursor(Qt::PointingHandCursor);
    LabelNuv->SetAddress(WebAddress());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(scale.Rect(6, 8, 33, 33));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(MainIcon().pixmap(QSize(32, 32)));
    Image1->setAccessibleName(QStringLiteral("Tuvek"));
    Image1->setFocusPolicy(Qt::NoFocus);

    Label8 = NewLabel(this, "Label8", QStringLiteral("Freeware"), scale, 48, 42);
    Label9 = NewLabel(this, "Label9", QStringLiteral("Výpočet etiket na roli"), scale, 48, 26);
    Label10 = NewLabel(this, "Label10", QStringLiteral("Tuvek verze 0.8c"), scale, 48, 10);
    Label10->setFont(bold);

    ButtonKonec = new MnemonicButton(QStringLiteral("&Konec"), this);
    ButtonKonec->setObjectName(QStringLiteral("ButtonKonec"));
    ButtonKonec->setGeometry(scale.Rect(240, 376, 75, 21));
    ButtonKonec->setAccessibleName(QStringLiteral("Konec"));
}

void TFormBase::BuildGroupBoxRole(const DesignScale& scale) {
    GroupBoxRole = new QGroupBox(QStringLiteral("Role"), this);
    GroupBoxRole->setObjectName(QStringLiteral("GroupBoxRole"));
    GroupBoxRole->setGeometry(scale.Rect(kGroupBoxLeft, kGroupBoxTop, 145, 361));
    GroupBoxRole->setAccessibleName(QStringLiteral("Role"));
    GroupBoxRole->setFocusPolicy(Qt::NoFocus);
    auto* groupBoxStyle = new GroupBoxStyle;
    groupBoxStyle->setParent(GroupBoxRole);
    GroupBoxRole->setStyle(groupBoxStyle);
}

void TFormBase::BuildFields(const DesignScale& scale) {
    const QFont bold = Bold(font());
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldDescription& description = kRollFields[i];
        const FieldMembers& members = kFieldMembers[i];
        const QString caption = Utf8(description.caption);
        AutoSizeLabel* label = NewLabel(GroupBoxRole, members.captionName, caption, scale,
                                        kInsideLeft, FieldCaptionTop(i));
        auto* edit = new FieldEdit(static_cast<int>(description.typedLimit), GroupBoxRole);
        edit->setObjectName(QStringLiteral("Edit") + Utf8(description.identifier));
        edit->setFont(bold);
        edit->setGeometry(scale.Rect(kInsideLeft, FieldTop(i), kFieldWidth, kFieldHeight));
        // The defaults are in place before any handler is connected, so this raises nothing.
        edit->SetText(Utf8(description.defaultText));
        edit->setAccessibleName(caption);
        label->setBuddy(edit);
        this->*members.caption = label;
        this->*members.edit = edit;
    }
}

void TFormBase::BuildResults(const DesignScale& scale) {
    const QFont bold = Bold(font());
    for (std::size_t i = 0; i < kResultCount; ++i) {
        const ResultMembers& members = kResultMembers[i];
        const QString caption = Utf8(kRollResults[i].caption);
        const int top = ResultCaptionTop(i);
        AutoSizeLabel* label =
            NewLabel(GroupBoxRole, members.captionName, caption, scale, kInsideLeft, top);
        ResultLabel* result = Placed(new ResultLabel(QStringLiteral("0"), GroupBoxRole),
                                     QStringLiteral("Label") + Utf8(kRollResults[i].identifier),
                                     scale, kInsideLeft, top + kBelowCaption);
        result->setFont(bold);
        result->SetAccessibleCaption(caption);
        this->*members.caption = label;
        this->*members.result = result;
    }
}

void TFormBase::BuildStepButtons(const DesignScale& scale) {
    // The window's children, lying over the group box's right part: each against its
    // field's right edge, at its top and one pixel taller.
    for (const std::size_t i : StepButtonOrder()) {
        auto* upDown = new UpDown(this);
        upDown->setObjectName(QStringLiteral("UpDown") + Utf8(kRollFields[i].identifier));
        upDown->setGeometry(scale.Rect(kGroupBoxLeft + kInsideLeft + kFieldWidth,
                                       kGroupBoxTop + FieldTop(i), kUpDownWidth, kFieldHeight + 1));
        upDown->setAccessibleName(QStringLiteral("Krok: ") + Utf8(kRollFields[i].caption));
        upDown->raise();
        this->*kFieldMembers[i].upDown = upDown;
    }
}

void TFormBase::SetTabOrder() {
    // The fields in the order of the table, then "&Konec".
    QWidget* previous = this->*kFieldMembers[0].edit;
    for (std::size_t i = 1; i < kFieldCount; ++i) {
        QWidget* next = this->*kFieldMembers[i].edit;
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, ButtonKonec);
    // Given before the window is shown, the focus goes there when it is first activated.
    ButtonKonec->setFocus(Qt::OtherFocusReason);
}

void TFormBase::ConnectHandlers() {
    for (const FieldMembers& members : kFieldMembers) {
        FieldEdit* edit = this->*members.edit;
        UpDown* upDown = this->*members.upDown;
        connect(edit, &FieldEdit::Changed, this, [this, edit, handler = members.change] {
            HandlerGuard::Run([&] { (this->*handler)(edit); });
        });
        connect(upDown, &UpDown::Clicked, this,
                [this, upDown, handler = members.step](UpDown::Button button) {
                    HandlerGuard::Run([&] { (this->*handler)(upDown, button); });
                });
        // A field's step keys press its step button, so that they step exactly as its
        // arrows do: within its counter, through its handler.
        connect(edit, &FieldEdit::StepKey, upDown, &UpDown::Press);
    }
    // Connected in the button's own name: assistive technologies take whatever receives a
    // button's clicks for what it controls, and "Konec" controls no part of the window.
    connect(ButtonKonec, &QPushButton::clicked, ButtonKonec,
            [this] { HandlerGuard::Run([this] { ButtonKonecClick(ButtonKonec); }); });

    connect(LabelNuv, &MouseLabel::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) {
                HandlerGuard::Run([&] {
                    LabelNuvMouseDown(LabelNuv, button, modifiers, position.x(), position.y());
                });
            });
    connect(LabelNuv, &MouseLabel::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) {
                HandlerGuard::Run([&] {
                    LabelNuvMouseUp(LabelNuv, button, modifiers, position.x(), position.y());
                });
            });
    connect(LabelNuv, &MouseLabel::Click, this,
            [this] { HandlerGuard::Run([this] { LabelNuvClick(LabelNuv); }); });
}

void TFormBase::FormCreate(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::EditVnejsiChange(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::EditVnitrniChange(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::EditTloustkaChange(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::EditRoztecChange(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::EditRychlostChange(QObject* /*sender*/) {
    Vypocet();
}

void TFormBase::ButtonKonecClick(QObject* /*sender*/) {
    close();
}

void TFormBase::UpDownVnejsiClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(field::kOuter, button);
}

void TFormBase::UpDownVnitrniClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(field::kInner, button);
}

void TFormBase::UpDownTloustkaClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(field::kThickness, button);
}

void TFormBase::UpDownRoztecClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(field::kPitch, button);
}

void TFormBase::UpDownRychlostClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(field::kSpeed, button);
}

void TFormBase::StepField(std::size_t field, UpDown::Button button) {
    FieldEdit* edit = this->*kFieldMembers[field].edit;
    const double step = kRollFields[field].step;
    // Entered as by the program, which selects the whole text.
    edit->setFocus(Qt::OtherFocusReason);
    // Throws EOverflow for a number beyond the double range, before anything is written.
    const std::string stepped =
        StepNumberText(edit->text().toStdString(), button == UpDown::Button::Up ? step : -step,
                       DecimalSeparator::Current());
    // A changed text recalculates through the field's change; an unchanged one does not,
    // so the step always recalculates once more itself.
    edit->SetText(QString::fromStdString(stepped));
    Vypocet();
}

void TFormBase::LabelNuvMouseDown(QObject* /*sender*/, Qt::MouseButton /*button*/,
                                  Qt::KeyboardModifiers /*shift*/, int /*x*/, int /*y*/) {
    LabelNuv->SetFontColor(QColor(kLinkPressedColor));
}

void TFormBase::LabelNuvMouseUp(QObject* /*sender*/, Qt::MouseButton /*button*/,
                                Qt::KeyboardModifiers /*shift*/, int /*x*/, int /*y*/) {
    LabelNuv->SetFontColor(QColor(kLinkColor));
}

void TFormBase::LabelNuvClick(QObject* /*sender*/) {
    // The desktop's handler for web addresses opens it in the user's browser; the address
    // is the build's own, so no shell ever sees a text. Whether it opened is neither shown
    // nor written anywhere: Qt's own word on standard error of a browser that it cannot
    // find or start is held back too.
    const QuietMessages quiet;
    QDesktopServices::openUrl(WebAddress());
}

void TFormBase::Vypocet() {
    // An EOverflow leaves every label as it was.
    ShowResults(calculation_(ReadTexts(), DecimalSeparator::Current()));
}

RollTexts TFormBase::ReadTexts() const {
    RollTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        texts[i] = (this->*kFieldMembers[i].edit)->text().toStdString();
    }
    return texts;
}

void TFormBase::ShowResults(const RollResults& results) {
    const std::array<std::string, kResultCount> texts = results.Texts();
    const QString toolTip = results.neverEnds ? NeverEndsToolTip() : QString();
    for (std::size_t i = 0; i < kResultCount; ++i) {
        AutoSizeLabel* label = this->*kResultMembers[i].result;
        label->SetCaption(QString::fromStdString(texts[i]));
        label->setToolTip(toolTip);
    }
}

const QString& TFormBase::NeverEndsToolTip() {
    static const QString toolTip = Utf8(kNeverEndsToolTip);
    return toolTip;
}

QUrl TFormBase::WebAddress() {
    return QUrl(Utf8(maker::kWeb));
}

QIcon TFormBase::MainIcon() {
    InitIconResource();
    QIcon icon(QString::fromLatin1(kIconPath));
    // Qt draws the scalable icon with its SVG plugin; without it, every size is scaled from
    // the 32 x 32 one, as blurred as that is.
    const QIcon scalable(QString::fromLatin1(kScalableIconPath));
    for (const int size : kScaledIconSizes) {
        const QPixmap pixmap = scalable.pixmap(QSize(size, size), 1.0);
        if (pixmap.size() == QSize(size, size)) {
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

QPoint TFormBase::CentredPosition(const QSize& desktopSize, const QSize& outerSize) {
    return {std::max(0, (desktopSize.width() - outerSize.width()) / 2),
            std::max(0, (desktopSize.height() - outerSize.height()) / 2)};
}

void TFormBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownBefore_) {
        shownBefore_ = true;
        frameAwaited_ = true;
        CentreOnDesktop();
        // Enter, Space and K end the program from the start, so the focus frame that says
        // so is drawn from the start too. Styles draw it only once the keyboard has moved
        // the focus, which this tells them; showing the window has just said otherwise.
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
}

void TFormBase::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    CentreOnceFramed();
}

void TFormBase::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    CentreOnceFramed();
}

void TFormBase::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CentreOnceFramed();
        // By now any window manager has framed the window.
        frameAwaited_ = false;
    }
}

void TFormBase::CentreOnceFramed() {
    // A window manager frames the window only once it is first shown, and only then does
    // the frame have a size: the first placement counted without it, so it is done once
    // more with it. None of these events need come when it is framed (the window stays
    // where it was), so every one of them looks.
    const QWindow* window = windowHandle();
    if (frameAwaited_ && window != nullptr && window->frameMargins() != centredFrame_) {
        frameAwaited_ = false;
        CentreOnDesktop();
    }
}

void TFormBase::CentreOnDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QWindow* window = windowHandle();
    centredFrame_ = window != nullptr ? window->frameMargins() : QMargins();
    // The desktop is the area of all screens together, in the coordinates of the primary
    // screen; move() places the frame's top-left corner.
    move(CentredPosition(screen->virtualGeometry().size(), size().grownBy(centredFrame_)));
}

}  // namespace tuvek
