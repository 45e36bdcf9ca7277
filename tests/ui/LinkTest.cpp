#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <vector>

#include "Base.h"
#include "DecimalSeparator.h"
#include "MnemonicButton.h"
#include "MouseLabel.h"
#include "WindowTest.h"

namespace tuvek {

namespace {

const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);

}  // namespace

// Takes the addresses that the desktop would open, in place of the user's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(const MouseLabel* link) : link_(link) {}

    struct Opened {
        QUrl url;
        // The link's colour while the address is handed over.
        QColor color;
    };

    std::vector<Opened> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back({url, link_->FontColor()}); }

private:
    const MouseLabel* link_;
};

// The web link of the about block: its colours under the mouse, and what opens when.
class LinkTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DecimalSeparator::Set(',');
        boxes_.Clear();
        form_ = std::make_unique<TFormBase>();
        catcher_ = std::make_unique<UrlCatcher>(form_->LabelNuv);
        QDesktopServices::setUrlHandler(Scheme(), catcher_.get(), "Open");
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void cleanup() {
        QDesktopServices::unsetUrlHandler(Scheme());
        catcher_.reset();
        form_.reset();
        QVERIFY(boxes_.Texts().isEmpty());
    }

    void ShowsTheAddressWithoutItsScheme() {
        const QUrl address = TFormBase::WebAddress();
        QVERIFY(address.isValid());
        QVERIFY(address.scheme() == QLatin1String("https") ||
                address.scheme() == QLatin1String("http"));
        QCOMPARE(form_->LabelNuv->text(), address.host());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QVERIFY(form_->LabelNuv->font().underline());
        QCOMPARE(form_->LabelNuv->cursor().shape(), Qt::PointingHandCursor);
    }

    void LeftClickOpensTheAddressOnceWhileYellow() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kYellow);
        QVERIFY(catcher_->opened.empty());
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
        QCOMPARE(catcher_->opened[0].url, TFormBase::WebAddress());
        // Opened before the colour returns.
        QCOMPARE(catcher_->opened[0].color, kYellow);
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);

        QTest::mouseClick(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(catcher_->opened.size(), std::size_t{2});
    }

    void PressThatLeavesTheLinkOpensNothing() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, OnLink());
        QTest::mouseMove(Window(), OffLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kYellow);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, OffLink());
        QVERIFY(catcher_->opened.empty());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
    }

    void PressThatReturnsBeforeTheReleaseOpens() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, OnLink());
        QTest::mouseMove(Window(), OffLink());
        QTest::mouseMove(Window(), OnLink());
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
    }

    void RightAndMiddleButtonsOnlyColour_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void RightAndMiddleButtonsOnlyColour() {
        QFETCH(int, button);
        const auto mouseButton = static_cast<Qt::MouseButton>(button);
        QTest::mousePress(Window(), mouseButton, {}, OnLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kYellow);
        QTest::mouseRelease(Window(), mouseButton, {}, OnLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QTest::mouseDClick(Window(), mouseButton, {}, OnLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QVERIFY(catcher_->opened.empty());
    }

    void RightButtonReleasedElsewhereLeavesItYellow() {
        // These buttons hold no capture: a release away from the link is not the link's.
        QTest::mousePress(Window(), Qt::RightButton, {}, OnLink());
        QTest::mouseMove(Window(), OffLink());
        QTest::mouseRelease(Window(), Qt::RightButton, {}, OffLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kYellow);
        // Until a later release over it.
        QTest::mouseClick(Window(), Qt::RightButton, {}, OnLink());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QVERIFY(catcher_->opened.empty());
    }

    void DoubleClickOpensOnce() {
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
    }

    void DoubleClickColoursOnItsSecondPress() {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, OnLink());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
        // The second press of a double click, as the platform reports it: straight to the
        // label, as a double click.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2),
                                form_->LabelNuv->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_->LabelNuv, &doubleClick);
        QCOMPARE(form_->LabelNuv->FontColor(), kYellow);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                            form_->LabelNuv->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form_->LabelNuv, &release);
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
    }

    void NoKeyOpensIt() {
        QCOMPARE(form_->LabelNuv->focusPolicy(), Qt::NoFocus);
        // Round the whole Tab order, pressing what might open a link at every stop.
        for (int stop = 0; stop < 7; ++stop) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != form_->LabelNuv);
            if (focused != form_->ButtonKonec) {
                for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                    QTest::keyClick(focused, key);
                }
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // Keys sent to the label itself do nothing either.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_W}) {
            QTest::keyClick(form_->LabelNuv, key);
            QTest::keyClick(form_->LabelNuv, key, Qt::AltModifier);
        }
        QVERIFY(form_->isVisible());
        QVERIFY(catcher_->opened.empty());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
    }

    void FailureToOpenShowsNothing() {
        // No handler, and no program that could open anything.
        QDesktopServices::unsetUrlHandler(Scheme());
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", QDir::toNativeSeparators(empty.path()).toLocal8Bit());
        qunsetenv("BROWSER");
        // Qt would say so on standard error: that it finds no browser on a desktop, that it
        // opens nothing on the offscreen platform. Nothing is said.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, OnLink());
        qputenv("PATH", path);
        if (!browser.isNull()) {
            qputenv("BROWSER", browser);
        }
        QVERIFY(boxes_.Texts().isEmpty());
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        QVERIFY(form_->isVisible());
    }

    void AssistiveTechnologiesFollowTheLink() {
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form_->LabelNuv);
        QVERIFY(link != nullptr);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), form_->LabelNuv->text());
        QCOMPARE(link->text(QAccessible::Value), TFormBase::WebAddress().toString());
        QVERIFY(link->state().linked);
        QVERIFY(!link->state().focusable);
        QAccessibleActionInterface* actions = link->actionInterface();
        QVERIFY(actions != nullptr);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // A press opens the address as a click does: once, while the link is yellow.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
        QCOMPARE(catcher_->opened[0].url, TFormBase::WebAddress());
        QCOMPARE(catcher_->opened[0].color, kYellow);
        QCOMPARE(form_->LabelNuv->FontColor(), kBlue);
        // Nothing else is an action of the link.
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QCOMPARE(catcher_->opened.size(), std::size_t{1});
    }

private:
    static QString Scheme() { return TFormBase::WebAddress().scheme(); }

    QWindow* Window() const { return form_->windowHandle(); }

    // Points in the window on the link and just below it, off it.
    QPoint OnLink() const {
        return form_->LabelNuv->mapTo(form_.get(), form_->LabelNuv->rect().center());
    }

    QPoint OffLink() const {
        return form_->LabelNuv->mapTo(
            form_.get(), QPoint(form_->LabelNuv->width() / 2, form_->LabelNuv->height() + 8));
    }

    std::unique_ptr<TFormBase> form_;
    std::unique_ptr<UrlCatcher> catcher_;
    ErrorBoxCatcher boxes_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::LinkTest)

#include "LinkTest.moc"
