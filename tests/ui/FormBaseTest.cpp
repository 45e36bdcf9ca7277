/*
 * Checks the main form against its design and its behaviour: components, fonts, geometry, focus
 * order, keys, recalculation and accessibility. Each test gets a new form whose calculation is
 * wrapped, so that the texts it reads are recorded in calculations_ before CalculateRoll works out
 * the results. A test then changes a field by key or by SetText, and compares the four result
 * labels or the recorded texts. The form calculates while it is being built, so the separator has
 * to be set before that. Tests of focus or keys first need the window active, which
 * ShowAndActivate waits for.
 */
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Application.h"
#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "DesignScale.h"
#include "FieldEdit.h"
#include "MnemonicButton.h"
#include "MouseLabel.h"
#include "UpDown.h"
#include "WindowTest.h"

namespace tuvek {

namespace {

// A component as the window's design gives it. A width of 0 means the label sizes itself
// to its text.
struct Component {
    // The object name, by which findChild looks the widget up.
    const char* name;
    // The exact class name with its namespace, as the meta-object gives it; a base class's name
    // does not match.
    const char* type;
    // The object name of the direct parent. The step buttons belong to the form although their
    // fields stand in the group box.
    const char* parent;
    // Position relative to the parent and size, in design pixels before scaling. With a width of 0
    // the height is not compared either: the label has to be as high as its font.
    QRect design;
    // UTF-8 text as the widget holds it, so "&Konec" keeps its ampersand. With nullptr the text is
    // not compared.
    const char* text;
};

// The order matters: HasItsComponentsNamedPlacedAndSized compares entry i with the form's member
// i, so a new component goes at the same place in both lists.
const std::vector<Component>& Components() {
    static const std::vector<Component> components = {
        {"Label2", "tuvek::AutoSizeLabel", "FormBase", {48, 64, 0, 13}, nullptr},
        {"Label3", "tuvek::AutoSizeLabel", "FormBase", {48, 80, 0, 13}, nullptr},
        {"Label4", "tuvek::AutoSizeLabel", "FormBase", {48, 96, 0, 13}, nullptr},
        {"Label1", "tuvek::AutoSizeLabel", "FormBase", {48, 112, 0, 13}, nullptr},
        {"Label5", "tuvek::AutoSizeLabel", "FormBase", {48, 128, 0, 13}, nullptr},
        {"Label6", "tuvek::AutoSizeLabel", "FormBase", {48, 144, 0, 13}, nullptr},
        {"LabelNuv", "tuvek::MouseLabel", "FormBase", {48, 160, 0, 13}, nullptr},
        {"Image1", "QLabel", "FormBase", {6, 8, 33, 33}, nullptr},
        {"Label8", "tuvek::AutoSizeLabel", "FormBase", {48, 42, 0, 13}, "Freeware"},
        {"Label9", "tuvek::AutoSizeLabel", "FormBase", {48, 26, 0, 13}, "Výpočet etiket na roli"},
        {"Label10", "tuvek::AutoSizeLabel", "FormBase", {48, 10, 0, 13}, "Tuvek verze 0.8c"},
        {"ButtonKonec", "tuvek::MnemonicButton", "FormBase", {240, 376, 75, 21}, "&Konec"},
        {"GroupBoxRole", "QGroupBox", "FormBase", {168, 8, 145, 361}, "Role"},
        {"EditVnejsi", "tuvek::FieldEdit", "GroupBoxRole", {8, 32, 113, 21}, "200"},
        {"EditVnitrni", "tuvek::FieldEdit", "GroupBoxRole", {8, 72, 113, 21}, "20"},
        {"Label7",
         "tuvek::AutoSizeLabel",
         "GroupBoxRole",
         {8, 16, 0, 13},
         "Vnější průměr role [mm]"},
        {"Label11",
         "tuvek::AutoSizeLabel",
         "GroupBoxRole",
         {8, 56, 0, 13},
         "Vnitřní průměr role [mm]"},
        {"Label12",
         "tuvek::AutoSizeLabel",
         "GroupBoxRole",
         {8, 96, 0, 13},
         "Tloušťka etikety [mm]"},
        {"EditTloustka", "tuvek::FieldEdit", "GroupBoxRole", {8, 112, 113, 21}, "0,12"},
        {"Label13", "tuvek::AutoSizeLabel", "GroupBoxRole", {8, 136, 0, 13}, "Rozteč etiket [mm]"},
        {"EditRoztec", "tuvek::FieldEdit", "GroupBoxRole", {8, 152, 113, 21}, "63"},
        {"Label14",
         "tuvek::AutoSizeLabel",
         "GroupBoxRole",
         {8, 176, 0, 13},
         "Rychlost tisku [mm/s]"},
        {"EditRychlost", "tuvek::FieldEdit", "GroupBoxRole", {8, 192, 113, 21}, "100"},
        {"Label15", "tuvek::AutoSizeLabel", "GroupBoxRole", {8, 224, 0, 13}, "Délka pásu [m]"},
        {"LabelDelka", "tuvek::ResultLabel", "GroupBoxRole", {8, 240, 0, 13}, nullptr},
        {"Label17", "tuvek::AutoSizeLabel", "GroupBoxRole", {8, 256, 0, 13}, "Počet etiket"},
        {"LabelEtiket", "tuvek::ResultLabel", "GroupBoxRole", {8, 272, 0, 13}, nullptr},
        {"Label19", "tuvek::AutoSizeLabel", "GroupBoxRole", {8, 288, 0, 13}, "Počet otáček"},
        {"LabelOtacek", "tuvek::ResultLabel", "GroupBoxRole", {8, 304, 0, 13}, nullptr},
        {"Label21", "tuvek::AutoSizeLabel", "GroupBoxRole", {8, 320, 0, 13}, "Čas k potisku [min]"},
        {"LabelCas", "tuvek::ResultLabel", "GroupBoxRole", {8, 336, 0, 13}, nullptr},
        {"UpDownRoztec", "tuvek::UpDown", "FormBase", {289, 160, 16, 22}, nullptr},
        {"UpDownVnejsi", "tuvek::UpDown", "FormBase", {289, 40, 16, 22}, nullptr},
        {"UpDownVnitrni", "tuvek::UpDown", "FormBase", {289, 80, 16, 22}, nullptr},
        {"UpDownTloustka", "tuvek::UpDown", "FormBase", {289, 120, 16, 22}, nullptr},
        {"UpDownRychlost", "tuvek::UpDown", "FormBase", {289, 200, 16, 22}, nullptr},
    };
    return components;
}

// Tries the widget kinds in turn, since Qt has no common text property for them: a group box, for
// one, has a title. A widget of no such kind, like a step button, gives a null string.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    return {};
}

// Gives the name a screen reader would be told. A widget without an accessible interface gives an
// empty name, so the comparison fails instead of the test crashing. Qt keeps the interface, so it
// is not deleted here.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

class FormBaseTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The separator comes first because the form already
    // calculates in its constructor; with '.' the default "0,12" would be no number and the
    // results would start as zeros. The list is emptied before the form is built, so that entry 0
    // is the calculation at the start.
    void init() {
        DecimalSeparator::Set(',');
        calculations_.clear();
        form_ =
            std::make_unique<TFormBase>(nullptr, [this](const RollTexts& texts, char separator) {
                // Recorded before calculating, so the list holds the texts exactly as the form
                // read them, one entry per run.
                calculations_.push_back(texts);
                return CalculateRoll(texts, separator);
            });
    }

