// Key caps and shortcut rows, the hairline divider, the compact control slot, section headers
// and list group headings.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/compact_control_slot.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/list_group_heading.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/structure/ui/shortcut_group.h"
#include "app/components/theme/ui/text_label.h"

#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace structure;

// Builds the small structure widgets from inputs and checks what they report, how they are laid
// out and how they answer mouse and key events. Tests that need geometry or input add the widget
// to a Shown window's layout and then call show(), which waits for exposure and runs pending
// events so that positions can be read. Tests that only need texts, counts or values build the
// widget on the stack and leave it unshown. Widgets created with new pass to the window through
// its layouts, so they live until the Shown goes out of scope.
struct Shown {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The window must be declared before this member, since members are initialised in declaration
    // order and the layout is installed on that window.
    QVBoxLayout *layout = new QVBoxLayout(window.get());

    explicit Shown(int width = 800)
    {
        window->resize(width, 300);
    }
    void show()
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Exposure alone does not finish the layout; posted layout requests are delivered here,
        // before a test reads any geometry.
        QApplication::processEvents();
    }
};

TEST(ShortcutRow, OneCapPerKeyAndAPlusBetweenOrAnOrBetweenAlternatives)
{
    // Plus signs and "or" exclude each other: a combination of n keys has n - 1 pluses, so Ctrl,
    // Shift and P give 3 caps and 2 pluses, while alternatives have no plus at all.
    struct Case {
        QList<QString> keys;
        bool alternatives;
        int caps;
        int pluses;
        int ors;
        const char *spoken;
    };
    const Case cases[] = {{{"Esc"}, false, 1, 0, 0, "Open Esc"},
                          {{"Ctrl", "K"}, false, 2, 1, 0, "Open Ctrl+K"},
                          {{"Ctrl", "Shift", "P"}, false, 3, 2, 0, "Open Ctrl+Shift+P"},
                          {{"Home", "End"}, true, 2, 0, 1, "Open Home or End"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spoken);
        const ShortcutRow row({QStringLiteral("Open"), c.keys, c.alternatives});
        EXPECT_EQ(row.capCount(), c.caps);
        EXPECT_EQ(row.plusCount(), c.pluses);
        EXPECT_EQ(row.orCount(), c.ors);
        EXPECT_EQ(row.accessibleName(), QString::fromUtf8(c.spoken));
    }
}

TEST(ShortcutGroup, TitleInCapitalsThenRowsInOrder)
{
    const ShortcutGroup group(QStringLiteral("Navigation"),
                              {{QStringLiteral("Go to Today"), {QStringLiteral("G"), QStringLiteral("T")}},
                               {QStringLiteral("Search"), {QStringLiteral("Ctrl"), QStringLiteral("K")}}});
    // The label's text itself is in capitals, not merely drawn that way, although the group was
    // given "Navigation".
    EXPECT_EQ(group.titleLabel()->text(), QStringLiteral("NAVIGATION"));
    // Stops the test here on a wrong count, because at(1) below needs two rows.
    ASSERT_EQ(group.rows().size(), 2);
    EXPECT_EQ(group.rows().at(1)->entry().label, QStringLiteral("Search"));
}

TEST(HairlineDivider, OnePixelHighAndHiddenFromAssistiveTools)
{
    Shown shown;
    auto *divider = new HairlineDivider;
    shown.layout->addWidget(divider);
    shown.show();
    EXPECT_EQ(divider->height(), 1);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(divider);
    ASSERT_NE(a11y, nullptr);
    // A plain widget on show does not report this state, so the flag has to come from the divider
    // itself and not from the window being hidden.
    EXPECT_TRUE(a11y->state().invisible);
}

// ---- compact control slot ------------------------------------------------------------------

struct SlotStage {
    Shown shown;
    QWidget *row = new QWidget;
    interaction::Pressable *control = new interaction::Pressable;
    CompactControlSlot *slot = nullptr;
    QWidget *label = new QWidget;
    int taps = 0;

