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
    // `changed` gets the switch's new position, after the selection feedback. A `titleMark`
    // stands after the title.
    SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                      std::function<void(bool)> changed, QWidget *parent = nullptr, QWidget *titleMark = nullptr);

    [[nodiscard]] theme::Switch *toggle() const { return m_toggle; }
    // Shows the unit's value (a refused change comes back through here).
    void show(bool on);
    void setSubtitle(const QString &text);

private:
    theme::Switch *m_toggle = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
};

// A title and subtitle with a control on the right; in a compact window the control goes under
// the texts at full width.
class SettingsControlRow final : public QWidget {
public:
    SettingsControlRow(const QString &name, const QString &title, const QString &subtitle, QWidget *control,
                       QWidget *parent = nullptr);

    [[nodiscard]] QWidget *control() const { return m_control; }
    void setSubtitle(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_line = nullptr;
    QWidget *m_control = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
};

// A title over a muted subtitle; a tap anywhere on it runs `tapped`.
class SettingsTile final : public QWidget {
public:
    SettingsTile(const QString &name, const QString &title, const QString &subtitle, std::function<void()> tapped,
                 QWidget *parent = nullptr);
    void setSubtitle(const QString &text);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> m_tapped;
    theme::TextLabel *m_subtitle = nullptr;
    bool m_hovered = false;
};

// "Sensitive" in small bold type on a light pill, after a row's title.
class SensitiveMark final : public QWidget {
public:
    explicit SensitiveMark(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SettingsNote final : public QWidget {
public:
    SettingsNote(const QString &name, const QString &text, QWidget *parent = nullptr);
};

// A title over a muted subtitle ("rowSubtitle"), both wrapping; the title dimmed while not
// enabled. A `titleMark` stands after the title.
[[nodiscard]] theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle,
                                            QWidget *row, QWidget *titleMark = nullptr);
void setRowTitleEnabled(theme::TextLabel *title, bool enabled);

} // namespace settings
