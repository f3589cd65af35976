#pragma once
// One switchable item of a customisation page, on a card of its own: the icon in a 40 x 40 box,
// the title (weight 500 in the main text colour while on, 400 and muted while off), the
// description in 12 px under it, and a switch at the end. A tap on the card and a change of the
// switch both run the toggle, after the selection feedback; the owner shows the new value.

#include <QWidget>

#include <functional>

namespace theme {
class Switch;
class TextLabel;
}

namespace settings {

class SettingsToggleCard final : public QWidget {
    Q_OBJECT
public:
    SettingsToggleCard(const QString &name, char32_t icon, const QString &title, const QString &description,
                       bool value, std::function<void()> toggle, QWidget *parent = nullptr);

    void setValue(bool on);
    [[nodiscard]] bool value() const { return m_value; }
    [[nodiscard]] theme::Switch *toggle() const { return m_switch; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void run();
    void restyle();

    char32_t m_icon;
    std::function<void()> m_toggle;
    theme::Switch *m_switch = nullptr;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_description = nullptr;
    bool m_value = false;
    bool m_hovered = false;
};

} // namespace settings