    // Puts the slot and a stretching label side by side in a row and shows the window at the given
    // width. Showing comes last because the slot's height depends on the window it ends up in.
    explicit SlotStage(int width)
        : shown(width)
    {
        control->setMinimumTarget(44);
        // The callback holds the address of this stage, so a stage must stay where it was built
        // and not be copied.
        control->setOnTap([this] { ++taps; });
        auto *rowLayout = new QHBoxLayout(row);
        // The 12 px above and below leave room for the control's 8 px overhang inside the row,
        // which would otherwise clip it.
        rowLayout->setContentsMargins(0, 12, 0, 12);
        slot = new CompactControlSlot(control, 44, 28);
        rowLayout->addWidget(slot);
        rowLayout->addWidget(label, 1);
        shown.layout->addWidget(row);
        // Takes up the spare window height so that the row is not stretched.
        shown.layout->addStretch(1);
        shown.show();
    }
};

TEST(CompactControlSlot, HeightFollowsTheWindowTheControlOverhangs)
{
    {
        SCOPED_TRACE("wide window");
        SlotStage stage(800);
        EXPECT_EQ(stage.slot->height(), 28);
        EXPECT_EQ(stage.slot->width(), 44);
        EXPECT_EQ(stage.control->size(), QSize(44, 44));
        EXPECT_EQ(stage.control->parentWidget(), stage.row) << "not clipped by the slot";
        // The control is centred on the slot: (44 - 28) / 2 = 8 px stick out above, and as many
        // below.
        EXPECT_EQ(stage.control->geometry().top(), stage.slot->geometry().top() - 8);
        EXPECT_EQ(stage.control->geometry().bottom(), stage.slot->geometry().bottom() + 8);
    }
    {
        SCOPED_TRACE("compact window");
        SlotStage stage(500);
        // At 500 px the slot grows to the control's full 44 px, so nothing overhangs and both
        // rectangles are equal. The switch lies somewhere between 500 and 800 px.
        EXPECT_EQ(stage.slot->height(), 44);
        EXPECT_EQ(stage.control->geometry(), stage.slot->geometry());
    }
}

TEST(CompactControlSlot, PointerReachesTheControlOnlyInsideTheSlot)
{
    SlotStage stage(800);
    // In the row's coordinates, as childAt() and mapTo() on the row expect.
    const QRect slot = stage.slot->geometry();
    // Above the slot, over the control's overhang: the row's, not the control's.
    QWidget *above = stage.row->childAt(slot.center().x(), slot.top() - 4);
    EXPECT_NE(above, stage.control);
    // The click goes to the native window and not to the control, so Qt has to find the widget
    // under the point itself. A click sent straight to the control would skip the hit test being
    // checked.
    QTest::mouseClick(stage.row->window()->windowHandle(), Qt::LeftButton, {},
                      stage.row->mapTo(stage.row->window(), QPoint(slot.center().x(), slot.top() - 4)));
    EXPECT_EQ(stage.taps, 0);
    QTest::mouseClick(stage.row->window()->windowHandle(), Qt::LeftButton, {},
                      stage.row->mapTo(stage.row->window(), slot.center()));
    EXPECT_EQ(stage.taps, 1);
}

// ---- section header -----------------------------------------------------------------------

TEST(SectionHeader, CountShownOnlyAboveZero)
{
    for (const auto &[count, shown] : {std::pair{std::optional<int>(), false}, std::pair{std::optional<int>(0), false},
                                       std::pair{std::optional<int>(1), true}}) {
        // A missing count and a count of 0 both stay hidden; 1 is the smallest that shows.
        SectionHeader header({QStringLiteral("Overdue"), {}, count});
        EXPECT_EQ(header.row()->showsCount(), shown);
    }
}

TEST(SectionHeader, ButtonOnlyWithAToggle)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    Shown shown;
    SectionHeader::Inputs inert{QStringLiteral("Overdue")};
    // Being collapsible is not enough to make a button: without a callback there is no tap target
    // and no button label.
    inert.collapsible = true;
    auto *header = new SectionHeader(inert);
    shown.layout->addWidget(header);
    shown.show();
    EXPECT_EQ(header->tapTarget(), nullptr);
    EXPECT_TRUE(header->buttonLabel().isEmpty());
    QTest::mouseClick(header->row(), Qt::LeftButton);

    int toggles = 0;
    // Copies the inert inputs and adds only the callback, so the tap target that appears can be
    // due to nothing else.
    SectionHeader::Inputs open = inert;
    open.onToggle = [&toggles] { ++toggles; };
    header->setInputs(open);
    ASSERT_NE(header->tapTarget(), nullptr);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(header->tapTarget());
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Collapse Overdue section"));
    QApplication::processEvents();
    // The empty part of the row takes the tap too.
    QTest::mouseClick(header->tapTarget(), Qt::LeftButton, {}, QPoint(header->tapTarget()->width() - 4, 4));
    EXPECT_EQ(toggles, 1);

    // The label names what a tap would do, not the present state: an open section says "Collapse",
    // a collapsed one "Expand".
    SectionHeader::Inputs collapsed = open;
    collapsed.collapsed = true;
    header->setInputs(collapsed);
    EXPECT_EQ(header->buttonLabel(), QStringLiteral("Expand Overdue section"));
}