    void cleanup() { form_.reset(); }

    // A second entry would mean that filling in the defaults recalculates as well. The results
    // agree with one another: 258,836 m are 258836 mm, which over a pitch of 63 mm makes 4108,5
    // labels, and at 100 mm/s takes 2588,36 s or 43,14 min.
    void DefaultsAreCalculatedOnceAtStart() {
        QCOMPARE(calculations_.size(), std::size_t{1});
        QCOMPARE(ResultsOf(*form_), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
    }

    void HasItsComponentsNamedPlacedAndSized() {
        // The scale comes from the form's own font, so the expected geometry follows whatever font
        // the machine gives and the test does not depend on 13-pixel text.
        const DesignScale scale = DesignScale::Of(form_->font());
        for (const Component& component : Components()) {
            const QString name = QString::fromLatin1(component.name);
            // The search goes through all levels, so it also finds the widgets inside the group
            // box; the direct parent is compared separately below.
            auto* widget = form_->findChild<QWidget*>(name);
            QVERIFY2(widget != nullptr, component.name);
            QCOMPARE(widget->metaObject()->className(), component.type);
            QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(component.parent));
            const QRect& design = component.design;
            QCOMPARE(widget->pos(),
                     QPoint(scale.Pixels(design.left()), scale.Pixels(design.top())));
            // Only components with a designed width have a fixed size. The others must be exactly
            // as large as their text asks for, which changes with the text.
            if (design.width() > 0) {
                QCOMPARE(widget->size(), scale.Size(design.width(), design.height()));
            } else {
                // Sized to the text.
                QCOMPARE(widget->size(), widget->sizeHint());
                QCOMPARE(widget->height(), QFontMetrics(widget->font()).height());
            }
            if (component.text != nullptr) {
                QCOMPARE(TextOf(widget), QString::fromUtf8(component.text));
            }
        }
        // Members in the declared order, one per component.
        const std::vector<QWidget*> members = {
            form_->Label2,        form_->Label3,         form_->Label4,
            form_->Label1,        form_->Label5,         form_->Label6,
            form_->LabelNuv,      form_->Image1,         form_->Label8,
            form_->Label9,        form_->Label10,        form_->ButtonKonec,
            form_->GroupBoxRole,  form_->EditVnejsi,     form_->EditVnitrni,
            form_->Label7,        form_->Label11,        form_->Label12,
            form_->EditTloustka,  form_->Label13,        form_->EditRoztec,
            form_->Label14,       form_->EditRychlost,   form_->Label15,
            form_->LabelDelka,    form_->Label17,        form_->LabelEtiket,
            form_->Label19,       form_->LabelOtacek,    form_->Label21,
            form_->LabelCas,      form_->UpDownRoztec,   form_->UpDownVnejsi,
            form_->UpDownVnitrni, form_->UpDownTloustka, form_->UpDownRychlost};
        // Has to hold before the loop, which uses one index for both lists.
        QCOMPARE(members.size(), Components().size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            QCOMPARE(members[i]->objectName(), QString::fromLatin1(Components()[i].name));
        }
    }

