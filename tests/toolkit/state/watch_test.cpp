#include "tests/toolkit/state/test_units.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace state_test;

namespace {

const NotifierUnit<Counter> shownCountProvider("shownCountProvider", Life::Dropped);

// A view that shows the count; its Watch is its last member.
class CountLabel final : public QLabel {
public:
    CountLabel(Container &c, int *updates) : m_watch(c)
    {
        m_watch.on(shownCountProvider, [this, updates](const int &count) {
            ++*updates;
            setText(QString::number(count));
        });
    }

private:
    Watch m_watch;
};

TEST(Watch, CallsBackWithCurrentStateThenChangesAndStopsWithTheWidget)
{
    Container c;
    int updates = 0;
    auto *label = new CountLabel(c, &updates);
    EXPECT_EQ(label->text(), QStringLiteral("0"));
    c.notifier(shownCountProvider).increment();
    EXPECT_EQ(label->text(), QStringLiteral("1"));
    EXPECT_EQ(updates, 2);

    delete label;
    c.flush();
    EXPECT_FALSE(c.exists(shownCountProvider)) << "the widget was its last watcher";
    (void)c.read(shownCountProvider);
    c.notifier(shownCountProvider).increment();
    EXPECT_EQ(updates, 2);
}

} // namespace