TEST(SectionHeader, ChevronTurnsAQuarterOverItsTime)
{
    toolkit::motion::ReducedMotionScope motion(false);
    SectionHeader::Inputs inputs{QStringLiteral("Completed")};
    inputs.collapsible = true;
    SectionHeader header(inputs);
    EXPECT_EQ(header.chevronTurn(), 0);
    inputs.collapsed = true;
    header.setInputs(inputs);
    // Read straight after the change: the chevron must not jump to its final angle.
    EXPECT_GT(header.chevronTurn(), -0.25);
    // After 100 ms the turn has to be under way but unfinished, and after the further 160 ms it
    // must rest at exactly -0.25, a quarter of a full turn.
    QTest::qWait(100);
    EXPECT_LT(header.chevronTurn(), 0);
    EXPECT_GT(header.chevronTurn(), -0.25);
    QTest::qWait(160);
    EXPECT_DOUBLE_EQ(header.chevronTurn(), -0.25);
}

TEST(SectionHeader, LongTitleIsCutAndTheTrailingViewKeepsItsPlace)
{
    Shown shown(260);
    auto *trailing = new QWidget;
    trailing->setFixedSize(40, 20);
    SectionHeader::Inputs inputs{QStringLiteral("A section title far too long for this narrow row of the list")};
    inputs.trailing = trailing;
    inputs.count = 12;
    auto *header = new SectionHeader(inputs);
    shown.layout->addWidget(header);
    shown.show();
    EXPECT_TRUE(header->row()->isTitleElided());
    EXPECT_EQ(header->row()->lineWidth(), 0);
    EXPECT_EQ(trailing->width(), 40);
    EXPECT_TRUE(trailing->isVisible());
    // Maps the view's right edge into the window: the long title must give way instead of pushing
    // the view past the 260 px.
    EXPECT_LE(trailing->mapTo(shown.window.get(), QPoint(40, 0)).x(), 260);
}

TEST(SectionHeader, KeysRunTheToggleOnlyWhenItIsAButton)
{
    struct Case {
        const char *name;
        Qt::Key key;
        bool withToggle;
        int toggles;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, true, 1},
        {"numpad Enter", Qt::Key_Enter, true, 1},
        {"Space", Qt::Key_Space, true, 1},
        {"another key", Qt::Key_A, true, 0},
        {"Enter without a toggle", Qt::Key_Return, false, 0},
    };
    for (const Case &c : cases) {
        Shown shown;
        int toggles = 0;
        SectionHeader::Inputs inputs{QStringLiteral("Habits")};
        inputs.collapsible = true;
        if (c.withToggle)
            inputs.onToggle = [&toggles] { ++toggles; };
        auto *header = new SectionHeader(inputs);
        shown.layout->addWidget(header);
        shown.show();
        // Checks both ways: the row takes focus with a toggle and refuses it without one.
        EXPECT_EQ(header->row()->focusPolicy() != Qt::NoFocus, c.withToggle) << c.name;
        // Sends a press and a release directly to the row whatever its focus policy, so the case
        // without a toggle still delivers the key. A count of 1 also shows that the pair does not
        // toggle twice.
        QTest::keyClick(header->row(), c.key);
        EXPECT_EQ(toggles, c.toggles) << c.name;
    }
}

