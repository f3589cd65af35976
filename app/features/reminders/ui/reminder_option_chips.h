#pragma once
// A settings row that offers a fixed set of choices as option chips: the title in medium weight
// (dimmed while not enabled), the description under it, then the chips in a wrapping row. Which
// chips are selected and what a tap does are the owner's; the chips only show and report. Each
// chip reads as the row's title and its label ("Default reminders, 30m") with its selected state.

#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

namespace controls {
class ChoiceChip;
}
namespace theme {
class TextLabel;
}

namespace reminders {

class ReminderOptionChips final : public QWidget {
    Q_OBJECT
public:
    using Options = QList<std::pair<qint64, QString>>;

    ReminderOptionChips(const QString &name, const QString &title, const QString &description, Options options,
                        std::function<void(qint64)> toggle, QWidget *parent = nullptr);

    // Selected as the test says; while not enabled the chips keep their selection but take no taps.
    void show(const std::function<bool(qint64)> &selected, bool enabled);
    [[nodiscard]] controls::ChoiceChip *chip(qint64 value) const;
    [[nodiscard]] bool isRowEnabled() const { return m_enabled; }

private:
    Options m_options;
    std::function<void(qint64)> m_toggle;
    QList<controls::ChoiceChip *> m_chips;
    theme::TextLabel *m_titleLabel = nullptr;
    bool m_enabled = true;
};

} // namespace reminders
