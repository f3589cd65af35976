/*
 * Wraps one SettingsSwitchRow in a section and ties it to a state unit in both directions. A click
 * starts the notifier's set() as a detached task, and the watch calls show() with the unit's
 * value, so the row follows the unit and not just the click.
 */
#include "app/features/settings/ui/settings_switch_section.h"

#include "app/features/desktop/desktop_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

namespace {

// Both lambdas hold `unit` by reference, and the first holds `container` that way too, so the two
// have to outlive the section. `tag` is copied, since a click comes after this call has returned.
template<typename N>
SettingsSwitchSection *switchSection(toolkit::state::Container &container, const toolkit::state::NotifierUnit<N> &unit,
                                     const QString &name, const QString &title, const QString &subtitle,
                                     const QString &tag, QWidget *parent)
{
    return new SettingsSwitchSection(
        container, name, title, subtitle,
        [&container, &unit, tag](bool on) { toolkit::async::runDetached(container.notifier(unit).set(on), tag); },
        [&unit](toolkit::state::Watch &watch, SettingsSwitchRow *row) {
            watch.on(unit, [row](const bool &on) { row->show(on); });
        },
        parent);
}

} // namespace

SettingsSwitchSection::SettingsSwitchSection(toolkit::state::Container &container, const QString &name,
                                             const QString &title, const QString &subtitle,
                                             std::function<void(bool)> changed,
                                             const std::function<void(toolkit::state::Watch &, SettingsSwitchRow *)> &follow,
                                             QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new SettingsSwitchRow(name, title, subtitle, std::move(changed), this);
    column->addWidget(row);
    // Spare height goes below the row, which stays at the top.
    column->addStretch(1);
    // Run last, when the row exists. The lambda in switchSection keeps a bare row pointer, which
    // holds because m_watch, a member, is destroyed before QWidget's destructor deletes the child
    // row.
    follow(m_watch, row);
}

SettingsSwitchSection *makeDailyNoteSection(toolkit::state::Container &container, QWidget *parent)
{
    return switchSection(container, notes::dailyNoteEnabledProvider, QStringLiteral("dailyNoteRow"),
                         QStringLiteral("Show daily note"),
                         QStringLiteral("A note for each day, shown on Today and the day screens. All of them live in "
                                        "the Journal."),
                         QStringLiteral("[DailyNoteEnabled] set"), parent);
}

SettingsSwitchSection *makeUpdateSection(toolkit::state::Container &container, QWidget *parent)
{
    // The unit comes from the desktop module; this section only follows and sets it.
    return switchSection(container, desktop::autoUpdateEnabledProvider, QStringLiteral("autoUpdateRow"),
                         QStringLiteral("Automatic updates"),
                         QStringLiteral("Download and install new versions automatically. When off, you choose when "
                                        "to update."),
                         QStringLiteral("[AutoUpdate] set"), parent);
}

} // namespace settings
