#include "app/features/calendar/state/date_skeletons.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace calendar {

namespace {

// The pattern generator of the locale: loading one reads much of the locale's data, so the
// skeletons of one locale share it.
icu::DateTimePatternGenerator *generatorFor(const icu::Locale &locale)
{
    static std::unique_ptr<icu::DateTimePatternGenerator> generator;
    static icu::Locale of;
    if (!generator || of != locale) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> made(icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status))
            return nullptr;
        generator = std::move(made);
        of = locale;
    }
    return generator.get();
}

// A formatter in UTC for the locale's best pattern of the skeleton; null when ICU refuses.
std::unique_ptr<icu::SimpleDateFormat> formatterFor(const char *skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    // The application's default locale, which may differ from the process's.
    const icu::Locale locale = icu::Locale::forLanguageTag(QLocale().bcp47Name().toStdString(), status);
    if (U_FAILURE(status))
        return nullptr;
    icu::DateTimePatternGenerator *generator = generatorFor(locale);
    if (!generator)
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->setTimeZone(*icu::TimeZone::getGMT());
    return format;
}

QString formatted(icu::SimpleDateFormat *format, int year, int month, int day, int hour)
{
    if (!format)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
    calendar.clear();
    calendar.set(year, month - 1, day, hour, 0, 0);
    const UDate moment = calendar.getTime(status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    format->format(moment, text);
    QString result(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
    result.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return result;
}

} // namespace

QString longWeekdayMonthDay(const toolkit::time::LocalDate &day)
{
    static const std::unique_ptr<icu::SimpleDateFormat> format = formatterFor("MMMMEEEEd");
    return formatted(format.get(), day.year(), day.month(), day.day(), 12);
}

QString hourLabel(int hour, bool twentyFourHour)
{
    if (hour < 0 || hour > 23)
        return {};
    // Each made only once asked for: a grid shows one of the two.
    if (twentyFourHour) {
        static const std::unique_ptr<icu::SimpleDateFormat> hours24 = formatterFor("H");
        return formatted(hours24.get(), 2024, 1, 1, hour);
    }
    static const std::unique_ptr<icu::SimpleDateFormat> hoursLocal = formatterFor("j");
    return formatted(hoursLocal.get(), 2024, 1, 1, hour);
}

} // namespace calendar
