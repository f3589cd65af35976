#pragma once
// The centred block a screen shows when it has nothing to list: the logo (or an icon), a
// title, an optional line of explanation and an optional action. It fades in and grows from
// 0.9 to its size over 400 ms when first shown; with animations off it is there at once.

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace theme {
class TextLabel;
}

namespace logo {

struct EmptyStateOptions {
    // None: the logo.
    std::optional<char32_t> icon;
    // None: the palette's faint text colour.
    std::optional<QColor> iconColor;
    int iconSize = 48;
    QString title;
    std::optional<QString> subtitle;
    // Taken over.
    QWidget *action = nullptr;
};

class EmptyStateEntrance;

class EmptyStateView final : public QWidget {
public:
    explicit EmptyStateView(EmptyStateOptions options, QWidget *parent = nullptr);
    ~EmptyStateView() override;

    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] QWidget *action() const { return m_action; }
    [[nodiscard]] QWidget *block() const { return m_block; }
    [[nodiscard]] EmptyStateEntrance *entrance() const { return m_entrance; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyColors();

    EmptyStateOptions m_options;
    QWidget *m_block = nullptr;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
    QWidget *m_action = nullptr;
    EmptyStateEntrance *m_entrance = nullptr;
};

} // namespace logo
