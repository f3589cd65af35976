/*
 * Lays out the feature switches and, below them, the group that chooses what data the assistant
 * sees. A flip is sent to the switch's unit in a detached task, and a watch on the same unit sets
 * the switch to the value held there. Habit tracking takes a longer path, since the reminders have
 * to be rescheduled after the change. The privacy group is shown or hidden by the assistant's
 * availability, a separate unit from the one its switch sets.
 */
#include "app/features/settings/ui/feature_settings_section.h"

#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/habits/habits_module.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/settings/ui/ai_data_access_rows.h"
#include "app/features/settings/ui/settings_rows.h"
#include "app/features/xp/xp_module.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

FeatureSettingsSection::FeatureSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("featureSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto divider = [&] { column->addWidget(new structure::HairlineDivider(this)); };
    m_rise = new SettingsSwitchRow(QStringLiteral("riseRow"), QStringLiteral("Rise"),
                                   QStringLiteral("Earn XP and level up as you complete tasks."), [this](bool on) {
                                       toolkit::async::runDetached(m_container.notifier(xp::riseEnabledProvider).set(on),
                                                                   QStringLiteral("[Rise] set"));
                                   }, this);
    column->addWidget(m_rise);
    divider();
    // This flip goes through setHabitTracking instead of setting the unit directly, because a
    // second step must follow the change.
    m_habits = new SettingsSwitchRow(QStringLiteral("habitTrackingRow"), QStringLiteral("Habit tracking"),
                                     QStringLiteral("Show the Habits page and surface due habits on Today."),
                                     [this](bool on) { setHabitTracking(on); }, this);
    column->addWidget(m_habits);
    divider();
    m_assistant = new SettingsSwitchRow(
        QStringLiteral("aiAssistantRow"), QStringLiteral("AI assistant"),
        QStringLiteral("Let Varnoset help manage tasks and learn your preferences."), [this](bool on) {
            toolkit::async::runDetached(m_container.notifier(assistant::aiEnabledProvider).set(on),
                                        QStringLiteral("[AiEnabled] set"));
        }, this);
    column->addWidget(m_assistant);
    divider();
    m_lookingBack = new SettingsSwitchRow(
        QStringLiteral("lookingBackRow"), QStringLiteral("Looking Back"),
        QStringLiteral("Surface a past note, task, or goal when you open Today."), [this](bool on) {
            toolkit::async::runDetached(m_container.notifier(memoryEnabledProvider).set(on),
                                        QStringLiteral("[LookingBack] set"));
        }, this);
    column->addWidget(m_lookingBack);

    // The heading, the description and the data switches share this one parent, so a single
    // setVisible shows or hides them together.
    m_privacy = new QWidget(this);
    m_privacy->setObjectName(QStringLiteral("aiPrivacyGroup"));
    auto *group = new QVBoxLayout(m_privacy);
    // The gap of 16 above the group belongs to its own layout and not to the column. A hidden
    // widget takes no room in a layout, so the gap goes with the group.
    group->setContentsMargins(0, 16, 0, 0);
    group->setSpacing(0);
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *heading = new QVBoxLayout;
    heading->setContentsMargins(12, 0, 12, 4);
    heading->setSpacing(2);
    heading->addWidget(new theme::TextLabel(QStringLiteral("AI privacy"),
                                            theme::TextStyle{14, 700, 0, 1.35, colors.text}, m_privacy));
    auto *description = new theme::TextLabel(QStringLiteral("Choose which data the AI can see when it answers."),
                                             theme::TextStyle{12, 400, 0, 1.35, colors.textSecondary}, m_privacy);
    // Without wrapping, the full length of the sentence would set the least width of the section.
    description->setWordWrap(true);
    heading->addWidget(description);
    group->addLayout(heading);
    // These rows watch their own units, so this section does not have to follow the data switches.
    group->addWidget(new AiDataAccessRows(container, m_privacy));
    column->addWidget(m_privacy);

    // Takes up the spare height, so the rows stay together at the top, also while the group is
    // hidden.
    column->addStretch(1);

    // The watches come after the widgets are built, since their callbacks use the member pointers
    // without a null check.
    m_watch.on(xp::riseEnabledProvider, [this](const bool &on) { m_rise->show(on); });
    m_watch.on(habits::habitTrackingProvider, [this](const bool &on) { m_habits->show(on); });
    m_watch.on(assistant::aiEnabledProvider, [this](const bool &on) { m_assistant->show(on); });
    m_watch.on(memoryEnabledProvider, [this](const bool &on) { m_lookingBack->show(on); });
    // Follows availability and not the switch's own value, so flipping the assistant on does not
    // by itself show the group; it appears when this unit turns true.
    m_watch.on(assistant::aiAssistantAvailableProvider, [this](const bool &available) {
        m_privacy->setVisible(available);
    });
}

void FeatureSettingsSection::setHabitTracking(bool on)
{
    // The habit reminders follow whatever the switch ends on, accepted or reverted, also when the
    // page has gone meanwhile (the container outlives it).
    toolkit::async::runDetached(
        [](toolkit::state::Container &container, bool on) -> QCoro::Task<> {
            auto saving = container.notifier(habits::habitTrackingProvider).set(on);
            // Waits for the change to settle before rescheduling. Started side by side, the
            // rescheduling could still work from a value that is later taken back.
            co_await std::move(saving);
            auto rescheduling = container.notifier(habits::reminderRescheduleProvider).reschedule();
            co_await std::move(rescheduling);
        }(m_container, on),
        QStringLiteral("[HabitTracking] set"));
}

} // namespace settings
