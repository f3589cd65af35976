// Opening items from cards (routes, the UUID check, the panel seam) and the card frame's taps.

#include "app/components/cards/state/card_builders.h"
#include "app/components/cards/ui/entity_card_view.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/entities/ui/open_entity.h"
#include "app/components/interaction/ui/hover_lift_surface.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/container.h"
#include "tests/support/event_loop.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using entities::CardTarget;
using entities::EntityNavigator;

// The first group is in upper case and the rest in lower case: the id check has to accept both,
// and the id must arrive in the route unchanged.
const QString kUuid = QStringLiteral("0B7E5B1C-2f4a-4c1e-9a51-3d2f1e6c9a10");

// Stands in for the app's navigation and writes each call down as text, in order, so a test can
// also check that the assistant closes before the new location is pushed.
struct Recorder {
    QStringList calls;
    // The callbacks capture this Recorder, so it has to outlive the navigator and stay where it
    // is. With panels set to false, openTask and openNote remain empty functions, which is how a
    // missing panel opener is expressed.
    EntityNavigator navigator(bool panels = true)
    {
        EntityNavigator n;
        n.push = [this](const QString &l) { calls.append("push " + l); };
        n.go = [this](const QString &l) { calls.append("go " + l); };
        n.closeAssistant = [this] { calls.append("close assistant"); };
        if (panels) {
            n.openTask = [this](const QString &id) { calls.append("task panel " + id); };
            n.openNote = [this](const QString &id) { calls.append("note panel " + id); };
        }
        return n;
    }
};

// The kind must have a route and the id must be exactly a UUID before anything is called. A
// refused id must leave the assistant open as well, so the expected list is empty even of "close
// assistant".
TEST(OpenEntityRoute, OnlyIdsOfTheUuidFormOpenAnything)
{
    struct Case {
        const char *name;
        QString kind;
        QString id;
        bool compact;
        QStringList calls;
    };
    // In the wide layout a task goes to its panel; in the compact one a note goes by route
    // although a panel opener exists. The fragment case keeps the length at 36 (35 characters plus
    // "#"), so a length check alone would let it through. The braced form is one that QUuid would
    // parse, so parsing alone is not strict enough either.
    const Case cases[] = {
        {"project, wide", "project", kUuid, false, {"push /projects/" + kUuid}},
        {"person, compact", "person", kUuid, true, {"close assistant", "push /people/" + kUuid}},
        {"task, wide, through the panel", "task", kUuid, false, {"task panel " + kUuid}},
        {"note, compact, by route", "note", kUuid, true, {"close assistant", "push /notes/" + kUuid}},
        {"path in the id", "project", "x/../../settings/account", false, {}},
        {"query in the id", "project", kUuid + "?tab=settings", false, {}},
        {"fragment in the id", "goal", kUuid.left(35) + "#", false, {}},
        {"braced uuid", "goal", "{" + kUuid + "}", false, {}},
        {"empty id", "area", "", false, {}},
        {"kind without a route", "section", kUuid, false, {}},
    };
    for (const Case &c : cases) {
        Recorder r;
        const bool opened = entities::openEntityRoute(r.navigator(), c.compact, c.kind, c.id);
        EXPECT_EQ(r.calls, c.calls) << c.name;
        // The returned flag must agree with what happened: true exactly when something was called.
        EXPECT_EQ(opened, !c.calls.isEmpty()) << c.name;
    }
    // Without panel openers a task goes by its route.
    Recorder bare;
    entities::openEntityRoute(bare.navigator(false), false, "task", kUuid);
    EXPECT_EQ(bare.calls, QStringList{"push /tasks/" + kUuid});
}

// The calendar is a single place without an id, so it is reached with go. A goal is an item and is
// pushed.
TEST(OpenCardTarget, CalendarReplacesTheLocationAndClosesTheAssistantWhenCompact)
{
    Recorder wide;
    entities::openCardTarget(wide.navigator(), false, CardTarget::calendar, QString());
    EXPECT_EQ(wide.calls, QStringList{"go /calendar"});
    Recorder compact;
    entities::openCardTarget(compact.navigator(), true, CardTarget::calendar, QString());
    EXPECT_EQ(compact.calls, (QStringList{"close assistant", "go /calendar"}));
    Recorder goal;
    entities::openCardTarget(goal.navigator(), false, CardTarget::goal, kUuid);
    EXPECT_EQ(goal.calls, QStringList{"push /goals/" + kUuid});
}

