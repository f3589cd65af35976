#pragma once
// "Timezone": the device's time zone as detected, every "_" read as a blank
// (America/New_York reads America/New York). It cannot be changed here.

#include "app/components/settings/ui/settings_rows.h"
#include "toolkit/state/state.h"

namespace settings {

class TimezoneRow final : public QWidget {
    Q_OBJECT
public:
    explicit TimezoneRow(toolkit::state::Container &container, QWidget *parent = nullptr);
    [[nodiscard]] QString shownZone() const;

private:
    theme::TextLabel *m_zone = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
