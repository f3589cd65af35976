/*
 * Opens surfaces over a shown host window, drives them with key and mouse events, and checks their
 * form, place, focus and result. Tests on OverlayTest run with reduced motion, so geometry and
 * focus can be read as soon as the opening call returns; the SurfaceMotion tests choose the motion
 * themselves. Where a result matters, its task is taken while the surface is open, the surface is
 * closed, and runTask then yields the value. One table of intents and widths serves both the bare
 * rule and real windows, so the two cannot drift apart.
 */
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/theme.h"
#include "overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace overlay;
using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

namespace {

// The label has no parent when it is returned; the surface that asks for it takes it into its own
// widget tree. The minimum size gives the card a definite extent to place.
QWidget *labelContent(Surface &)
{
    auto *label = new QLabel(QStringLiteral("Body"));
    label->setMinimumSize(200, 120);
    return label;
}

// Content with a field, so that the focus has somewhere to go inside the surface.
QWidget *fieldContent(Surface &)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QLineEdit;
    // Every surface built from this content holds a field of the same name, so look it up from the
    // surface in question and not from the window.
    edit->setObjectName(QStringLiteral("surfaceField"));
    layout->addWidget(edit);
    box->setMinimumSize(240, 100);
    return box;
}

// Gives the first match, or null when no button has the name. Callers use the null both to fail
// early and to show that a button is absent.
QAbstractButton *buttonNamed(QWidget *root, const QString &accessibleName)
{
    for (auto *button : root->findChildren<QAbstractButton *>())
        if (button->accessibleName() == accessibleName)
            return button;
    return nullptr;
}

} // namespace

// The form of each intent either side of the compact width.
struct PresentationCase {
    SurfaceIntent intent;
    int width;
    SurfacePresentation expected;
};
// 599 and 600 lie on either side of the limit. Pick and confirm keep their form across it, while
// compose and read turn from a sheet into a dialog.
const PresentationCase kPresentationCases[] = {
    {SurfaceIntent::pick, 599, SurfacePresentation::popover},
    {SurfaceIntent::pick, 600, SurfacePresentation::popover},
    {SurfaceIntent::confirm, 599, SurfacePresentation::dialog},
    {SurfaceIntent::confirm, 600, SurfacePresentation::dialog},
    {SurfaceIntent::compose, 599, SurfacePresentation::sheet},
    {SurfaceIntent::compose, 600, SurfacePresentation::dialog},
    {SurfaceIntent::read, 599, SurfacePresentation::sheet},
    {SurfaceIntent::read, 600, SurfacePresentation::dialog},
};

TEST(PresentationFor, DependsOnIntentAndWidth)
{
    for (const auto &c : kPresentationCases)
        EXPECT_EQ(presentationFor(c.intent, c.width), c.expected) << int(c.intent) << " at " << c.width;
    // Every ordered comparison with NaN is false, so a width that is not a number does not count
    // as below 600 and must give the wide form.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(presentationFor(SurfaceIntent::compose, nan), SurfacePresentation::dialog);
    EXPECT_EQ(presentationFor(SurfaceIntent::read, nan), SurfacePresentation::dialog);
}

TEST_F(OverlayTest, CompactWidthIsBelow600AndNoWindowIsWide)
{
    // With no widget there is no window to measure, and that counts as wide.
    EXPECT_FALSE(isCompactWidth(nullptr));
    HostWindow narrow({599, 500});
    EXPECT_TRUE(isCompactWidth(narrow.field));
    // The field is narrower than its window by the layout's margins, so this holds only if the
    // window's width is measured and not that of the widget passed in.
    HostWindow wide({600, 500});
    EXPECT_FALSE(isCompactWidth(wide.field));
}

