#pragma once
// The rows the settings sections are made of: a title and subtitle with a switch, and a muted
// note after an information icon.

#include <QWidget>

#include <functional>

class QBoxLayout;

namespace theme {
class Switch;
class TextLabel;
}

namespace settings {

class SettingsSwitchRow final : public QWidget {
public:
    // `changed` gets the switch's new position, after the selection feedback.
    SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                      std::function<void(bool)> changed, QWidget *parent = nullptr);

    [[nodiscard]] theme::Switch *toggle() const { return m_toggle; }
    // Shows the unit's value (a refused change comes back through here).
    void show(bool on);

private:
    theme::Switch *m_toggle = nullptr;
};

class SettingsNote final : public QWidget {
public:
    SettingsNote(const QString &name, const QString &text, QWidget *parent = nullptr);
};

// A title over a muted subtitle, both wrapping; the title dimmed while not enabled.
[[nodiscard]] theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle,
                                            QWidget *row);
void setRowTitleEnabled(theme::TextLabel *title, bool enabled);

} // namespace settings
