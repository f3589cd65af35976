#pragma once
// The row kinds settings pages are made of. The tappable ones (switch, navigation, action rows
// and tiles) are at least 48 px high and show the text colour at 3 % under the pointer, with
// rounded corners; every switch gives the selection feedback before it reports.

#include "app/components/interaction/ui/pressable.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace theme {
class Switch;
class TextLabel;
}

namespace settings {

inline constexpr int kSettingsRowMinHeight = 48;
inline constexpr qreal kSettingsRowRadius = 8;

// The hover fill of a tappable row.
[[nodiscard]] QColor rowHoverColor(const QWidget *context);

// A title, the optional mark after it, and the subtitle under it in muted text; a switch on the
// right. A change of the switch, or a tap anywhere else on the row, reports the new value once.
class SettingsSwitchRow final : public QWidget {
    Q_OBJECT
public:
    SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                      std::function<void(bool)> changed, QWidget *parent = nullptr, QWidget *titleMark = nullptr);

    [[nodiscard]] theme::Switch *toggle() const { return m_toggle; }
    // Shows the unit's value (a refused change comes back through here).
    void show(bool on);
    [[nodiscard]] bool value() const;
    void setSubtitle(const QString &text);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void report(bool on);

    std::function<void(bool)> m_changed;
    theme::Switch *m_toggle = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
    bool m_hovered = false;
};

// The icon, the title taking the free width, an optional mark and a chevron; the whole row runs
// its action.
class SettingsNavRow final : public interaction::Pressable {
    Q_OBJECT
public:
    SettingsNavRow(const QString &name, char32_t icon, const QString &title, std::function<void()> tapped,
                   QWidget *trailingMark = nullptr, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const;
    void setTitle(const QString &title);

private:
    theme::TextLabel *m_title = nullptr;
};

// A row that pushes `route` on the router of the window it stands in.
[[nodiscard]] SettingsNavRow *routeRow(const QString &name, char32_t icon, const QString &title, const QString &route,
                                       QWidget *trailingMark = nullptr);

// Icon and title without a chevron, in the secondary text colour, or the danger colour when the
// action destroys something; the whole row runs its action.
class SettingsActionRow final : public interaction::Pressable {
    Q_OBJECT
public:
    SettingsActionRow(const QString &name, char32_t icon, const QString &title, std::function<void()> tapped,
                      bool danger = false, QWidget *parent = nullptr);
    [[nodiscard]] bool isDanger() const { return m_danger; }

private:
    bool m_danger;
};

// A label in small letter-spaced muted type over its value; not tappable.
class SettingsInfoRow final : public QWidget {
    Q_OBJECT
public:
    SettingsInfoRow(const QString &name, const QString &label, const QString &value, QWidget *parent = nullptr);
    void setValue(const QString &value);
    [[nodiscard]] QString value() const;

private:
    theme::TextLabel *m_value = nullptr;
};

// A title and subtitle with a control on the right; in a compact window the control goes under
// the texts at full width.
class SettingsControlRow : public QWidget {
    Q_OBJECT
public:
    SettingsControlRow(const QString &name, const QString &title, const QString &subtitle, QWidget *control,
                       QWidget *parent = nullptr);

    [[nodiscard]] QWidget *control() const { return m_control; }
    void setSubtitle(const QString &text);
    // The title dimmed while what it names cannot be changed.
    void setTitleEnabled(bool enabled);
    // Whether the control stands under the texts now.
    [[nodiscard]] bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QBoxLayout *m_line = nullptr;
    QWidget *m_control = nullptr;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
};

// A title over a muted subtitle; a tap anywhere on it runs `tapped`. With a switch value, a switch
// stands on the right and changing it runs `tapped` too.
class SettingsTile final : public interaction::Pressable {
    Q_OBJECT
public:
    SettingsTile(const QString &name, const QString &title, const QString &subtitle, std::function<void()> tapped,
                 std::optional<bool> switchValue = std::nullopt, QWidget *parent = nullptr);
    void setSubtitle(const QString &text);
    // Null without one.
    [[nodiscard]] theme::Switch *toggle() const { return m_toggle; }
    void showSwitch(bool on);

private:
    theme::TextLabel *m_subtitle = nullptr;
    theme::Switch *m_toggle = nullptr;
};

// "Sensitive" in small bold type on a light pill, after a row's title.
class SensitiveMark final : public QWidget {
    Q_OBJECT
public:
    explicit SensitiveMark(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An information icon and a note in small muted type, wrapping within the row.
class SettingsNote : public QWidget {
    Q_OBJECT
public:
    SettingsNote(const QString &name, const QString &text, QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] QString text() const;

private:
    theme::TextLabel *m_text = nullptr;
};

// A title over a muted subtitle ("rowSubtitle"), both wrapping; the title dimmed while not
// enabled. A `titleMark` stands after the title.
[[nodiscard]] theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle,
                                            QWidget *row, QWidget *titleMark = nullptr);
void setRowTitleEnabled(theme::TextLabel *title, bool enabled);

} // namespace settings