TEST_F(OverlayTest, AdaptiveSurfaceTakesTheFormOfIntentAndWindowWidth)
{
    for (const auto &c : kPresentationCases) {
        HostWindow host({c.width, 700});
        SurfaceOptions options;
        // Set for each intent alike, though only the popover branch below checks the card against
        // it.
        options.anchorRect = QRectF(20, 20, 40, 30);
        Surface *surface = openAdaptiveSurface(host.field, labelContent, c.intent, options);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->presentation(), c.expected) << int(c.intent) << " at " << c.width;
        const QRect card = surface->card()->geometry();
        switch (c.expected) {
        case SurfacePresentation::sheet:
            // QRect::bottom() is the last row inside the rectangle, so a card flush with the lower
            // edge of a 700 high window ends at 699.
            EXPECT_EQ(card.bottom(), 700 - 1);
            EXPECT_EQ(card.width(), c.width);
            break;
        case SurfacePresentation::dialog:
            // QRect::center() halves left plus right, and right is left + width - 1. A 300 wide
            // card at 150 in a 600 wide window gives (150 + 449) / 2 = 299, which is 600 / 2 - 1 +
            // 0. The last term adds one for a card of odd width.
            EXPECT_EQ(card.center().x(), c.width / 2 - 1 + card.width() % 2) << "centred";
            EXPECT_EQ(surface->card()->accessibleDescription(), QStringLiteral("dialog"));
            break;
        case SurfacePresentation::popover:
            EXPECT_EQ(card.top(), 20 + 30 + 6) << "below the anchor";
            EXPECT_EQ(surface->accessibleName(), QStringLiteral("Dismiss"));
            break;
        }
    }
}

TEST_F(OverlayTest, SurfaceCompletesWithTheValueItIsClosedWithOrNothing)
{
    HostWindow host;
    Surface *closed = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::compose);
    // Taken before close(), because the surface's widgets go once events run and the pointer must
    // not be used after that.
    QCoro::Task<SurfaceResult> withValue = closed->result();
    closed->close(QStringLiteral("saved"));
    const SurfaceResult value = testing_support::runTask(std::move(withValue));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toString(), QStringLiteral("saved"));

    Surface *dismissed = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::compose);
    QCoro::Task<SurfaceResult> withNothing = dismissed->result();
    // Dismissal has to give an empty result, which a caller can tell apart from a close that
    // carried a value.
    host.pressEscape();
    EXPECT_FALSE(testing_support::runTask(std::move(withNothing)).has_value());
}

TEST_F(OverlayTest, EscapeClosesOnlyTheTopmostAndFocusReturns)
{
    HostWindow host;
    ASSERT_EQ(host.focused(), host.field);
    Surface *dialog = openAdaptiveSurface(host.field, fieldContent, SurfaceIntent::compose);
    auto *dialogField = dialog->findChild<QLineEdit *>(QStringLiteral("surfaceField"));
    EXPECT_EQ(host.focused(), dialogField) << "the dialog takes the focus";

    SurfaceOptions anchored;
    anchored.anchorRect = QRectF(100, 100, 40, 30);
    // Opened from the field inside the dialog, so that is where the focus belongs afterwards. The
    // list checked below runs from the bottom of the stack to the top.
    Surface *popover = openAdaptiveSurface(dialogField, fieldContent, SurfaceIntent::pick, anchored);
    EXPECT_EQ(host.focused(), popover->findChild<QLineEdit *>(QStringLiteral("surfaceField")));
    EXPECT_EQ(host.surfaces(), (QList<Surface *>{dialog, popover}));

    // With a modifier it is not a close.
    QTest::keyClick(host.focused(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(host.surfaces().size(), 2);

    // The key goes to the focused field, which is in the popover. The dialog beneath must not
    // react to the same press.
    host.pressEscape();
    EXPECT_EQ(host.surfaces(), QList<Surface *>{dialog});
    EXPECT_EQ(host.focused(), dialogField) << "back to what had it in the dialog";

    host.pressEscape();
    EXPECT_TRUE(host.surfaces().isEmpty());
    EXPECT_EQ(host.focused(), host.field);
    // Events run first, so the check sees the stack after any work the close has queued. The stack
    // object itself must still exist, since it is dereferenced here.
    testing_support::processEvents();
    EXPECT_FALSE(host.stack()->isVisible()) << "an empty stack lets clicks through";
}

TEST_F(OverlayTest, FocusGoesHomeWhenTheSurfaceItWouldReturnToClosedFirst)
{
    HostWindow host;
    Surface *dialog = openAdaptiveSurface(host.field, fieldContent, SurfaceIntent::compose);
    SurfaceOptions anchored;
    anchored.anchorRect = QRectF(100, 100, 40, 30);
    // The opener is the host's field, but the focus is in the dialog at this moment, so the place
    // to return to disappears with the dialog. The focus must then fall back to the host's field.
    Surface *popover = openAdaptiveSurface(host.field, fieldContent, SurfaceIntent::pick, anchored);
    // Closes a surface that is not on top; the popover above it has to stay open.
    dialog->dismiss();
    EXPECT_EQ(host.surfaces(), QList<Surface *>{popover});
    testing_support::processEvents(); // the dialog's widgets are gone now
    host.pressEscape();
    EXPECT_EQ(host.focused(), host.field);
}

TEST_F(OverlayTest, TabStaysInsideTheSurface)
{
    HostWindow host;
    Surface *surface = openAdaptiveSurface(host.field, [](Surface &) -> QWidget * {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QLineEdit);
        return box;
    }, SurfaceIntent::compose);
    const auto edits = surface->findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    // Four presses with two fields go past the last one, so a surface that let Tab out to the
    // host's field would fail here.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(host.focused(), Qt::Key_Tab);
        EXPECT_TRUE(surface->isAncestorOf(host.focused())) << "tab " << i;
    }
}

