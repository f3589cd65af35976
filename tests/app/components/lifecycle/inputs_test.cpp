/*
 * Checks how a view takes over new inputs and how it follows or owns a QObject it works with.
 * InputsHolder makes the new inputs current first and then hands the old and new values to a
 * callback, where ifChanged narrows the work to the fields that differ. MovingListener holds a
 * connection to one object and moves it to the next, while AdoptOrOwn also decides whether that
 * object was given to it or made by it. NameListener supplies the attach callable for both and
 * counts joins and signals.
 */
#include "app/components/lifecycle/ui/adopt_or_own.h"
#include "app/components/lifecycle/ui/inputs_sync.h"
#include "app/components/lifecycle/ui/moving_listener.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Inputs {
    QString title;
    QObject *controller = nullptr;
    int count = 0;
};

// Records which callbacks ran, in the order of the ifChanged calls, so a change of title and count
// gives {"title", "count"}.
struct Resynced {
    QStringList fields;
    void operator()(const Inputs &old, const Inputs &next)
    {
        lifecycle::ifChanged(old.title, next.title, [&] { fields << QStringLiteral("title"); });
        lifecycle::ifChanged(old.controller, next.controller,
                             [&] { fields << QStringLiteral("controller"); });
        // This callback takes the new value while the two above take nothing, so ifChanged has to
        // accept both forms.
        lifecycle::ifChanged(old.count, next.count, [&](int) { fields << QStringLiteral("count"); });
    }
};

TEST(InputsSync, ResyncsOnlyTheFieldsThatChanged)
{
    QObject a;
    QObject b;
    struct Case {
        const char *name;
        Inputs next;
        QStringList expected;
    };
    // The holder starts from {"t", &a, 1} in each case. For example, {"u", &a, 2} differs in title
    // and count but keeps the same controller address, so "controller" stays out of the expected
    // list.
    const Case cases[] = {
        {"nothing changed", {"t", &a, 1}, {}},
        {"title by value", {"u", &a, 1}, {"title"}},
        {"controller by identity", {"t", &b, 1}, {"controller"}},
        {"two fields", {"u", &a, 2}, {"title", "count"}},
    };
    for (const Case &c : cases) {
        lifecycle::InputsHolder<Inputs> holder(Inputs{"t", &a, 1});
        Resynced resync;
        holder.replace(c.next, [&](const Inputs &old, const Inputs &next) {
            EXPECT_EQ(holder.current().title, next.title) << "new inputs are current during resync";
            resync(old, next);
        });
        EXPECT_EQ(resync.fields, c.expected) << c.name;
    }
}

// Counts listener calls on an object's name changes.
struct NameListener {
    int calls = 0;
    int attaches = 0;
    auto attach()
    {
        // The returned callable and the connected lambda both keep a pointer to this counter, so
        // the counter must outlive whatever holds them. Returning the connection lets the holder
        // disconnect later.
        return [this](QObject &o) {
            ++attaches;
            return QObject::connect(&o, &QObject::objectNameChanged, [this] { ++calls; });
        };
    }
};

TEST(MovingListener, LeavesTheOldObjectAndJoinsTheNew)
{
    QObject a;
    QObject b;
    NameListener counter;
    // Declared after the counter and both objects, so it is destroyed before them and still finds
    // them alive when it disconnects.
    lifecycle::MovingListener<QObject> listener(counter.attach());

    listener.follow(&a);
    listener.follow(&a);
    EXPECT_EQ(counter.attaches, 1) << "the same object is not joined twice";

    listener.follow(&b);
    a.setObjectName(QStringLiteral("old"));
    EXPECT_EQ(counter.calls, 0) << "no longer listening to the old object";
    b.setObjectName(QStringLiteral("new"));
    EXPECT_EQ(counter.calls, 1);

    // Following null drops the connection to b without joining anything, so the count stays at 1.
    listener.follow(nullptr);
    b.setObjectName(QStringLiteral("newer"));
    EXPECT_EQ(counter.calls, 1);
}

TEST(MovingListener, StopsListeningWhenDestroyed)
{
    QObject a;
    NameListener counter;
    {
        lifecycle::MovingListener<QObject> listener(counter.attach());
        listener.follow(&a);
    }
    a.setObjectName(QStringLiteral("after"));
    EXPECT_EQ(counter.calls, 0);
}

class AdoptOrOwnTest : public ::testing::Test {
protected:
    int made = 0;
    NameListener counter;
    // Must stay below made and counter: members are initialised in order, and this initialiser
    // calls counter.attach(). It is also destroyed first, while both are still alive.
    lifecycle::AdoptOrOwn<QObject> holder{[this] {
                                              ++made;
                                              return std::make_unique<QObject>();
                                          },
                                          counter.attach()};
};

TEST_F(AdoptOrOwnTest, SwitchingBetweenGivenAndNoneOwnsOnlyWhatItMade)
{
    QObject given;
    holder.use(&given);
    EXPECT_EQ(holder.get(), &given);
    EXPECT_FALSE(holder.owns());

    holder.use(nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(holder.owns());
    // A QPointer turns null when its object is deleted, which lets the test see the release later
    // without touching freed memory.
    QPointer<QObject> own = holder.get();
    holder.use(nullptr);
    EXPECT_EQ(made, 1) << "keeps its own object while none is given";

    holder.use(&given);
    EXPECT_TRUE(own.isNull()) << "the owned object is released when a given one replaces it";
    EXPECT_EQ(holder.get(), &given);
    EXPECT_FALSE(holder.owns());

    given.setObjectName(QStringLiteral("x"));
    EXPECT_EQ(counter.calls, 1) << "listening to the adopted object";
}

TEST_F(AdoptOrOwnTest, ADifferentGivenObjectMovesTheListenerAndReleasesNothingGiven)
{
    auto first = std::make_unique<QObject>();
    QObject second;
    holder.use(first.get());
    holder.use(&second);
    // The first object is still alive here, so a connection left behind on it would raise the
    // count.
    first->setObjectName(QStringLiteral("old"));
    EXPECT_EQ(counter.calls, 0);
    second.setObjectName(QStringLiteral("new"));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(made, 0);
}

TEST(AdoptOrOwn, RemovalReleasesTheOwnedObjectButNotTheGivenOne)
{
    QObject given;
    QPointer<QObject> own;
    {
        lifecycle::AdoptOrOwn<QObject> holder([] { return std::make_unique<QObject>(); });
        holder.use(nullptr);
        own = holder.get();
    }
    EXPECT_TRUE(own.isNull());
    {
        lifecycle::AdoptOrOwn<QObject> holder([] { return std::make_unique<QObject>(); });
        holder.use(&given);
    }
    // Had the holder deleted the given object, which lives on the stack, this access would already
    // be invalid.
    given.setObjectName(QStringLiteral("still alive"));
    EXPECT_EQ(given.objectName(), QStringLiteral("still alive"));
}

} // namespace
