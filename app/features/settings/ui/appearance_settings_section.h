#pragma once
// The "Appearance" section of "/settings": the colour theme as three segments (System, Light,
// Dark) showing the theme unit; a tap sends its mode, also the one already chosen.

#include "toolkit/state/state.h"

#include <QWidget>

namespace controls {
class SegmentedControl;
}

namespace settings {

class AppearanceSettingsSection final : public QWidget {
public:
    explicit AppearanceSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Container &m_container;
    controls::SegmentedControl *m_theme = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