TEST_F(OverlayTest, BarrierTapDismissesUnlessTheDialogSaysNo)
{
    HostWindow host;
    Surface *dialog = openAppDialog(host.field, labelContent);
    // QTest sends the click to the surface and not to the card under that point, so the surface
    // must tell the two apart by position.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->card()->geometry().center());
    EXPECT_TRUE(dialog->isOpen()) << "a tap on the card is not a tap on the barrier";
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(dialog->isOpen());

    // The false argument refuses the barrier tap, so the test has to close this surface itself.
    Surface *kept = openAppDialog(host.field, labelContent, false);
    QTest::mouseClick(kept, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(kept->isOpen());
    kept->dismiss();
}

TEST_F(OverlayTest, PopoverWithoutAnyAnchorIsCentred)
{
    HostWindow host({1000, 700});
    SurfaceOptions options;
    // A source is present but has no rectangle to give, which must act like having no anchor at
    // all.
    options.anchorSource = [] { return std::optional<QRectF>(); };
    Surface *popover = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::pick, options);
    EXPECT_EQ(popover->placement().alignment, PopoverAlignment::docked);
    EXPECT_EQ(popover->placement().origin, QPointF(0, 0));
    const QRect card = popover->card()->geometry();
    // The tolerance covers whole pixel rounding: an even card width centred in 1000 gives a QRect
    // centre of 499, not 500.
    EXPECT_NEAR(card.center().x(), 500, 1);
    EXPECT_NEAR(card.center().y(), 350, 1);
}

TEST_F(OverlayTest, PopoverFollowsAMovingAnchor)
{
    HostWindow host({1000, 700});
    QRectF anchor(100, 100, 40, 30);
    SurfaceOptions options;
    // Captures by reference, so the new value assigned below is what the popover gets the next
    // time it asks; nothing else tells it of the move.
    options.anchorSource = [&anchor] { return std::optional<QRectF>(anchor); };
    Surface *popover = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::pick, options);
    EXPECT_EQ(popover->card()->geometry().topLeft(), QPoint(100, 136));
    // The anchor now ends at 630. In a 701 high window, a gap of 6 and a margin of 8 leave 57
    // below, too little for content at least 120 high, against 586 above, so the popover flips.
    anchor = QRectF(400, 600, 40, 30);
    host.window->resize(1000, 701); // any layout of the page asks the anchor again
    testing_support::processEvents();
    EXPECT_EQ(popover->placement().alignment, PopoverAlignment::above);
    EXPECT_EQ(popover->card()->geometry().left(), 400);
    // bottom() + 1 is the card's outer edge, which must stop 6 short of the anchor's top, at 594.
    EXPECT_EQ(popover->card()->geometry().bottom() + 1, 600 - 6);
}