    // A field is placed in the group box and its step button in the form, so the field's rectangle
    // is first mapped to the form. By the design EditVnejsi starts at 168 + 8 = 176 and is 113
    // wide, so its last column is 288 and the button starts at 289; both tops are at 8 + 32 = 40.
    // With scaling, each must still meet without a gap or an overlap.
    void StepButtonsStandAgainstTheirFields() {
        const std::pair<FieldEdit*, UpDown*> pairs[] = {
            {form_->EditVnejsi, form_->UpDownVnejsi},
            {form_->EditVnitrni, form_->UpDownVnitrni},
            {form_->EditTloustka, form_->UpDownTloustka},
            {form_->EditRoztec, form_->UpDownRoztec},
            {form_->EditRychlost, form_->UpDownRychlost}};
        for (const auto& [edit, upDown] : pairs) {
            const QRect field(edit->mapTo(form_.get(), QPoint(0, 0)), edit->size());
            // QRect::right() is the last column inside the rectangle, hence the + 1 for the first
            // one beside it.
            QCOMPARE(upDown->x(), field.right() + 1);
            QCOMPARE(upDown->y(), field.top());
            QCOMPARE(upDown->focusPolicy(), Qt::NoFocus);
        }
    }

    // The component table leaves these texts open, so only their form is checked here: a name that
    // is not empty, the prefixes of the phone numbers, and a web address shown without its scheme.
    void AboutBlockShowsTheMakersDetails() {
        QVERIFY(!form_->Label2->text().isEmpty());
        QVERIFY(form_->Label1->text().startsWith(QStringLiteral("tel.: ")));
        QVERIFY(form_->Label5->text().startsWith(QStringLiteral("fax: ")));
        QVERIFY(!form_->LabelNuv->text().contains(QStringLiteral("://")));
        QVERIFY(form_->Label2->font().bold());
        QVERIFY(form_->Label10->font().bold());
        QVERIFY(!form_->Label3->font().bold());
        QVERIFY(form_->LabelNuv->font().underline());
        QCOMPARE(form_->LabelNuv->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The label looks and feels like a link for the mouse, but stays out of the Tab order.
        QCOMPARE(form_->LabelNuv->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form_->LabelNuv->focusPolicy(), Qt::NoFocus);
        // The picture is one pixel smaller each way than its 33 by 33 place in the design. Aligned
        // to the top left it keeps its corner there, and what is left over falls to the right and
        // bottom.
        QVERIFY(form_->Image1->pixmap().size() == QSize(32, 32));
        QCOMPARE(form_->Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    }

    void FontsFollowTheDesign() {
        QCOMPARE(form_->font().pointSize(), 8);
        QVERIFY(!form_->font().bold());
        // The fields and the results are the bold ones. The family is compared too, because a bold
        // font made from scratch instead of from the form's could bring in another one.
        for (QWidget* bold : std::initializer_list<QWidget*>{
                 form_->EditVnejsi, form_->EditVnitrni, form_->EditTloustka, form_->EditRoztec,
                 form_->EditRychlost, form_->LabelDelka, form_->LabelEtiket, form_->LabelOtacek,
                 form_->LabelCas}) {
            QVERIFY2(bold->font().bold(), qPrintable(bold->objectName()));
            QCOMPARE(bold->font().family(), form_->font().family());
        }
        QVERIFY(!form_->Label7->font().bold());
        QVERIFY(!form_->GroupBoxRole->font().bold());
    }

    void GroupBoxFrameLeavesItsCaptionsClear() {
        // The group box alone, its frame and title, and each caption alone, on nothing: no
        // letter of a caption may stand on the frame's line.
        QImage frame(form_->GroupBoxRole->size(), QImage::Format_ARGB32_Premultiplied);
        // Transparent to begin with, so that a pixel the style does not paint keeps an alpha of 0.
        frame.fill(Qt::transparent);
        // The empty flags leave out the children and the window background, which render() would
        // draw by default. With the children drawn, the captions would be in the frame's image and
        // every letter would count as a touch.
        form_->GroupBoxRole->render(&frame, QPoint(), QRegion(), QWidget::RenderFlags());
        // What a style paints inside its frame, if anything.
        const QRgb inside = frame.pixel(frame.rect().center());
        // The result labels are found as well, since the search also takes classes derived from
        // AutoSizeLabel.
        for (AutoSizeLabel* label : form_->GroupBoxRole->findChildren<AutoSizeLabel*>()) {
            QImage text(label->size(), QImage::Format_ARGB32_Premultiplied);
            text.fill(Qt::transparent);
            label->render(&text, QPoint(), QRegion(), QWidget::RenderFlags());
            // Every pixel of the caption's letters, the háčky of "Vnější" included.
            for (int y = 0; y < text.height(); ++y) {
                for (int x = 0; x < text.width(); ++x) {
                    // Only a pixel with no ink at all is skipped; the faint edges of smoothed
                    // letters count as ink.
                    if (qAlpha(text.pixel(x, y)) == 0) {
                        continue;
                    }
                    // The label's position is relative to the group box, so adding it turns a
                    // pixel of the caption into the same spot of the frame's image.
                    const QPoint at = label->pos() + QPoint(x, y);
                    QVERIFY2(frame.pixel(at) == inside,
                             qPrintable(QStringLiteral("%1 touches the frame at %2, %3")
                                            .arg(label->objectName())
                                            .arg(at.x())
                                            .arg(at.y())));
                }
            }
        }
    }

    // Font glyphs for infinity are often much lower than digits, so the ink is measured, not the
    // font. One form shows "0" everywhere as the yardstick, a second one shows infinity, and
    // height and bottom line may differ by one pixel at most.
    void InfinityIsAsLargeAsTheDigits() {
        const auto resultsOf = [](const char* text) {
            // The calculation keeps only the pointer, so the characters must live as long as the
            // form. The last member is true just for the infinity text, which is compared by
            // content, not by address.
            return [text](const RollTexts&, char) {
                return RollResults{text, text, text, text, text == kInfinityText};
            };
        };
        // Replaces the form from init, so nothing is recorded in calculations_ from here on.
        form_ = std::make_unique<TFormBase>(nullptr, resultsOf("0"));
        const QRect digit = InkOf(*form_->LabelDelka);
        form_ = std::make_unique<TFormBase>(nullptr, resultsOf(kInfinityText.data()));
        for (AutoSizeLabel* label :
             {form_->LabelDelka, form_->LabelEtiket, form_->LabelOtacek, form_->LabelCas}) {
            const QRect infinity = InkOf(*label);
            QVERIFY2(std::abs(infinity.height() - digit.height()) <= 1,
                     qPrintable(QStringLiteral("%1 high beside %2")
                                    .arg(infinity.height())
                                    .arg(digit.height())));
            // On the digits' line, within the label, which keeps the height of its font.
            QVERIFY(std::abs(infinity.bottom() - digit.bottom()) <= 1);
            // The rectangle is narrowed by one column on the right: the sign must not reach the
            // last column of its label.
            QVERIFY(label->rect().adjusted(0, 0, -1, 0).contains(infinity));
            QCOMPARE(label->height(), QFontMetrics(label->font()).height());
            QCOMPARE(label->size(), label->sizeHint());
        }
    }

    void IconIsSharpAtEveryScale_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    void IconIsSharpAtEveryScale() {
        QFETCH(double, scale);
        // The size in device pixels: 32, 48 and 64 for the three rows.
        const int pixels = qRound(32 * scale);
        // Drawn pixel by pixel at its own size, from the scalable icon at any other.
        const QImage expected = scale == 1.0 ? QImage(QStringLiteral(":/icons/tuvek-32.png"))
                                             : QIcon(QStringLiteral(":/icons/tuvek.svg"))
                                                   .pixmap(QSize(pixels, pixels), 1.0)
                                                   .toImage();
        // A missing resource or a wrong size fails here, before it is taken as the standard for
        // the icons.
        QCOMPARE(expected.size(), QSize(pixels, pixels));
        // The icon given out by the class and the one set on the window must both pass.
        for (const QIcon& icon : {TFormBase::MainIcon(), form_->windowIcon()}) {
            QImage shown = icon.pixmap(QSize(32, 32), scale).toImage();
            QCOMPARE(shown.size(), QSize(pixels, pixels));
            // The pixmap carries the scale as its device pixel ratio. Ratio and format are brought
            // in line with the expected image, so that just the pixels decide.
            shown.setDevicePixelRatio(1.0);
            QCOMPARE(shown.convertToFormat(expected.format()), expected);
        }
    }

    // Equal minimum and maximum sizes are what keeps the window from being resized; the missing
    // maximize button alone would not stop a drag at its border.
    void WindowIsFixedWithoutMaximize() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Tuvek"));
        const QSize client = DesignScale::Of(form_->font()).Size(316, 399);
        QCOMPARE(form_->size(), client);
        QCOMPARE(form_->minimumSize(), client);
        QCOMPARE(form_->maximumSize(), client);
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form_->windowIcon().isNull());
    }

