#pragma once
// The time dial: a modal dialog over the scrim that asks for a time of day. It opens on a clock
// face (an hour ring, two on the 24-hour clock, then a minute ring) and can switch to typed
// entry. Arrows change the selected field, Left and Right move between hour and minute, digits
// type it, Enter confirms; Escape, "Cancel" and a click on the barrier give nothing.

#include "app/components/schedule/state/schedule_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace overlay {
class Surface;
}

namespace interaction {
class Pressable;
}

namespace theme {
class TextLabel;
}

namespace schedule {

enum class DialMode { hour, minute };
enum class TimeEntryMode { dial, input };

class ClockFace final : public QWidget {
public:
    explicit ClockFace(QWidget *parent = nullptr);

    void setValues(int hour, int minute, DialMode mode, bool use24Hour);
    // A press or drag on the face (hour 0 … 23 or minute 0 … 59), `released` at its end.
    void setOnPick(std::function<void(int value, bool released)> onPick) { m_onPick = std::move(onPick); }

    // The hour or minute under a point, in the current mode; the period stays on the 12-hour
    // clock, the ring decides it on the 24-hour one.
    [[nodiscard]] int valueAt(QPointF point) const;
    // The centre of a value's label on the face.
    [[nodiscard]] QPointF positionOf(int value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] qreal outerRadius() const;
    [[nodiscard]] qreal innerRadius() const;
    void pick(QPointF point, bool released);

    int m_hour = 9;
    int m_minute = 0;
    DialMode m_mode = DialMode::hour;
    bool m_use24Hour = false;
    bool m_dragging = false;
    std::function<void(int, bool)> m_onPick;
};

class TimePickerPanel final : public QWidget {
public:
    TimePickerPanel(TimeOfDay initial, const std::optional<QString> &helpText, bool use24Hour,
                    QWidget *parent = nullptr);

    [[nodiscard]] TimeOfDay time() const { return m_time; }
    [[nodiscard]] DialMode mode() const { return m_mode; }
    [[nodiscard]] TimeEntryMode entryMode() const { return m_entry; }
    [[nodiscard]] ClockFace *face() const { return m_face; }

    void setMode(DialMode mode);
    void setEntryMode(TimeEntryMode mode);
    void setOnConfirm(std::function<void(TimeOfDay)> onConfirm) { m_onConfirm = std::move(onConfirm); }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    // "OK": the typed fields must read as a time; an error stays shown otherwise.
    bool confirm();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHour(int hour);
    void setMinute(int minute);
    void setAfternoon(bool pm);
    void step(int delta);
    void typeDigit(int digit);
    [[nodiscard]] std::optional<TimeOfDay> typedTime() const;
    void refresh();

    TimeOfDay m_time;
    DialMode m_mode = DialMode::hour;
    TimeEntryMode m_entry = TimeEntryMode::dial;
    bool m_use24Hour;
    std::optional<QString> m_helpText;
    QString m_typed;
    std::function<void(TimeOfDay)> m_onConfirm;
    std::function<void()> m_onCancel;

    theme::TextLabel *m_help = nullptr;
    QStackedWidget *m_hourSlot = nullptr;
    QStackedWidget *m_minuteSlot = nullptr;
    interaction::Pressable *m_hourSegment = nullptr;
    interaction::Pressable *m_minuteSegment = nullptr;
    QLineEdit *m_hourField = nullptr;
    QLineEdit *m_minuteField = nullptr;
    QWidget *m_captions = nullptr;
    QWidget *m_period = nullptr;
    interaction::Pressable *m_am = nullptr;
    interaction::Pressable *m_pm = nullptr;
    ClockFace *m_face = nullptr;
    theme::TextLabel *m_error = nullptr;
    interaction::Pressable *m_entryToggle = nullptr;
};

// Opens the dial over the window of `context`; null without one. The surface closes with the
// chosen time as minutes since midnight.
overlay::Surface *openTimePicker(QWidget *context, TimeOfDay initialTime,
                                 const std::optional<QString> &helpText = std::nullopt);

// The chosen time, or none when the dial was cancelled or dismissed; never fails.
QCoro::Task<std::optional<TimeOfDay>> pickTime(QWidget *context, TimeOfDay initialTime,
                                               std::optional<QString> helpText = std::nullopt);

} // namespace schedule