TEST_F(OverlayTest, TitledSurfaceHasAHandleOnlyAsASheet)
{
    struct Case {
        int width;
        bool handle;
    };
    // Same intent on both sides of the compact width: a sheet at 599, with the handle, and a
    // dialog at 600, without it.
    for (const Case c : {Case{599, true}, Case{600, false}}) {
        HostWindow host({c.width, 700});
        Surface *surface = openTitledSurface(labelContent, host.field, SurfaceIntent::compose, QStringLiteral("Edit"));
        EXPECT_EQ(surface->findChild<QWidget *>(QStringLiteral("dragHandle")) != nullptr, c.handle) << c.width;
        QAbstractButton *close = buttonNamed(surface, QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->size(), QSize(44, 44));
        // The content is a label too, so every label is searched for the title.
        bool titled = false;
        for (auto *label : surface->findChildren<QLabel *>())
            titled = titled || label->text() == QStringLiteral("Edit");
        EXPECT_TRUE(titled);
        QCoro::Task<SurfaceResult> waiting = surface->result();
        close->click();
        EXPECT_FALSE(testing_support::runTask(std::move(waiting)).has_value());
    }
}

TEST_F(OverlayTest, TitledPopoverGetsAHeaderOnlyWithATitle)
{
    HostWindow host;
    TitledOptions options;
    options.anchorRect = QRectF(10, 10, 20, 20);
    // Without a title the popover has no header and so no Close button; it is left to Escape, the
    // barrier or a choice in the content to end it.
    Surface *plain = openTitledSurface(labelContent, host.field, SurfaceIntent::pick, std::nullopt, options);
    EXPECT_EQ(plain->findChild<QWidget *>(QStringLiteral("popoverHeader")), nullptr);
    EXPECT_EQ(buttonNamed(plain, QStringLiteral("Close")), nullptr);
    plain->dismiss();
    Surface *titled = openTitledSurface(labelContent, host.field, SurfaceIntent::pick, QStringLiteral("Move to"), options);
    EXPECT_NE(titled->findChild<QWidget *>(QStringLiteral("popoverHeader")), nullptr);
    titled->dismiss();
}

TEST_F(OverlayTest, AnchoredMenuSizeFollowsItsOptions)
{
    EXPECT_EQ(anchoredMenuHeight(3, false), 148);
    // A title adds 44 to the height: 148 + 44 = 192. The menu opened below with the title "Sort"
    // has to come to the same number.
    EXPECT_EQ(anchoredMenuHeight(3, true), 192);
    EXPECT_EQ(anchoredMenuHeight(10, false), 420);

    HostWindow host({1000, 900});
    QList<MenuOption> options;
    for (int i = 0; i < 3; ++i)
        options.append({QStringLiteral("k%1").arg(i), QChar(), QStringLiteral("Option %1").arg(i)});
    Surface *menu = openAnchoredMenu(QRectF(100, 100, 40, 30), host.field, options, std::nullopt, QStringLiteral("Sort"));
    EXPECT_EQ(menu->popoverLayout().height, 192);
    EXPECT_EQ(menu->popoverLayout().width, 240);
    // The layout's size is what was asked for, the card's is what it got. They agree because the
    // 900 high window has more than 192 free below the anchor.
    EXPECT_EQ(menu->card()->geometry().size(), QSize(240, 192));
    menu->dismiss();
}

TEST_F(OverlayTest, AnchoredMenuReturnsTheChosenKey)
{
    HostWindow host({1000, 900});
    const QList<MenuOption> options{
        {QStringLiteral("rename"), QChar(0xE3C9), QStringLiteral("Rename")},
        {QStringLiteral("delete"), QChar(0xE872), QStringLiteral("Delete"), true},
    };
    QCoro::Task<std::optional<QString>> chosen =
        showAnchoredMenu(QRectF(100, 100, 40, 30), host.field, options, QStringLiteral("rename"));
    // The call returns a task and not the surface. A QCoro task starts running at once, so the
    // menu is already on top of the stack here.
    Surface *menu = host.stack()->top();
    ASSERT_NE(menu, nullptr);
    QAbstractButton *rename = buttonNamed(menu, QStringLiteral("Rename"));
    QAbstractButton *remove = buttonNamed(menu, QStringLiteral("Delete"));
    ASSERT_TRUE(rename && remove);
    EXPECT_TRUE(rename->isChecked());
    EXPECT_FALSE(remove->isChecked());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(testing_support::runTask(std::move(chosen)), std::optional<QString>(QStringLiteral("delete")));

    // No current key is passed this time, and Escape must give nullopt and not an empty key.
    QCoro::Task<std::optional<QString>> none = showAnchoredMenu(QRectF(100, 100, 40, 30), host.field, options);
    host.pressEscape();
    EXPECT_EQ(testing_support::runTask(std::move(none)), std::nullopt);
}

