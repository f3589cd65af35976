// The side-panel slot on real widgets: the content keeps its full width and is cut off while the
// slot slides, a closed slot's content is out of the Tab chain, kept built only when asked, and
// the instant flag and reduced motion settle in the same frame.

#include "app/components/frame/ui/side_panel_slot.h"

#include "toolkit/router/motion.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

using frame::PanelAlignment;
using frame::SidePanelSlot;

// A panel that marks its left edge red and its right edge blue, with a text field to focus.
class EdgeMarkedPanel final : public QWidget {
public:
    EdgeMarkedPanel()
    {
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("panelField"));
        auto *layout = new QHBoxLayout(this);
        // The 20 px margins keep the text field off the 6 px colour bands at the panel's edges.
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(field);
    }
    QLineEdit *field;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The two bands show which part of the panel is visible: a squeezed panel would show both,
        // a panel that is cut off shows just one.
        p.fillRect(0, 0, 6, height(), Qt::red);
        p.fillRect(width() - 6, 0, 6, height(), Qt::blue);
    }
};

// Puts a slot in an active window between two buttons, so that moving from one button to the other
// with Tab has to pass the slot. It counts how often the panel is built and can stop a slide at a
// chosen moment.
class SlotStage {
public:
    explicit SlotStage(SidePanelSlot::Inputs inputs, bool withEdge = false)
    {
        window.resize(900, 400);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        before = new QPushButton(QStringLiteral("Before"));
        after = new QPushButton(QStringLiteral("After"));
        row->addWidget(before);
        // This stretching filler takes up the spare width, so the slot's width comes from the slot
        // and not from the window.
        row->addWidget(new QWidget, 1);
        // Left empty, this builder gives the slot no edge view.
        SidePanelSlot::Builder edge;
        if (withEdge)
            edge = [] {
                auto *handle = new QWidget;
                handle->setFixedWidth(8);
                return handle;
            };
        slot = new SidePanelSlot(
            [this] {
                // Every build of the panel passes through here, so `builds` tells a kept panel
                // from a rebuilt one.
                ++builds;
                return new EdgeMarkedPanel;
            },
            edge, inputs);
        row->addWidget(slot);
        row->addWidget(after);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, and the Tab test relies on it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Processes pending events after the change, so layouts are settled on return. Tests of a
    // change within the same frame call `setInputs` on the slot directly instead.
    void set(SidePanelSlot::Inputs inputs)
    {
        slot->setInputs(inputs);
        QApplication::processEvents();
    }
    // The cast holds because the slot's panel builder makes nothing but `EdgeMarkedPanel`. A null
    // panel stays null.
    EdgeMarkedPanel *panel() const { return static_cast<EdgeMarkedPanel *>(slot->panel()); }
    QVariantAnimation *slide() const { return slot->findChild<QVariantAnimation *>(); }
    // Holds the slide at `ms` into its run.
    void holdAt(int ms)
    {
        QVariantAnimation *animation = slide();
        ASSERT_NE(animation, nullptr);
        // A stopped animation would mean that the change started no slide, and there would be
        // nothing to hold.
        ASSERT_NE(animation->state(), QAbstractAnimation::Stopped);
        // The pause comes first so that real time cannot move the slide on. Setting the time by
        // hand still updates the animated value.
        animation->pause();
        animation->setCurrentTime(ms);
        QApplication::processEvents();
    }

    QWidget window;
    QPushButton *before = nullptr;
    QPushButton *after = nullptr;
    SidePanelSlot *slot = nullptr;
    int builds = 0;
};

SidePanelSlot::Inputs openAt(double width, PanelAlignment alignment = PanelAlignment::leading)
{
    return {.width = width, .open = true, .alignment = alignment};
}

TEST(SidePanelSlot, ClosingKeepsTheContentAtFullWidthAndCutsItOff)
{
    toolkit::motion::ReducedMotionScope motion(false);
    for (const PanelAlignment alignment : {PanelAlignment::leading, PanelAlignment::trailing}) {
        const bool leading = alignment == PanelAlignment::leading;
        SCOPED_TRACE(leading ? "leading" : "trailing");
        SlotStage stage(openAt(260, alignment));
        // Although motion is on, a slot created open starts at its full width without an opening
        // slide.
        ASSERT_EQ(stage.slot->currentWidth(), 260);

        auto closing = openAt(260, alignment);
        closing.open = false;
        stage.set(closing);
        stage.holdAt(100);
        const int now = stage.slot->currentWidth();
        // The limits keep the width well away from both 0 and 260, where cutting off and squeezing
        // would be hard to tell apart.
        EXPECT_GT(now, 20);
        EXPECT_LT(now, 240);
        EXPECT_EQ(stage.slot->width(), now);
        ASSERT_NE(stage.slot->content(), nullptr);
        EXPECT_EQ(stage.slot->content()->width(), 260) << "squeezed instead of cut off";
        // With trailing alignment the panel's right edge stays on the slot's right edge. At a
        // current width of 100 the content would start at 100 - 260 = -160.
        EXPECT_EQ(stage.slot->content()->x(), leading ? 0 : now - 260);

        // What shows is the panel's edge on the slot's aligned side, at its full size.
        const QImage shot = stage.slot->grab().toImage();
        // The slot is grabbed, not its content: during the closing slide the content widget is
        // hidden, yet the slot still shows the panel's picture.
        ASSERT_EQ(shot.width() / int(shot.devicePixelRatio()), now);
        const int y = shot.height() / 2;
        const int dpr = int(shot.devicePixelRatio());
        if (leading) {
            EXPECT_EQ(shot.pixelColor(1 * dpr, y), QColor(Qt::red));
            // A panel squeezed into the slot would have its blue band here. A panel cut off on the
            // right has that band outside the slot.
            EXPECT_NE(shot.pixelColor((now - 2) * dpr, y), QColor(Qt::blue));
        } else {
            EXPECT_EQ(shot.pixelColor((now - 2) * dpr, y), QColor(Qt::blue));
            EXPECT_NE(shot.pixelColor(1 * dpr, y), QColor(Qt::red));
        }
        // Sliding out, the live content already takes no focus.
        EXPECT_TRUE(stage.slot->content()->isHidden());

        // At 200 ms the slide has reached its end, so the width is 0 and the content is dropped.
        stage.holdAt(200);
        EXPECT_EQ(stage.slot->currentWidth(), 0);
        EXPECT_EQ(stage.slot->content(), nullptr) << "not kept built: dropped once closed";
    }
}

TEST(SidePanelSlot, ClosedButKeptBuiltIsHiddenOutOfTheTabChainAndKeepsItsState)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    SidePanelSlot::Inputs inputs = openAt(260);
    inputs.keepBuilt = true;
    SlotStage stage(inputs);
    EdgeMarkedPanel *panel = stage.panel();
    ASSERT_NE(panel, nullptr);
    // Focus and typed text are put into the field first, so the test can see that closing takes
    // the focus away but leaves the text.
    panel->field->setFocus();
    QTest::keyClicks(panel->field, QStringLiteral("half a thought"));