// Kinds are matched by exact spelling, so "Task" has no label. "widget" still gets an icon, while
// "date" gets no route.
TEST(EntityKinds, ColoursLabelsAndRoutes)
{
    EXPECT_EQ(entities::entityKindColor(u"unfiled").rgba(), 0xFF7E746C);
    EXPECT_EQ(entities::entityKindColor(u"section").rgba(), 0xFF7E746C);
    EXPECT_EQ(entities::entityKindColor(u"habit").rgba(), 0xFF5E87D2);
    EXPECT_EQ(entities::entityKindSingularLabel(u"unfiled"), QStringLiteral("Filed nowhere"));
    EXPECT_EQ(entities::entityKindSingularLabel(u"Task"), std::nullopt);
    EXPECT_EQ(entities::entityKindIcon(u"widget"), char32_t(0xF85A));
    EXPECT_EQ(entities::entityRoutePath(u"organization", "o1"), QStringLiteral("/organizations/o1"));
    EXPECT_EQ(entities::entityRoutePath(u"date", "d"), std::nullopt);
}

// entityRoutePath is looser than openEntityRoute: it takes ids that are not UUIDs, such as
// "3f2a-b_9", but refuses characters that could change the path. "%2F" is on the list because it
// is an escaped slash.
TEST(EntityRoute, IdsThatWouldReachAnotherScreenGetNoRoute)
{
    EXPECT_EQ(entities::entityRoutePath(u"task", "3f2a-b_9"), QStringLiteral("/tasks/3f2a-b_9"));
    for (const char *id : {"", "x/../settings", "a?b", "a#b", "..", "a b", "a%2Fb"})
        EXPECT_EQ(entities::entityRoutePath(u"task", QString::fromLatin1(id)), std::nullopt) << id;
    EXPECT_TRUE(entities::hasEntityRoute(u"task"));
    EXPECT_FALSE(entities::hasEntityRoute(u"date"));
}

// ---- the card frame -----------------------------------------------------------------------

// Where the pointer lands: the painted face on the lift surface.
QWidget *faceOf(cards::EntityCardView &view)
{
    return view.findChild<interaction::HoverLiftSurface *>()->child();
}

// The point is given in card coordinates and mapped to the face, because QTest delivers the click
// straight to the widget it is handed and does not look for the child under the pointer.
void clickCard(cards::EntityCardView &view, QPoint at)
{
    QWidget *face = faceOf(view);
    QTest::mouseClick(face, Qt::LeftButton, {}, face->mapFrom(&view, at));
}

// Holds what the card tests share: reduced motion for the whole test, a fixed context, and a list
// of the items opened. Cards made with handler() add to that list and must not outlive the
// fixture.
class CardView : public ::testing::Test {
protected:
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    QStringList m_opened;
    cards::CardOpenHandler handler()
    {
        return [this](const cards::CardOpen &open) { m_opened.append(open.kind + " " + open.id); };
    }
    cards::CardContext m_context{theme::AppColors::light(), toolkit::time::Timestamp::local(2026, 1, 15, 12)};
};