    void ClientAreaIsTheDesignsAtThirteenPixels() {
        // Only at the design's text height is the scale 1 and the size the literal one of the
        // design. With another font the scaled size is covered by WindowIsFixedWithoutMaximize.
        if (QFontMetrics(form_->font()).height() != DesignScale::kDesignTextHeight) {
            QSKIP("the window font here is not 13 pixels high");
        }
        QCOMPARE(form_->size(), QSize(316, 399));
    }

    // Shown first, because the frame round the client area is only known once the window is on the
    // screen. The desktop is the virtual one, which spans all screens, so the window is centred on
    // them together.
    void ShownCentredWithTheFocusOnKonec() {
        ShowAndActivate();
        const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QCOMPARE(form_->frameGeometry().topLeft(),
                 TFormBase::CentredPosition(desktop, form_->frameGeometry().size()));
        QCOMPARE(QApplication::focusWidget(), form_->ButtonKonec);
    }

    // Styles may hide the focus frame until the keyboard has moved the focus. The picture taken
    // right after showing must therefore equal the one after a full round with Tab.
    void FocusFrameIsDrawnFromTheStart() {
        ShowAndActivate();
        QCOMPARE(QApplication::focusWidget(), form_->ButtonKonec);
        const QImage atStart = form_->ButtonKonec->grab().toImage();
        // Round the Tab order back to "Konec": the frame that any style draws for a focus
        // that the keyboard moved.
        for (int step = 0; step < 6; ++step) {
            // Five fields and one button make six stops. The key goes to whichever widget has the
            // focus at that step, as it does for a user.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), form_->ButtonKonec);
        QCOMPARE(form_->ButtonKonec->grab().toImage(), atStart);
        // Without the focus it looks otherwise.
        QTest::keyClick(form_->ButtonKonec, Qt::Key_Tab);
        // Without this the test would also pass with a button that never draws a focus frame.
        QVERIFY(form_->ButtonKonec->grab().toImage() != atStart);
    }

    // Focus by Tab selects "200", so the first key replaces it and the texts read are "2", "25"
    // and "250". With the calculation at the start that makes four entries, and Backspace adds the
    // fifth with "25".
    void TypingRecalculatesPerCharacter() {
        ShowAndActivate();
        form_->EditVnejsi->setFocus(Qt::TabFocusReason);
        QCOMPARE(form_->EditVnejsi->selectedText(), QStringLiteral("200"));
        QTest::keyClicks(form_->EditVnejsi, QStringLiteral("250"));
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("250"));
        QCOMPARE(calculations_.size(), std::size_t{4});
        QCOMPARE(calculations_[1][field::kOuter], "2");
        QCOMPARE(calculations_[2][field::kOuter], "25");
        QCOMPARE(calculations_[3][field::kOuter], "250");
        QCOMPARE(ResultsOf(*form_), ResultsFor({"250", "20", "0,12", "63", "100"}, ','));
        // Deleting recalculates too.
        QTest::keyClick(form_->EditVnejsi, Qt::Key_Backspace);
        QCOMPARE(calculations_.size(), std::size_t{5});
        QCOMPARE(calculations_[4][field::kOuter], "25");
    }