    inputs.open = false;
    stage.set(inputs);
    EXPECT_EQ(stage.slot->currentWidth(), 0);
    // Comparing the pointer shows that closing kept this very widget and did not build a similar
    // one.
    EXPECT_EQ(stage.slot->panel(), panel);
    EXPECT_FALSE(panel->field->hasFocus());

    stage.before->setFocus(Qt::TabFocusReason);
    // Only the closed slot lies between the two buttons in the chain, so Tab must go straight from
    // one to the other, and Backtab straight back.
    QTest::keyClick(stage.before, Qt::Key_Tab);
    EXPECT_TRUE(stage.after->hasFocus()) << "Tab went into the closed panel";
    QTest::keyClick(stage.after, Qt::Key_Backtab);
    EXPECT_TRUE(stage.before->hasFocus());

    inputs.open = true;
    stage.set(inputs);
    EXPECT_EQ(stage.slot->panel(), panel);
    // Still one build after reopening, which is why the half-typed text is there again.
    EXPECT_EQ(stage.builds, 1);
    EXPECT_EQ(panel->field->text(), QStringLiteral("half a thought"));
    EXPECT_TRUE(panel->field->isVisible());
}

TEST(SidePanelSlot, WithoutKeepBuiltTheContentExistsOnlyWhileThereIsRoom)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    SidePanelSlot::Inputs inputs{.width = 260};
    SlotStage stage(inputs);
    EXPECT_EQ(stage.builds, 0);
    EXPECT_EQ(stage.slot->content(), nullptr);

    inputs.open = true;
    stage.set(inputs);
    EXPECT_EQ(stage.builds, 1);
    // A `QPointer` turns null when its widget is destroyed, so it proves that closing deleted the
    // panel and did not merely hide it.
    QPointer<QWidget> first = stage.slot->panel();

    inputs.open = false;
    stage.set(inputs);
    EXPECT_TRUE(first.isNull());

    inputs.open = true;
    stage.set(inputs);
    EXPECT_EQ(stage.builds, 2);
}