// An expandable card uses its tap for folding, so opening the person needs the button inside the
// expanded part.
TEST_F(CardView, ATapExpandsACardWithDetailsAndItsOpenButtonOpens)
{
    const cards::EntityCard person = cards::personEntityCard(
        *toolkit::json::tryParse(std::string_view(R"({"id":"0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10","name":"Ada","email":"a@b.c"})")),
        m_context);
    cards::EntityCardView view(person, handler());
    view.resize(360, view.heightForWidth(360));
    view.show();
    const int collapsed = view.heightForWidth(360);
    // The open button shows only in the expanded section.
    EXPECT_TRUE(view.openButtonRect().isEmpty());
    clickCard(view, QPoint(100, 20));
    EXPECT_TRUE(view.isExpanded());
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_GT(view.heightForWidth(360), collapsed);
    // No layout manages the view, so it must be given its new height by hand before the button is
    // located and clicked.
    view.resize(360, view.heightForWidth(360));
    const QRect open = view.openButtonRect();
    ASSERT_FALSE(open.isEmpty());
    clickCard(view, open.center());
    EXPECT_EQ(m_opened, QStringList{"person 0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10"});
    // A tap elsewhere folds it again.
    clickCard(view, QPoint(100, 20));
    // One tap folds the card, so the click on the open button before it cannot have folded the
    // card as well.
    EXPECT_FALSE(view.isExpanded());
    EXPECT_EQ(view.heightForWidth(360), collapsed);
}

// With no details to unfold, the tap goes straight to the open handler. A card that can neither
// unfold nor open must also not show the hand cursor, which would promise an action.
TEST_F(CardView, ACardWithoutDetailsOpensOnATapAndAnInertOneDoesNothing)
{
    models::Task task;
    task.id = QStringLiteral("0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10");
    task.title = QStringLiteral("Call Ada");
    cards::EntityCardView taskView(cards::taskEntityCard(task, m_context), handler());
    taskView.resize(360, taskView.heightForWidth(360));
    taskView.show();
    clickCard(taskView, QPoint(100, 20));
    EXPECT_EQ(m_opened, QStringList{"task 0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10"});
    EXPECT_EQ(faceOf(taskView)->parentWidget()->cursor().shape(), Qt::PointingHandCursor);

    cards::ChatEntityRef ref;
    // The id is the valid one from the task; a section has no route, and this alone makes the card
    // inert.
    ref.kind = QStringLiteral("section");
    ref.title = QStringLiteral("Backlog");
    ref.id = task.id;
    cards::EntityCardView inert(cards::genericEntityCard(ref, m_context), handler());
    inert.resize(360, inert.heightForWidth(360));
    inert.show();
    clickCard(inert, QPoint(100, 20));
    EXPECT_FALSE(inert.isExpanded());
    // The list is shared by both cards, so 1 means that the task's entry is still the only one.
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_NE(faceOf(inert)->parentWidget()->cursor().shape(), Qt::PointingHandCursor);
}

// Puts the recording navigator into the state container and opens through cardOpener, so the path
// from a card to the navigation is covered without the app's router.
TEST_F(CardView, TheOpenerGoesThroughTheNavigatorInTheContainer)
{
    toolkit::state::Container state;
    Recorder r;
    state.notifier(entities::entityNavigatorProvider).set(r.navigator());
    QWidget window;
    // At this size the layout counts as wide, which is why no "close assistant" appears among the
    // calls.
    window.resize(900, 600);
    const cards::CardOpenHandler open = cards::cardOpener(&window, state);
    open({CardTarget::area, "area", kUuid});
    // Without a CardTarget the kind string picks the route. The next call has the same kind but an
    // id that is a path, and it adds nothing to the list.
    open({std::nullopt, "organization", kUuid});
    open({std::nullopt, "organization", "../settings"});
    EXPECT_EQ(r.calls, (QStringList{"push /areas/" + kUuid, "push /organizations/" + kUuid}));
}

// Replacing the content of a view must not fold it under the user's hand. Both versions have a
// description, so the details section exists before and after.
TEST_F(CardView, AKeptCardKeepsItsExpandedFlagWhenItsContentChanges)
{
    // The title is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    const auto event = [this](const char *title) {
        return cards::eventEntityCard(*toolkit::json::tryParse(std::string_view(
                                          std::string(R"({"description":"d","title":")") + title + "\"}")),
                                      m_context);
    };
    cards::EntityCardView view(event("First"), handler());
    view.tap();
    ASSERT_TRUE(view.isExpanded());
    view.setCard(event("Renamed"));
    EXPECT_TRUE(view.isExpanded());
    EXPECT_EQ(view.card().title.text, QStringLiteral("Renamed"));
}

} // namespace