TEST_F(OverlayTest, SurfaceKeepsTheThemeOfTheCallingPlace)
{
    HostWindow host;
    auto *panel = new QWidget(host.window.get());
    theme::setThemeFor(panel, std::make_shared<const theme::Theme>(theme::buildDarkTheme()));
    auto *button = new QWidget(panel);
    // The overlay belongs to the window, outside the dark panel, so the theme must be taken from
    // the calling button. The comparison with the host's field shows that the two themes really
    // differ.
    Surface *surface = openAdaptiveSurface(button, labelContent, SurfaceIntent::compose);
    EXPECT_EQ(theme::appColorsOf(surface->card()), theme::appColorsOf(button));
    EXPECT_NE(theme::appColorsOf(surface->card()), theme::appColorsOf(host.field));
    surface->dismiss();
}

TEST_F(OverlayTest, ClosingTheWindowCompletesOpenSurfacesWithNothing)
{
    // Held by pointer so that the window can be destroyed while the surface is still open. The
    // waiting task must then finish empty instead of hanging its caller.
    auto host = std::make_unique<HostWindow>();
    QCoro::Task<SurfaceResult> waiting = showAdaptiveSurface(host->field, labelContent, SurfaceIntent::read);
    host.reset();
    EXPECT_FALSE(testing_support::runTask(std::move(waiting)).has_value());
}

TEST(SurfaceMotion, ReducedMotionShowsAndRemovesTheEndStateAtOnce)
{
    // Declared before the host, so it is still in force while the host and its surfaces are torn
    // down.
    toolkit::motion::ReducedMotionScope reduced(true);
    HostWindow host({500, 800});
    Surface *sheet = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::compose);
    EXPECT_EQ(sheet->progress(), 1);
    EXPECT_EQ(sheet->card()->geometry(), sheet->restingCardGeometry());
    EXPECT_EQ(sheet->card()->graphicsEffect(), nullptr);
    sheet->dismiss();
    // Read straight after dismiss(), with no events run, so the object must outlive that call.
    EXPECT_FALSE(sheet->isVisible());
}

TEST(SurfaceMotion, WithMotionTheSheetRisesFromBelowAndLeavesAnimated)
{
    toolkit::motion::ReducedMotionScope moving(false);
    HostWindow host({500, 800});
    // The sheet deletes itself when its exit ends, so a QPointer is needed to see that without
    // touching freed memory.
    QPointer<Surface> sheet = openAdaptiveSurface(host.field, labelContent, SurfaceIntent::compose);
    // Read before any events run, while the animation is still at its start. The top at 800 is the
    // window's height, so the whole sheet is out of view.
    EXPECT_EQ(sheet->progress(), 0);
    EXPECT_EQ(sheet->card()->geometry().top(), 800) << "starts one sheet height lower";
    EXPECT_TRUE(testing_support::waitUntil([&] { return sheet->progress() == 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(sheet->card()->geometry(), sheet->restingCardGeometry());
    // From here the sheet is off the stack and no longer counts as open, yet stays visible until
    // its exit has run.
    sheet->dismiss();
    EXPECT_TRUE(sheet->isVisible()) << "runs its exit";
    EXPECT_TRUE(host.surfaces().isEmpty()) << "but is no longer on the stack";
    EXPECT_TRUE(testing_support::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(2)));
}

TEST(SurfaceMotion, CurvesAreTheQuickSettleCurveAndItsFlip)
{
    const QEasingCurve forward = surfaceCurve();
    const QEasingCurve back = surfaceCurveFlipped();
    // The flip turns the curve half round its centre: the value at 0.1 is one minus the forward
    // value at 0.9.
    for (double x : {0.1, 0.3, 0.5, 0.8})
        EXPECT_NEAR(back.valueForProgress(x), 1 - forward.valueForProgress(1 - x), 1e-3) << x;
    EXPECT_GT(forward.valueForProgress(0.25), 0.6) << "settles quickly";
}
