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
#include <string>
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
#include "NumberText.h"
#include "ResultLabel.h"
#include "UpDown.h"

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

// What the step buttons add or take away: the double nearest to each.
constexpr double kStep = 1.0;
constexpr double kThicknessStep = 0.1;

// The design's "MS Sans Serif" 8 pt does not exist here: the desktop's own sans-serif at
// the same size stands in, and the layout follows its height. Its letters are mostly
// wider, though, and the layout has no room to spare (the longest caption nearly fills the
// group box): such a font is condensed to the design's widths, measured on that caption.
QFont WindowFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    const QString longestCaption = QStringLiteral("Vnitřní průměr role [mm]");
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

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The about block shows the web address without its scheme.
QString HostOf(const char* webAddress) {
    const QString address = Utf8(webAddress);
    const QString host = QUrl::fromUserInput(address).host();
    return host.isEmpty() ? address : host;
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
    InstallWindowAccessible();
    setObjectName(QStringLiteral("FormBase"));
    setWindowTitle(QStringLiteral("Tuvek"));
    setAccessibleName(QStringLiteral("Tuvek"));
    setAccessibleDescription(QStringLiteral("Výpočet etiket na roli"));
    setWindowIcon(MainIcon());

    const QFont font = WindowFont();
    const QFont bold = Bold(font);
    setFont(font);
    const DesignScale scale = DesignScale::Of(font);
    setFixedSize(scale.Size(316, 399));

    // A label of any kind, named and placed.
    const auto placed = [&scale](auto* created, const char* name, int left, int top) {
        created->setObjectName(QString::fromLatin1(name));
        created->move(scale.Pixels(left), scale.Pixels(top));
        return created;
    };
    const auto label = [&placed](QWidget* parent, const char* name, const QString& caption,
                                 int left, int top) {
        return placed(new AutoSizeLabel(caption, parent), name, left, top);
    };
    const auto field = [&scale, &bold](QWidget* parent, const char* name, const QString& text,
                                       int top, const QString& caption) {
        auto* created = new FieldEdit(parent);
        created->setObjectName(QString::fromLatin1(name));
        created->setFont(bold);
        created->setGeometry(scale.Rect(8, top, 113, 21));
        created->SetText(text);
        created->setAccessibleName(caption);
        return created;
    };
    const auto upDown = [this, &scale](const char* name, int top, const QString& caption) {
        auto* created = new UpDown(this);
        created->setObjectName(QString::fromLatin1(name));
        created->setGeometry(scale.Rect(289, top, 16, 22));
        created->setAccessibleName(QStringLiteral("Krok: ") + caption);
        created->raise();
        return created;
    };

    // The about block.
    Label2 = label(this, "Label2", Utf8(maker::kCompany), 48, 64);
    Label2->setFont(bold);
    Label3 = label(this, "Label3", Utf8(maker::kStreet), 48, 80);
    Label4 = label(this, "Label4", Utf8(maker::kCity), 48, 96);
    Label1 = label(this, "Label1", QStringLiteral("tel.: ") + Utf8(maker::kPhone), 48, 112);
    Label5 = label(this, "Label5", QStringLiteral("fax: ") + Utf8(maker::kFax), 48, 128);
    Label6 = label(this, "Label6", Utf8(maker::kEmail), 48, 144);
    LabelNuv = placed(new MouseLabel(HostOf(maker::kWeb), this), "LabelNuv", 48, 160);
    QFont underlined = font;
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

    Label8 = label(this, "Label8", QStringLiteral("Freeware"), 48, 42);
    Label9 = label(this, "Label9", QStringLiteral("Výpočet etiket na roli"), 48, 26);
    Label10 = label(this, "Label10", QStringLiteral("Tuvek verze 0.8c"), 48, 10);
    Label10->setFont(bold);

    ButtonKonec = new MnemonicButton(QStringLiteral("&Konec"), this);
    ButtonKonec->setObjectName(QStringLiteral("ButtonKonec"));
    ButtonKonec->setGeometry(scale.Rect(240, 376, 75, 21));
    ButtonKonec->setAccessibleName(QStringLiteral("Konec"));

    // The inputs and results.
    GroupBoxRole = new QGroupBox(QStringLiteral("Role"), this);
    GroupBoxRole->setObjectName(QStringLiteral("GroupBoxRole"));
    GroupBoxRole->setGeometry(scale.Rect(168, 8, 145, 361));
    GroupBoxRole->setAccessibleName(QStringLiteral("Role"));
    GroupBoxRole->setFocusPolicy(Qt::NoFocus);
    auto* groupBoxStyle = new GroupBoxStyle;
    groupBoxStyle->setParent(GroupBoxRole);
    GroupBoxRole->setStyle(groupBoxStyle);

    const QString outerCaption = QStringLiteral("Vnější průměr role [mm]");
    const QString innerCaption = QStringLiteral("Vnitřní průměr role [mm]");
    const QString thicknessCaption = QStringLiteral("Tloušťka etikety [mm]");
    const QString pitchCaption = QStringLiteral("Rozteč etiket [mm]");
    const QString speedCaption = QStringLiteral("Rychlost tisku [mm/s]");

    EditVnejsi = field(GroupBoxRole, "EditVnejsi", QStringLiteral("200"), 32, outerCaption);
    EditVnitrni = field(GroupBoxRole, "EditVnitrni", QStringLiteral("20"), 72, innerCaption);
    Label7 = label(GroupBoxRole, "Label7", outerCaption, 8, 16);
    Label11 = label(GroupBoxRole, "Label11", innerCaption, 8, 56);
    Label12 = label(GroupBoxRole, "Label12", thicknessCaption, 8, 96);
    EditTloustka =
        field(GroupBoxRole, "EditTloustka", QStringLiteral("0,12"), 112, thicknessCaption);
    Label13 = label(GroupBoxRole, "Label13", pitchCaption, 8, 136);
    EditRoztec = field(GroupBoxRole, "EditRoztec", QStringLiteral("63"), 152, pitchCaption);
    Label14 = label(GroupBoxRole, "Label14", speedCaption, 8, 176);
    EditRychlost = field(GroupBoxRole, "EditRychlost", QStringLiteral("100"), 192, speedCaption);
    Label7->setBuddy(EditVnejsi);
    Label11->setBuddy(EditVnitrni);
    Label12->setBuddy(EditTloustka);
    Label13->setBuddy(EditRoztec);
    Label14->setBuddy(EditRychlost);

    const auto result = [&placed, &bold](const char* name, int top, const AutoSizeLabel* caption) {
        ResultLabel* created =
            placed(new ResultLabel(QStringLiteral("0"), caption->parentWidget()), name, 8, top);
        created->setFont(bold);
        created->SetAccessibleCaption(caption->text());
        return created;
    };
    Label15 = label(GroupBoxRole, "Label15", QStringLiteral("Délka pásu [m]"), 8, 224);
    LabelDelka = result("LabelDelka", 240, Label15);
    Label17 = label(GroupBoxRole, "Label17", QStringLiteral("Počet etiket"), 8, 256);
    LabelEtiket = result("LabelEtiket", 272, Label17);
    Label19 = label(GroupBoxRole, "Label19", QStringLiteral("Počet otáček"), 8, 288);
    LabelOtacek = result("LabelOtacek", 304, Label19);
    Label21 = label(GroupBoxRole, "Label21", QStringLiteral("Čas k potisku [min]"), 8, 320);
    LabelCas = result("LabelCas", 336, Label21);

    // The step buttons are the window's children and lie over the group box's right part,
    // each against its field's right edge and one pixel taller than it.
    UpDownRoztec = upDown("UpDownRoztec", 160, pitchCaption);
    UpDownVnejsi = upDown("UpDownVnejsi", 40, outerCaption);
    UpDownVnitrni = upDown("UpDownVnitrni", 80, innerCaption);
    UpDownTloustka = upDown("UpDownTloustka", 120, thicknessCaption);
    UpDownRychlost = upDown("UpDownRychlost", 200, speedCaption);

    setTabOrder(EditVnejsi, EditVnitrni);
    setTabOrder(EditVnitrni, EditTloustka);
    setTabOrder(EditTloustka, EditRoztec);
    setTabOrder(EditRoztec, EditRychlost);
    setTabOrder(EditRychlost, ButtonKonec);
    // Given before the window is shown, the focus goes there when it is first activated.
    ButtonKonec->setFocus(Qt::OtherFocusReason);
}

