/*
 * Checks how a family turns an argument into a unit, and what makes two such units the same one.
 * Calling a family yields a unit that prints as name(argument), compares by family and argument,
 * and hashes by argument alone. The container tests then use those units as keys: separately made
 * but equal units reach one shared state, while units with other arguments are built, changed and
 * dropped on their own.
 */
#include "tests/toolkit/state/test_units.h"

#include <gtest/gtest.h>

using namespace state_test;

namespace {

class AreaTasks final : public Notifier<QString> {
public:
    QString build() override { return QStringLiteral("tasks of ") + argument<QString>(); }
    void set(const QString &v) { setState(v); }
};

const NotifierFamily<AreaTasks, QString> areaTasksProvider("areaTasksProvider");
const NotifierFamily<AreaTasks, QString> otherAreaTasksProvider("areaTasksProvider");
// The argument is a tuple, yet callers pass two plain strings; they print joined by a comma and a
// space, as in sectionTasksProvider(p1, s1).
const ComputedFamily<QString, std::tuple<QString, QString>> sectionTasksProvider(
    "sectionTasksProvider", [](Ref, const std::tuple<QString, QString> &ids) {
        return std::get<0>(ids) + QLatin1Char('/') + std::get<1>(ids);
    });
const ComputedFamily<int, qint64> yearlySummaryProvider("yearlySummaryProvider",
                                                        [](Ref, const qint64 &year) {
                                                            return int(year % 100);
                                                        });

TEST(Families, PrintedNames)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {areaTasksProvider(QStringLiteral("a1")).describe(), QStringLiteral("areaTasksProvider(a1)")},
        {sectionTasksProvider(QStringLiteral("p1"), QStringLiteral("s1")).describe(),
         QStringLiteral("sectionTasksProvider(p1, s1)")},
        {yearlySummaryProvider(2025).describe(), QStringLiteral("yearlySummaryProvider(2025)")},
        {areaTasksProvider.describe(), QStringLiteral("areaTasksProvider")},
    };
    for (const auto &[printed, expected] : cases)
        EXPECT_EQ(printed, expected);
}

TEST(Families, UnnamedUnitGetsADefaultDescription)
{
    // With no name given, the text starts with the type and a '#'; what follows isn't fixed, so
    // just the prefix is compared.
    static const NotifierUnit<AreaTasks> unnamed(std::nullopt, Life::Kept);
    EXPECT_TRUE(unnamed.describe().startsWith(QStringLiteral("NotifierUnit#")));
}

TEST(Families, EqualityAndHashFollowTheArgument)
{
    const auto a1 = areaTasksProvider(QStringLiteral("a1"));
    EXPECT_EQ(a1, areaTasksProvider(QStringLiteral("a1")));
    EXPECT_NE(a1, areaTasksProvider(QStringLiteral("a2")));
    // Same name and argument, another family: never equal, though the hash is the same.
    const auto other = otherAreaTasksProvider(QStringLiteral("a1"));
    EXPECT_NE(a1, other);
    EXPECT_EQ(a1.hash(), other.hash());
    // Neither the family nor its name enters the hash, so equality has to tell such units apart
    // within a bucket.
    EXPECT_EQ(a1.hash(), std::hash<QString>()(QStringLiteral("a1")));
}

TEST(Families, EqualArgumentsShareOneStateAndUnitsLiveApart)
{
    Container c;
    Subscription s1 = c.listen(areaTasksProvider(QStringLiteral("a1")), [](auto, auto &) {});
    Subscription s2 = c.listen(areaTasksProvider(QStringLiteral("a2")), [](auto, auto &) {});
    c.notifier(areaTasksProvider(QStringLiteral("a1"))).set(QStringLiteral("changed"));
    EXPECT_EQ(c.read(areaTasksProvider(QStringLiteral("a1"))), QStringLiteral("changed"));
    EXPECT_EQ(c.read(areaTasksProvider(QStringLiteral("a2"))), QStringLiteral("tasks of a2"));

    // s1 still watches a1, so the flush rebuilds it from its argument and the text "changed" is
    // lost.
    c.invalidate(areaTasksProvider(QStringLiteral("a1")));
    c.flush();
    EXPECT_EQ(c.read(areaTasksProvider(QStringLiteral("a1"))), QStringLiteral("tasks of a1"));

    s2.cancel();
    c.flush();
    // Without its watcher a2 goes at the flush, while a1 stays because s1 is still held.
    EXPECT_FALSE(c.exists(areaTasksProvider(QStringLiteral("a2"))));
    EXPECT_TRUE(c.exists(areaTasksProvider(QStringLiteral("a1"))));
}

TEST(Families, TwoValueArgumentBuildsFromBoth)
{
    Container c;
    EXPECT_EQ(c.read(sectionTasksProvider(QStringLiteral("p1"), QStringLiteral("s1"))),
              QStringLiteral("p1/s1"));
}

} // namespace
