#pragma once
// The rows of the "Updates" group of "/settings", while the program has an updater: the
// automatic-updates switch (not with a store's updates) and "Check for updates", which asks at
// once, the daily limit aside, and says "Checking…" while it does. Its answer shows as a notice
// when there is nothing else to show: the banner or the forced-update screen shows the rest.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QObject>

class QWidget;

namespace settings {
class SettingsNavRow;
}

namespace updates {

inline constexpr char kCheckFailedNotice[] = "Couldn't check for updates. Check your connection and try again.";
inline constexpr char kUpToDateNotice[] = "You're on the latest version.";

// Lives with its row; its check goes on after the row has gone, without a notice.
class UpdateSettingsGroup final : public QObject {
public:
    explicit UpdateSettingsGroup(toolkit::state::Container &container);

    [[nodiscard]] const QList<QWidget *> &rows() const { return m_rows; }
    [[nodiscard]] settings::SettingsNavRow *checkRow() const { return m_check; }
    [[nodiscard]] bool checking() const { return m_checking; }
    void checkNow();

private:
    toolkit::state::Container &m_container;
    QList<QWidget *> m_rows;
    settings::SettingsNavRow *m_check = nullptr;
    bool m_checking = false;
    toolkit::async::Lifetime m_lifetime;
};

// The group's rows for the settings page; none without an updater.
[[nodiscard]] QList<QWidget *> updateSettingsRows(toolkit::state::Container &container);

} // namespace updates
