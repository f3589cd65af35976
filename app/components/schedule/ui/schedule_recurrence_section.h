#pragma once
// The lower part of the schedule picker, where a repeat rule is made: the REPEAT row, and while
// repeating is on the frequency, interval, weekdays or monthly anchor, schedule type and end.
// It holds no values: sync() shows the picker's after each operation. Values made elsewhere
// (an interval of 45, 150 times) are shown as an extra entry of their list, never clamped.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/schedule/state/schedule_picker_state.h"
#include "toolkit/async/lifetime.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace controls {
class ChoiceChip;
}

namespace theme {
class Switch;
class TextLabel;
}

namespace schedule {

// A number chosen from a list that opens under it; the value shows even when the list lacks it.
class NumberDropDown final : public interaction::Pressable {
public:
    NumberDropDown(int first, int last, bool expandGlyph, std::function<void(qint64)> onChosen,
                   QWidget *parent = nullptr);

    void setValue(qint64 value);
    [[nodiscard]] qint64 value() const { return m_value; }
    // The entries the list offers: first … last, and the value when it lies outside.
    [[nodiscard]] QList<qint64> entries() const;
    // What choosing an entry does (the list's answer).
    void choose(qint64 value);
    void setOpacity(qreal opacity);
    [[nodiscard]] qreal opacity() const { return m_opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> openList();

    int m_first;
    int m_last;
    bool m_expandGlyph;
    qint64 m_value = 1;
    qreal m_opacity = 1;
    std::function<void(qint64)> m_onChosen;
    toolkit::async::Lifetime m_lifetime;
};

// A label with a radio mark, as the schedule types and the ends show it.
class RecurrenceRadioOption final : public interaction::Pressable {
public:
    // `labelBox`: the label's own width, or its natural width when 0.
    RecurrenceRadioOption(const QString &label, int labelBox, std::function<void()> onTap, QWidget *parent = nullptr);

    void setMarked(bool marked) { setSelected(marked); }
    [[nodiscard]] QString text() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    int m_labelBox;
};

class WeekdayToggle final : public interaction::Pressable {
public:
    WeekdayToggle(int weekday, std::function<void()> onTap, QWidget *parent = nullptr);

    void setOn(bool on);
    [[nodiscard]] int weekday() const { return m_weekday; }
    [[nodiscard]] QString letter() const;

    QSize sizeHint() const override { return {28, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_weekday; // 0 = Monday … 6 = Sunday
    QVariantAnimation *m_motion;
    qreal m_on = 0;
};

// Seven day toggles, Monday first; switching a day keeps the order in which days were switched
// on.
class WeekdayToggleRow final : public QWidget {
public:
    WeekdayToggleRow(std::function<void(QList<qint64>)> onChanged, QWidget *parent = nullptr);

    void setWeekdays(const QList<qint64> &weekdays);
    [[nodiscard]] WeekdayToggle *toggle(int weekday) const { return m_toggles.value(weekday); }

private:
    QList<qint64> m_weekdays;
    QList<WeekdayToggle *> m_toggles;
    std::function<void(QList<qint64>)> m_onChanged;
};

// "On day 15" and "On the 2nd Tuesday" / "On the last Friday" for a monthly rule with a date.
class MonthAnchorChooser final : public QWidget {
public:
    MonthAnchorChooser(std::function<void(MonthAnchor)> onChosen, QWidget *parent = nullptr);

    void showFor(const LocalDate &date, MonthAnchor anchor);
    [[nodiscard]] controls::ChoiceChip *dayChip() const { return m_day; }
    [[nodiscard]] controls::ChoiceChip *weekdayChip() const { return m_weekday; }

private:
    controls::ChoiceChip *m_day = nullptr;
    controls::ChoiceChip *m_weekday = nullptr;
};

// The text of the weekday chip: "On the " then "last" or the ordinal, then the weekday.
[[nodiscard]] QString monthWeekdayText(const LocalDate &date);
// "day", "weeks" and so on: singular for an interval of 1 or less.
[[nodiscard]] QString intervalUnit(models::RecurrenceFrequency frequency, qint64 interval);

class ScheduleRecurrenceSection final : public QWidget {
public:
    explicit ScheduleRecurrenceSection(SchedulePickerState &state, QWidget *parent = nullptr);
    ~ScheduleRecurrenceSection() override;

    void sync();
    // The body, made the first time repeating is on; null before.
    [[nodiscard]] QWidget *body() const;
    // 0 … 1: how far the body is faded and grown in.
    [[nodiscard]] qreal revealed() const;

private:
    struct Body;
    void ensureBody();
    void syncBody();
    QCoro::Task<> pickEndDate();

    SchedulePickerState &m_state;
    interaction::Pressable *m_repeatRow = nullptr;
    theme::Switch *m_switch = nullptr;
    QWidget *m_revealBox = nullptr;
    std::unique_ptr<Body> m_body;
    bool m_shownEnabled = false;
    bool m_synced = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace schedule
