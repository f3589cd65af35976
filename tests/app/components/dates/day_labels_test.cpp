// Date words under a device in another language: the interface is English, and so is every
// month and day name in it, whatever patterns put them together.
#include "app/components/dates/state/day_labels.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using toolkit::time::LocalDate;

class GermanDevice : public testing::Test {
protected:
    GermanDevice() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanDevice() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

TEST_F(GermanDevice, DayAndMonthNamesStayEnglish)
{
    EXPECT_EQ(dates::weekdayName(2), "Tuesday");
    EXPECT_EQ(dates::weekdayShortName(2), "Tue");
    EXPECT_EQ(dates::weekdayShortName(7).left(1), "S") << "the week strip's letters";
    EXPECT_EQ(dates::monthLabel(12), "Dec");
    EXPECT_EQ(dates::monthName(6), "June");
    EXPECT_EQ(dates::longDateLabel(LocalDate(2026, 12, 29), 2026), "Tue, Dec 29");
    EXPECT_EQ(dates::formatMonthDayYear(LocalDate(2027, 6, 10)), "Jun 10, 2027");
}

} // namespace