    // The number of turns is the difference of the radii over the thickness: 999999 / 2 / 0,0001
    // is about 5e9, and (200 - 20) / 2 / 1E-9 is 9e10. Walking through such rolls turn by turn
    // would hold up the window, and this test, for a long time.
    void LongRollsAnswerAtOnce() {
        // about 5e9 passes, and about 9e10
        form_->EditTloustka->SetText(QStringLiteral("0,0001"));
        // Each SetText recalculates by itself, so the roll between two of these lines has to be
        // coped with too, not just the final one.
        form_->EditVnitrni->SetText(QStringLiteral("0"));
        form_->EditVnejsi->SetText(QStringLiteral("999999"));
        QCOMPARE(ResultsOf(*form_), ResultsFor({"999999", "0", "0,0001", "63", "100"}, ','));
        form_->EditVnejsi->SetText(QStringLiteral("200"));
        form_->EditVnitrni->SetText(QStringLiteral("20"));
        form_->EditTloustka->SetText(QStringLiteral("1E-9"));
        QCOMPARE(ResultsOf(*form_), ResultsFor({"200", "20", "1E-9", "63", "100"}, ','));
    }

    // One condition marks all four results: each shows the infinity sign and the same explanation.
    // Going back to 0,12 must bring back the default results and take the tooltip away, so nothing
    // may stick from the endless roll.
    void AnEndlessRollShowsInfinityWithItsToolTip() {
        form_->EditTloustka->SetText(QStringLiteral("1E-15"));
        const QString infinity =
            QString::fromUtf8(kInfinityText.data(), static_cast<int>(kInfinityText.size()));
        QCOMPARE(ResultsOf(*form_), (QStringList{infinity, infinity, infinity, infinity}));
        for (const AutoSizeLabel* label :
             {form_->LabelDelka, form_->LabelEtiket, form_->LabelOtacek, form_->LabelCas}) {
            QCOMPARE(label->toolTip(), QString::fromUtf8("Tloušťka etikety je vůči průměrům "
                                                         "role příliš malá, role by nikdy "
                                                         "neskončila."));
        }
        // A roll that ends again clears the tooltip.
        form_->EditTloustka->SetText(QStringLiteral("0,12"));
        QCOMPARE(ResultsOf(*form_), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
        QVERIFY(form_->LabelCas->toolTip().isEmpty());
    }

    void ThicknessTypedAfterTheDefault() {
        // Puts the caret at the end without selecting, so the 5 is appended and "0,12" becomes
        // "0,125". The thicker label gives fewer turns, 720,0 instead of 749,0.
        form_->EditTloustka->end(false);
        QTest::keyClick(form_->EditTloustka, Qt::Key_5);
        QCOMPARE(ResultsOf(*form_), (QStringList{"248,531", "3944,9", "720,0", "41,42"}));
    }

    void FieldsTakeSixTypedCharacters() {
        // With all selected, the typed text replaces the old one and has the full six characters
        // of room; the seventh key is refused.
        form_->EditRoztec->selectAll();
        QTest::keyClicks(form_->EditRoztec, QStringLiteral("1234567"));
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("123456"));
        QGuiApplication::clipboard()->setText(QStringLiteral("0,125000"));
        form_->EditTloustka->selectAll();
        QTest::keyClick(form_->EditTloustka, Qt::Key_V, Qt::ControlModifier);
        // Eight characters on the clipboard, of which the first six are taken.
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("0,1250"));
        // The program may set more.
        form_->EditVnejsi->SetText(QStringLiteral("200,0000"));
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("200,0000"));
        // The calculation gets the whole text of eight characters; the limit holds for input by
        // the user, not for what is calculated.
        QCOMPARE(calculations_.back()[field::kOuter], "200,0000");
    }

    // The window opens with the focus on "Konec", the last stop, so the first Tab must wrap round
    // to EditVnejsi. Twelve steps end on "Konec" again, which is where the way back starts.
    void TabRunsThroughTheFieldsThenKonec() {
        ShowAndActivate();
        const std::vector<QWidget*> order = {form_->EditVnejsi,   form_->EditVnitrni,
                                             form_->EditTloustka, form_->EditRoztec,
                                             form_->EditRychlost, form_->ButtonKonec};
        // From "&Konec" on, forwards twice round.
        for (std::size_t step = 0; step < 2 * order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[step % order.size()]);
            // Each field reached by Tab has its whole text selected, ready to be typed over.
            if (auto* edit = qobject_cast<FieldEdit*>(QApplication::focusWidget())) {
                QCOMPARE(edit->selectedText(), edit->text());
            }
        }
        // And backwards.
        for (std::size_t step = 1; step <= order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            // Counts down from the last stop: step 1 gives index 4, EditRychlost, step 5 gives
            // index 0, and step 6 wraps to index 5, "Konec".
            QCOMPARE(QApplication::focusWidget(), order[order.size() - 1 - step % order.size()]);
        }
    }

    // Goes through every descendant instead of a list, so a widget added later that accepts the
    // focus is caught here.
    void NothingElseTakesTheFocus() {
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            const bool focusable =
                qobject_cast<FieldEdit*>(widget) != nullptr || widget == form_->ButtonKonec;
            QCOMPARE(widget->focusPolicy() != Qt::NoFocus, focusable);
        }
    }

    // Closing only hides the form, so the same one is shown again for the next field and at last
    // for the button itself.
    void AltKClosesFromAnyField() {
        for (FieldEdit* edit : {form_->EditVnejsi, form_->EditRychlost}) {
            ShowAndActivate();
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
            // The access key presses the button and lets it go a moment later.
            QTRY_VERIFY(!form_->isVisible());
        }
        ShowAndActivate();
        QTest::keyClick(form_->ButtonKonec, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!form_->isVisible());
    }

    // Without Alt the letter belongs to the field. It is taken although it is no digit, so a field
    // may hold a text that is no number.
    void PlainKInAFieldIsText() {
        ShowAndActivate();
        form_->EditRoztec->setFocus(Qt::TabFocusReason);
        form_->EditRoztec->end(false);
        QTest::keyClick(form_->EditRoztec, Qt::Key_K);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("63k"));
        QVERIFY(form_->isVisible());
    }

    // Return is the main key and Enter the one on the keypad; Qt gives them different codes, so
    // each has its own row.
    void KonecPressedByKEnterOrSpace_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("K") << int(Qt::Key_K);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void KonecPressedByKEnterOrSpace() {
        QFETCH(int, key);
        ShowAndActivate();
        QCOMPARE(QApplication::focusWidget(), form_->ButtonKonec);
        QTest::keyClick(form_->ButtonKonec, static_cast<Qt::Key>(key));
        // Checked at once, without waiting: pressed directly on the button, each of these keys
        // must have closed the window by the time the key is released.
        QVERIFY(!form_->isVisible());
    }

    void KonecClickCloses() {
        ShowAndActivate();
        QTest::mouseClick(form_->ButtonKonec, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
    }

    // In a dialog Escape would close the window and Enter would press a default button. Here both
    // must leave the window open, the focus in the field, and the texts and results as they were,
    // without even a recalculation.
    void EscapeAndEnterDoNothing() {
        ShowAndActivate();
        const QStringList before = ResultsOf(*form_);
        const std::size_t runs = calculations_.size();
        QTest::keyClick(form_->ButtonKonec, Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        for (FieldEdit* edit : {form_->EditVnejsi, form_->EditRychlost}) {
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClick(edit, Qt::Key_Enter);
            QTest::keyClick(edit, Qt::Key_Escape);
            QVERIFY(form_->isVisible());
            QCOMPARE(QApplication::focusWidget(), edit);
        }
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("200"));
        QCOMPARE(ResultsOf(*form_), before);
        QCOMPARE(calculations_.size(), runs);
    }

    void FieldsAreReadWithTheLocalesSeparator_data() {
        QTest::addColumn<char>("separator");
        // The results of the default texts, then of the thickness typed as 0.12.
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<QStringList>("thicknessWithAPoint");
        // "0,12" is no number with a point: the thickness is 0.
        QTest::newRow("point") << '.' << QStringList{"0", "0", "0", "0"}
                               << QStringList{"258.836", "4108.5", "749.0", "43.14"};
        QTest::newRow("comma") << ',' << QStringList{"258,836", "4108,5", "749,0", "43,14"}
                               << QStringList{"0", "0", "0", "0"};
    }

    void FieldsAreReadWithTheLocalesSeparator() {
        QFETCH(char, separator);
        QFETCH(QStringList, defaults);
        QFETCH(QStringList, thicknessWithAPoint);
        // Set again before a new form is built, since the form from init has already calculated
        // with ','. The new one is given no calculation, so the form's own default is tested here.
        DecimalSeparator::Set(separator);
        form_ = std::make_unique<TFormBase>();
        QCOMPARE(ResultsOf(*form_), defaults);
        form_->EditTloustka->SetText(QStringLiteral("0.12"));
        QCOMPARE(ResultsOf(*form_), thicknessWithAPoint);
    }

    // A new locale changes the separator at once, but neither the fields nor the shown results.
    // They stay as they are until a field changes.
    void LocaleChangeRewritesNothing() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QEvent change(QEvent::LocaleChange);
        // sendEvent returns only after the event has been handled, so the default locale can be
        // put back right after it without affecting what was read.
        QCoreApplication::sendEvent(qApp, &change);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(DecimalSeparator::Current(), '.');
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("0,12"));
        QCOMPARE(ResultsOf(*form_), (QStringList{"258,836", "4108,5", "749,0", "43,14"}));
        // The next recalculation reads with the new separator.
        form_->EditRychlost->SetText(QStringLiteral("101"));
        // "0,12" is still in its field, and with a point as the separator it is no number, so
        // changing just the speed turns all the results to 0.
        QCOMPARE(ResultsOf(*form_), (QStringList{"0", "0", "0", "0"}));

        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        QCoreApplication::sendEvent(qApp, &change);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(DecimalSeparator::Current(), ',');
    }

    // Forty digits make the label wider than its group box. As a child of the box it is clipped at
    // the box's edge, and the window must keep its fixed size instead of growing with the label.
    void ResultTooWideIsCutByTheGroupBox() {
        const std::string wide(40, '8');
        form_ = std::make_unique<TFormBase>(nullptr, [&wide](const RollTexts&, char) {
            return RollResults{wide, wide, wide, wide};
        });
        QVERIFY(form_->LabelCas->geometry().right() > form_->GroupBoxRole->width());
        QCOMPARE(form_->LabelCas->parentWidget(), form_->GroupBoxRole);
        QCOMPARE(form_->size(), DesignScale::Of(form_->font()).Size(316, 399));
    }

    // A field takes its name from the caption above it. A result is named by its caption and its
    // value together, as in "Počet etiket: 4108,5", so the value is heard with its meaning.
    void EveryControlIsNamedForAssistiveTechnologies() {
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        QCOMPARE(AccessibleName(form_.get()), QStringLiteral("Tuvek"));
        QCOMPARE(AccessibleName(form_->EditVnejsi), QStringLiteral("Vnější průměr role [mm]"));
        QCOMPARE(AccessibleName(form_->EditVnitrni), QStringLiteral("Vnitřní průměr role [mm]"));
        QCOMPARE(AccessibleName(form_->EditTloustka), QStringLiteral("Tloušťka etikety [mm]"));
        QCOMPARE(AccessibleName(form_->EditRoztec), QStringLiteral("Rozteč etiket [mm]"));
        QCOMPARE(AccessibleName(form_->EditRychlost), QStringLiteral("Rychlost tisku [mm/s]"));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form_->EditTloustka);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Value), QStringLiteral("0,12"));
        QCOMPARE(AccessibleName(form_->LabelDelka), QStringLiteral("Délka pásu [m]: 258,836"));
        QCOMPARE(AccessibleName(form_->LabelEtiket), QStringLiteral("Počet etiket: 4108,5"));
        QCOMPARE(AccessibleName(form_->LabelOtacek), QStringLiteral("Počet otáček: 749,0"));
        QCOMPARE(AccessibleName(form_->LabelCas), QStringLiteral("Čas k potisku [min]: 43,14"));
        QCOMPARE(AccessibleName(form_->ButtonKonec), QStringLiteral("Konec"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form_->ButtonKonec)->role(),
                 QAccessible::Button);
        // The value follows every recalculation.
        form_->EditVnejsi->SetText(QStringLiteral("20,48"));
        // With an outer diameter of 20,48 over 20 there are only 0,24 mm to fill, twice the
        // thickness of 0,12. A name set once at the start would still give 258,836.
        QCOMPARE(AccessibleName(form_->LabelDelka), QStringLiteral("Délka pásu [m]: 0,126"));
    }

    void WindowIsAnnouncedAsAWindow() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tuvek"));
    }

    // Qt's accessibility reports the widgets connected to a button's click as controlled by it.
    // Connecting "Konec" straight to the window could bring that relation back, so this guards how
    // the signals are wired.
    void NoControlIsTheControllerOfAnother() {
        // "Konec" closes the window, but it is a button, not a control of the window's.
        QVERIFY(QAccessible::queryAccessibleInterface(form_->ButtonKonec)
                    ->relations(QAccessible::Controlled)
                    .isEmpty());
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(accessible->relations(QAccessible::Controlled).isEmpty(),
                     qPrintable(widget->objectName()));
        }
        // The captions still label their fields.
        const auto labels =
            QAccessible::queryAccessibleInterface(form_->EditVnejsi)->relations(QAccessible::Label);
        // Each relation is a pair of the other object's interface and the kind of relation; Label7
        // must be among those that label the outer diameter.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [this](const auto& relation) {
            return relation.first->object() == form_->Label7;
        }));
    }

private:
    // The bounding box of what a widget paints, on nothing.
    static QRect InkOf(QWidget& widget) {
        // Rendered without background and children, so that every pixel with an alpha above 0 is
        // ink of the widget itself.
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // Starts as a null rectangle, which a union ignores, so the box grows from the first inked
        // pixel. A widget that paints nothing gives the null rectangle back.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    // QApplication::focusWidget() gives a widget only while a window of the application is active,
    // so the focus tests must wait for that. It also shows a closed form again. The QVERIFY marks
    // the test as failed but leaves only this function.
    void ShowAndActivate() {
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // Made by init and released by cleanup. Some tests put in a form with another calculation or
    // separator, and that one is released the same way.
    std::unique_ptr<TFormBase> form_;
    // The texts of each run of the form made by init, oldest first; entry 0 is the run at the
    // start, so n changes make n + 1 entries.
    std::vector<RollTexts> calculations_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::FormBaseTest)

#include "FormBaseTest.moc"
