#pragma once
// The schedule picker: the day, time, duration, reminders and repeat rule of one task in one
// popover titled "Schedule". It works on its own copy of the values and reports every change
// at once through one callback; there is no confirm button. Closing keeps what was reported;
// "Clear" reports a cleared schedule and closes.

#include "app/components/schedule/state/schedule_picker_state.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPushButton;
class QScrollArea;

namespace overlay {
class Surface;
}

namespace schedule {

class ScheduleDateTimeSection;
class TextAction;
class ScheduleRecurrenceSection;
class ScheduleRemindersSection;

class SchedulePicker final : public QWidget {
public:
    SchedulePicker(const ScheduleInputs &inputs, SchedulePickerState::Report onChanged,
                   SchedulePickerState::DefaultOffsets defaults = {}, QWidget *parent = nullptr);
    ~SchedulePicker() override;

    [[nodiscard]] SchedulePickerState &state() { return m_state; }
    [[nodiscard]] ScheduleDateTimeSection *dateTimeSection() const { return m_dateTime; }
    [[nodiscard]] ScheduleRemindersSection *remindersSection() const { return m_reminders; }
    [[nodiscard]] ScheduleRecurrenceSection *recurrenceSection() const { return m_recurrence; }
    // Where the time dial comes from; pickTime over this picker's window unless replaced.
    void setTimeAsker(SchedulePickerState::TimeAsker ask) { m_ask = std::move(ask); }
    // Runs after "Clear" has reported, and after the close button: the surface closes.
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    QSize sizeHint() const override;
    // The surface asks for the whole content's height (its hint), up to its limit; the layout's
    // own answer would stop at what the scroll area offers.
    bool hasHeightForWidth() const override { return false; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();

    SchedulePickerState m_state;
    SchedulePickerState::TimeAsker m_ask;
    std::function<void()> m_onClose;
    TextAction *m_clear = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    ScheduleDateTimeSection *m_dateTime = nullptr;
    ScheduleRemindersSection *m_reminders = nullptr;
    ScheduleRecurrenceSection *m_recurrence = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

// The user's default reminder offsets travel with the inputs; none: no defaults.
struct SchedulePickerRequest {
    ScheduleInputs inputs;
    SchedulePickerState::Report onChanged;
    SchedulePickerState::DefaultOffsets defaultReminderOffsets;
};

// Opens the picker as a pick surface 320 wide and at most 560 high, anchored at `anchor` (in
// the window's coordinates; centred over the window without one). Null without a window.
overlay::Surface *openSchedulePicker(std::optional<QRectF> anchor, QWidget *context, SchedulePickerRequest request);

// The same; completes when the surface closes. Every result went through `onChanged`.
QCoro::Task<> showSchedulePicker(QWidget *context, std::optional<QRectF> anchor, SchedulePickerRequest request);

// A control's rectangle in its window's coordinates: the anchor of a picker opened from it.
[[nodiscard]] QRectF anchorOf(const QWidget *control);

} // namespace schedule