void TFormBase::ConnectHandlers() {
    const auto connectChange = [this](FieldEdit* edit, void (TFormBase::*handler)(QObject*)) {
        connect(edit, &FieldEdit::Changed, this,
                [this, edit, handler] { HandlerGuard::Run([&] { (this->*handler)(edit); }); });
    };
    connectChange(EditVnejsi, &TFormBase::EditVnejsiChange);
    connectChange(EditVnitrni, &TFormBase::EditVnitrniChange);
    connectChange(EditTloustka, &TFormBase::EditTloustkaChange);
    connectChange(EditRoztec, &TFormBase::EditRoztecChange);
    connectChange(EditRychlost, &TFormBase::EditRychlostChange);
    // Connected in the button's own name: assistive technologies take whatever receives a
    // button's clicks for what it controls, and "Konec" controls no part of the window.
    connect(ButtonKonec, &QPushButton::clicked, ButtonKonec,
            [this] { HandlerGuard::Run([this] { ButtonKonecClick(ButtonKonec); }); });

    const auto connectStep = [this](UpDown* upDown,
                                    void (TFormBase::*handler)(QObject*, UpDown::Button)) {
        connect(upDown, &UpDown::Clicked, this, [this, upDown, handler](UpDown::Button button) {
            HandlerGuard::Run([&] { (this->*handler)(upDown, button); });
        });
    };
    connectStep(UpDownVnejsi, &TFormBase::UpDownVnejsiClick);
    connectStep(UpDownVnitrni, &TFormBase::UpDownVnitrniClick);
    connectStep(UpDownTloustka, &TFormBase::UpDownTloustkaClick);
    connectStep(UpDownRoztec, &TFormBase::UpDownRoztecClick);
    connectStep(UpDownRychlost, &TFormBase::UpDownRychlostClick);
    // A field's step keys press its step button, so that they step exactly as its arrows
    // do: within its counter, through its handler.
    const std::pair<FieldEdit*, UpDown*> stepped[] = {{EditVnejsi, UpDownVnejsi},
                                                      {EditVnitrni, UpDownVnitrni},
                                                      {EditTloustka, UpDownTloustka},
                                                      {EditRoztec, UpDownRoztec},
                                                      {EditRychlost, UpDownRychlost}};
    for (const auto& [edit, upDown] : stepped) {
        connect(edit, &FieldEdit::StepKey, upDown, &UpDown::Press);
    }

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
    StepField(EditVnejsi, button, kStep);
}

