// The chips of the "Also known as" section: an alias found in the notes is muted, says why it
// stays and has no remove button; the user's own carry "Remove <alias>"; a long alias is cut at
// the chip's 200 px.
#include "app/features/links/state/alias_state.h"
#include "app/features/links/ui/aliases_section.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The lookup goes by object name through the chip's descendants and gives null when there is none,
// which is how the test sees that a chip has no remove button.
QWidget *removeButtonOf(QWidget *chip)
{
    return chip->findChild<QWidget *>(QStringLiteral("aliasRemove"));
}

TEST(AliasChip, DerivedAliasesStayAndLongOnesAreCut)
{
    screen_shots::prepareApplication();
    // The scope lasts to the end of the body, so widths and chips are read with motion reduced
    // rather than partway through an animation.
    toolkit::motion::ReducedMotionScope noMotion{true};
    toolkit::state::Container container;
    const links::ItemPair person{QStringLiteral("person"), QStringLiteral("p1")};
    // The override belongs to this one pair, so the section below has to be built with the same
    // type and id, and after this call, to get these rows.
    container.overrideBuild(links::entityAliasesProvider(person),
                            [](toolkit::state::Ref) -> QCoro::Task<QList<links::EntityAlias>> {
                                // The three rows cover one derived alias, one manual alias that
                                // fits, and one manual alias of 80 characters, which even at 5 px
                                // a character would need 400 px, twice the chip's limit.
                                co_return QList<links::EntityAlias>{
                                    {QStringLiteral("a1"), QStringLiteral("Rob"), QStringLiteral("derived")},
                                    {QStringLiteral("a2"), QStringLiteral("Bobby"), QStringLiteral("manual")},
                                    {QStringLiteral("a3"), QString(80, QLatin1Char('x')), QStringLiteral("manual")},
                                };
                            });
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *section = new links::AliasesSection(container, std::get<0>(person), std::get<1>(person));
    layout->addWidget(section);
    window->resize(480, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QList<QWidget *> chips;
    // The aliases come from a coroutine, so the chips may take some turns of the event loop to
    // appear. The loop ends at three chips or after 50 rounds, and the assertion after it reports
    // a shortfall.
    for (int i = 0; i < 50 && chips.size() < 3; ++i) {
        QApplication::processEvents();
        chips = section->findChildren<QWidget *>(QStringLiteral("aliasChip"));
    }
    ASSERT_EQ(chips.size(), 3);
    QWidget *derived = nullptr;
    QWidget *own = nullptr;
    QWidget *longOne = nullptr;
    // The chips are told apart by their text, so their order doesn't matter. The conditional picks
    // which pointer gets the chip, and a text that is neither Rob nor Bobby counts as the long
    // one.
    for (QWidget *chip : chips) {
        const QString text = chip->findChild<QLabel *>(QStringLiteral("aliasText"))->text();
        (text == QLatin1String("Rob") ? derived : text == QLatin1String("Bobby") ? own : longOne) = chip;
    }
    // Three chips alone don't prove three different ones: two reading "Bobby" would leave another
    // pointer null and stop here.
    ASSERT_TRUE(derived && own && longOne);
    EXPECT_EQ(removeButtonOf(derived), nullptr);
    EXPECT_EQ(derived->toolTip(), QStringLiteral("Added automatically from your notes, can’t be removed"));
    ASSERT_NE(removeButtonOf(own), nullptr);
    EXPECT_EQ(removeButtonOf(own)->accessibleName(), QStringLiteral("Remove Bobby"));
    EXPECT_TRUE(own->toolTip().isEmpty());
    EXPECT_LE(longOne->width(), 200);
    // A narrow chip could also come from wrapping or clipping, so the label itself is asked
    // whether it elides and keeps to one line.
    auto *longText = longOne->findChild<theme::TextLabel *>(QStringLiteral("aliasText"));
    ASSERT_NE(longText, nullptr);
    EXPECT_TRUE(longText->isElided());
    EXPECT_EQ(longText->maxLines(), 1);
}

} // namespace