TEST(SectionHeader, AHeldKeyTogglesOnceAndDisablingEndsAPress)
{
    Shown shown;
    int toggles = 0;
    SectionHeader::Inputs inputs{QStringLiteral("Habits")};
    inputs.onToggle = [&toggles] { ++toggles; };
    auto *header = new SectionHeader(inputs);
    shown.layout->addWidget(header);
    shown.show();
    SectionHeaderRow *row = header->row();
    // The last argument marks the event as an auto-repeat, as sent while a key is held down.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(row, &repeat);
    EXPECT_EQ(toggles, 0);

    QTest::mousePress(row, Qt::LeftButton);
    ASSERT_TRUE(row->isPressed());
    // Disabling in the middle of a press must drop the pressed state, so that the release below
    // does not count as a tap.
    row->setEnabled(false);
    EXPECT_FALSE(row->isPressed());
    EXPECT_NE(row->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(row, Qt::LeftButton);
    EXPECT_EQ(toggles, 0);
    row->setEnabled(true);
    EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
}

TEST(SectionHeader, TheTrailingViewTakesItsOwnClicksAndSitsAtTheEndInBothDirections)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Shown shown(400);
        // Set on the window before the header is added, so that the header inherits the direction.
        shown.window->setLayoutDirection(direction);
        int toggles = 0;
        int trailingClicks = 0;
        auto *action = new interaction::Pressable;
        action->setMinimumTarget(24);
        action->setOnTap([&trailingClicks] { ++trailingClicks; });
        SectionHeader::Inputs inputs{QStringLiteral("Tags")};
        inputs.trailing = action;
        inputs.padding = QMargins(20, 0, 12, 0);
        inputs.onToggle = [&toggles] { ++toggles; };
        auto *header = new SectionHeader(inputs);
        shown.layout->addWidget(header);
        shown.show();

        // The action's rectangle in the header's coordinates, whatever widgets lie between them.
        const QRect at(action->mapTo(header, QPoint()), action->size());
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(at.right(), header->width() - 1 - 12);
        else
            EXPECT_LT(at.right(), header->width() / 2);
        QTest::mouseClick(action, Qt::LeftButton);
        EXPECT_EQ(trailingClicks, 1);
        // Checked before the padding is clicked, so a click that leaked from the action to the row
        // would show up here.
        EXPECT_EQ(toggles, 0);
        // The padding is part of the tap target.
        QTest::mouseClick(header->tapTarget(), Qt::LeftButton, {},
                          QPoint(direction == Qt::LeftToRight ? 4 : header->width() - 4, header->height() / 2));
        EXPECT_EQ(toggles, 1);
    }
}

TEST(SectionHeader, TheDropSlotWrapsTheRowAndTheHeaderKeepsItsSize)
{
    QWidget *wrapped = nullptr;
    SectionHeader::Inputs inputs{QStringLiteral("Overdue")};
    inputs.count = 3;
    inputs.onToggle = [] {};
    // The same inputs without a wrapper give the size to compare with, so a difference could only
    // come from the drop slot.
    const SectionHeader plain(inputs);
    const SectionHeader header(inputs, [&wrapped](QWidget *content) {
        auto *highlight = new QWidget;
        auto *box = new QVBoxLayout(highlight);
        // Default layout margins would enlarge the size hint and break the comparison with the
        // plain header.
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content);
        wrapped = content;
        return highlight;
    });
    ASSERT_EQ(wrapped, header.row());
    EXPECT_TRUE(header.isAncestorOf(wrapped));
    EXPECT_EQ(header.sizeHint(), plain.sizeHint());
    EXPECT_EQ(header.tapTarget(), header.row());
}

TEST(ListGroupHeading, CountAboveZeroAndTheDropSlotWrapsIt)
{
    EXPECT_FALSE(ListGroupHeading({QStringLiteral("Today"), {}, 0}).showsCount());
    EXPECT_TRUE(ListGroupHeading({QStringLiteral("Today"), {}, 1}).showsCount());

    QWidget *wrapped = nullptr;
    // The wrapper receives the heading's content and returns the widget to put in its place; here
    // it reparents the content by hand, without a layout.
    const ListGroupHeading heading({QStringLiteral("Today")}, [&wrapped](QWidget *content) {
        auto *highlight = new QWidget;
        content->setParent(highlight);
        wrapped = content;
        return highlight;
    });
    // Shows that the wrapper was called during construction, before the pointer is used.
    ASSERT_NE(wrapped, nullptr);
    EXPECT_TRUE(heading.isAncestorOf(wrapped));
}

} // namespace
