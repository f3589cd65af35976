#pragma once
// The events the user dismissed from the day views for today: one stored list per user and day
// ("dismissed_events_u_<user id>_<yyyy-MM-dd>"), read when the day or the user changes; the lists
// of the user's earlier days are removed then.

#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QSet>
#include <QString>

namespace calendar {

[[nodiscard]] QString dismissedEventsKey(const QString &userId, const toolkit::time::LocalDate &day);

class DismissedEventsNotifier final : public toolkit::state::Notifier<QSet<QString>> {
public:
    void dismiss(const QString &eventId);
    void restore(const QString &eventId);

protected:
    QSet<QString> build() override;

private:
    void store(const QSet<QString> &ids);
};
extern const toolkit::state::NotifierUnit<DismissedEventsNotifier> dismissedEventsProvider;

} // namespace calendar
