#pragma once
// The device's IANA time zone, conversions between instants and that zone's wall clock, the
// shared clock-time formatter, the day anchor, and the copy of the zone to the user's profile.

#include "app/models/user.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace services {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Asks the platform for the device's zone identifier; none means the detection failed.
using ZoneDetector = std::function<std::optional<QString>()>;

class TimezoneService final {
public:
    static constexpr const char *kDefaultZone = "America/New_York";

    [[nodiscard]] static TimezoneService &instance();

    // Once at boot; later calls do nothing.
    QCoro::Task<> init();
    // Detects the zone again (on resume).
    QCoro::Task<> refresh();

    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] const QString &zoneName() const { return m_zoneName; }
    // The zone database's entry for the zone name; throws for a name it does not know.
    [[nodiscard]] QTimeZone location() const;
    // The zone that zoned date-times use.
    [[nodiscard]] const QTimeZone &localZone() const { return m_localZone; }

    // A local value whose fields are the zone's wall clock at that instant.
    [[nodiscard]] Timestamp toLocal(const Timestamp &t) const;
    // The UTC instant at which the zone's wall clock shows the fields of `t` (up to milliseconds).
    [[nodiscard]] Timestamp toZonedTime(const Timestamp &t) const;

    void setDetector(ZoneDetector detector);
    // Back to the state before init, with the default detector (for tests).
    void resetForTesting();

private:
    TimezoneService();
    [[nodiscard]] std::optional<QTimeZone> zoneForName() const;
    void loadDatabase();

    ZoneDetector m_detector;
    QString m_zoneName = QString::fromLatin1(kDefaultZone);
    QTimeZone m_localZone;
    bool m_initialized = false;
};

// The conversions of the shared instance.
[[nodiscard]] Timestamp toLocalTime(const Timestamp &t);
[[nodiscard]] Timestamp toUserTimeZone(const Timestamp &t);

// "14:05" with the 24-hour clock, otherwise the locale's 12-hour form ("2:05 PM"); the fields
// of `t` are printed as they read.
[[nodiscard]] QString formatClockTime(const Timestamp &t);
// A time of day in the same form.
[[nodiscard]] QString formatTimeOfDay(int hour, int minute);
// formatClockTime of the instant's wall clock in the detected zone.
[[nodiscard]] QString formatLocalClockTime(const Timestamp &t);
// No-break spaces (narrow or not) as plain spaces.
[[nodiscard]] QString plainSpaces(QString text);
// The platform's 24-hour setting; Linux has none, so it follows the default locale's short time
// format unless set here (none goes back to the locale).
[[nodiscard]] bool use24HourClock();
void setUse24HourClock(std::optional<bool> on);

class DeviceTimezoneNotifier final : public toolkit::state::Notifier<QString> {
public:
    QCoro::Task<> refresh();

protected:
    QString build() override;
};

extern const toolkit::state::NotifierUnit<DeviceTimezoneNotifier> deviceTimezoneProvider;
extern const toolkit::state::ComputedUnit<LocalDate> todayAnchorProvider;

// What the zone upload needs from the sign-in layer and the HTTP client.
struct TimezoneSyncWiring {
    // Watches the authentication state; the user when signed in, none otherwise.
    std::function<std::optional<models::User>(const toolkit::state::Ref &)> watchSignedInUser;
    // PATCH "/users/me" with {"timezone": zone}; the updated user record from the reply.
    std::function<QCoro::Task<models::User>(QString zone)> patchTimezone;
    // Stores the returned user in the authentication state.
    std::function<void(const toolkit::state::Ref &, const models::User &)> applyUser;
};

// Installed once at start-up, before the effect is first watched.
void setTimezoneSyncWiring(TimezoneSyncWiring wiring);

extern const toolkit::state::AsyncUnit<toolkit::state::Nothing> timezoneSyncEffectProvider;

} // namespace services
