// The square icon toggle: its size, its two faces as a search toggle shows them (label, tooltip,
// selected state for assistive tools, and the fill that only the selected face has), and a tap
// that ticks before it runs the action.

#include "app/components/controls/ui/square_icon_toggle.h"
#include "app/components/interaction/state/haptics.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using controls::SquareIconToggle;

constexpr char32_t kSearch = 0xE567;
constexpr char32_t kSearchOff = 0xE568;

TEST(SquareIconToggle, ItsTwoFacesAndATapThatTicksFirst)
{
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    QStringList events;
    // Records every kind of feedback as a tick, so the list checked below also shows that the
    // action brings exactly one.
    interaction::haptics::ScopedSink sink([&events](interaction::haptics::Feedback) { events << "tick"; });
    bool shown = false;
    // Declared ahead of the construction because the action refers to the toggle it belongs to. It
    // is captured by reference and read only on a tap, when the pointer has been set.
    SquareIconToggle *toggle = nullptr;
    toggle = new SquareIconToggle(
        kSearch, QStringLiteral("Search organizations"),
        [&] {
            events << "action";
            shown = !shown;
            toggle->setFace(shown ? kSearchOff : kSearch,
                            shown ? QStringLiteral("Hide search") : QStringLiteral("Search organizations"), shown);
        },
        false, window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(toggle->size(), QSize(44, 44));
    EXPECT_EQ(toggle->accessibleName(), "Search organizations");
    EXPECT_FALSE(toggle->isSelected());
    // In the 44 px square this point is halfway across and 4 px from the top, clear of the glyph
    // in the middle, so it shows the background.
    const QColor plainFill = toggle->grab().toImage().pixelColor(22, 4);
    // The glyph and label stay the same and only the selected flag changes, so a different colour
    // can come only from the fill. The flag is put back before the tap, which must start from the
    // plain face.
    toggle->setFace(kSearch, QStringLiteral("Search organizations"), true);
    EXPECT_NE(toggle->grab().toImage().pixelColor(22, 4), plainFill) << "only the selected face is filled";
    toggle->setFace(kSearch, QStringLiteral("Search organizations"), false);

    QTest::mouseClick(toggle, Qt::LeftButton);
    // The direct setFace calls above left no entry: changing the face does not tick or run the
    // action.
    EXPECT_EQ(events, (QStringList{"tick", "action"}));
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(toggle->accessibleName(), "Hide search");
    EXPECT_EQ(toggle->icon(), kSearchOff);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(face, nullptr);
    // Either state is accepted, since both tell assistive tools that the toggle is on.
    EXPECT_TRUE(face->state().checked || face->state().selected) << "assistive tools hear that it is on";

    // Space runs the same action as a tap, which flips the flag back and restores the first face.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(toggle->accessibleName(), "Search organizations");
}

} // namespace