void TFormBase::UpDownVnitrniClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(EditVnitrni, button, kStep);
}

void TFormBase::UpDownTloustkaClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(EditTloustka, button, kThicknessStep);
}

void TFormBase::UpDownRoztecClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(EditRoztec, button, kStep);
}

void TFormBase::UpDownRychlostClick(QObject* /*sender*/, UpDown::Button button) {
    StepField(EditRychlost, button, kStep);
}

void TFormBase::StepField(FieldEdit* edit, UpDown::Button button, double step) {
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
    return {EditVnejsi->text().toStdString(), EditVnitrni->text().toStdString(),
            EditTloustka->text().toStdString(), EditRoztec->text().toStdString(),
            EditRychlost->text().toStdString()};
}

void TFormBase::ShowResults(const RollResults& results) {
    LabelDelka->SetCaption(QString::fromStdString(results.length));
    LabelEtiket->SetCaption(QString::fromStdString(results.labels));
    LabelOtacek->SetCaption(QString::fromStdString(results.turns));
    LabelCas->SetCaption(QString::fromStdString(results.time));
    const QString toolTip = results.neverEnds ? NeverEndsToolTip() : QString();
    for (AutoSizeLabel* label : {LabelDelka, LabelEtiket, LabelOtacek, LabelCas}) {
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
