#pragma once
// A compact rounded chip with a selected look: sunken fill, strong outline and bold label while
// selected; a plain outline otherwise. It may lead with a glyph, and another while selected, or
// with a dot of the chip's own colour (a priority, a tag).

#include "app/components/interaction/ui/pressable.h"

#include <QColor>

#include <optional>

class QVariantAnimation;

namespace controls {

class ChoiceChip : public interaction::Pressable {
    Q_OBJECT
public:
    ChoiceChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_label; }
    void setText(const QString &label);
    void setChipSelected(bool selected);
    void setIcons(char32_t icon, std::optional<char32_t> selectedIcon = std::nullopt);
    // A leading dot of this colour where a glyph would be; none: no dot.
    void setDotColor(std::optional<QColor> color);
    [[nodiscard]] const std::optional<QColor> &dotColor() const { return m_dot; }
    // The glyph drawn now; 0 without one.
    [[nodiscard]] char32_t shownIcon() const;
    // The option chips of the settings rows: at least 44 x 32 with corners of 8, filled and edged
    // strongly only while selected and enabled, the label bold whenever selected (a choice that
    // cannot be changed now still shows).
    void setOptionMetrics(bool option);
    [[nodiscard]] bool hasOptionMetrics() const { return m_option; }
    // 0 … 1 towards the selected look; moving while the look changes.
    [[nodiscard]] qreal selectedness() const { return m_selectedness; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_icon = 0;
    std::optional<char32_t> m_selectedIcon;
    std::optional<QColor> m_dot;
    QVariantAnimation *m_motion;
    qreal m_selectedness = 0;
    bool m_option = false;
};

} // namespace controls