TEST(SidePanelSlot, InstantChangesTakeEffectInTheSameFrame)
{
    toolkit::motion::ReducedMotionScope motion(false);
    // Motion stays on in this test, so an immediate change can come only from the `instant` flag.
    // `keepBuilt` leaves the content in place after closing, where the last check reads it.
    SidePanelSlot::Inputs inputs{.width = 360, .alignment = PanelAlignment::leading, .instant = true,
                                 .keepBuilt = true};
    SlotStage stage(inputs);
    // Checks the reported width, the widget's real width and the animation together. It runs right
    // after `setInputs` with no events processed in between, so a change put off to a later pass
    // would fail.
    const auto expectSettledAt = [&](int width) {
        EXPECT_EQ(stage.slot->currentWidth(), width);
        EXPECT_EQ(stage.slot->width(), width);
        EXPECT_NE(stage.slide()->state(), QAbstractAnimation::Running);
    };
    inputs.open = true;
    stage.slot->setInputs(inputs);
    expectSettledAt(360);
    // A drag resize follows the pointer at once, content and all.
    inputs.width = 410;
    stage.slot->setInputs(inputs);
    expectSettledAt(410);
    EXPECT_EQ(stage.slot->content()->width(), 410);
    inputs.open = false;
    stage.slot->setInputs(inputs);
    expectSettledAt(0);
    EXPECT_TRUE(stage.slot->content()->isHidden());
}

TEST(SidePanelSlot, AWidthChangeAnimatesWhileTheContentTakesTheNewWidthAtOnce)
{
    toolkit::motion::ReducedMotionScope motion(false);
    SidePanelSlot::Inputs inputs = openAt(360, PanelAlignment::leading);
    SlotStage stage(inputs);
    inputs.width = 410;
    stage.set(inputs);
    stage.holdAt(100);
    EXPECT_GT(stage.slot->currentWidth(), 360);
    EXPECT_LT(stage.slot->currentWidth(), 410);
    // The content is laid out once at its final width of 410, and the slot uncovers the rest of it
    // as it widens.
    EXPECT_EQ(stage.slot->content()->width(), 410);
    // Unlike in a closing slide, the live content stays visible here.
    EXPECT_TRUE(stage.slot->content()->isVisible());
}

TEST(SidePanelSlot, AnEdgeViewStandsBeforeThePanelStretchedToTheHeight)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    SlotStage stage(openAt(300), true);
    QWidget *edge = stage.slot->edge();
    QWidget *panel = stage.slot->panel();
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(edge->geometry(), QRect(0, 0, 8, stage.slot->height()));
    // The edge takes its 8 px out of the slot's 300, which leaves 292 for the panel.
    EXPECT_EQ(panel->geometry(), QRect(8, 0, 292, stage.slot->height()));
    EXPECT_EQ(stage.slot->height(), stage.window.height());
}

TEST(SidePanelSlot, ReducedMotionSettlesOpeningAndClosingAtOnce)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    SidePanelSlot::Inputs inputs{.width = 260};
    SlotStage stage(inputs);
    inputs.open = true;
    stage.slot->setInputs(inputs);
    EXPECT_EQ(stage.slot->currentWidth(), 260);
    inputs.open = false;
    // `setInputs` is called directly, so the width must be 0 and the content gone by the time the
    // call returns.
    stage.slot->setInputs(inputs);
    EXPECT_EQ(stage.slot->currentWidth(), 0);
    EXPECT_EQ(stage.slot->content(), nullptr);
}

} // namespace
