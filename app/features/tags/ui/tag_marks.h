#pragma once
// The small marks of a tag: its colour dot (an empty ring for a tag without colour) and the
// inline tag of a line of text, a mark (a dot in the tag's colour, or the tag glyph for a tag
// without colour text) then its name on at most two lines.

#include "app/components/theme/state/text_style.h"
#include "app/models/tag.h"

#include <QWidget>

#include <optional>

namespace theme {
class TextLabel;
}

namespace tags {

class TagColorDot final : public QWidget {
public:
    static constexpr int kSize = 10;

    explicit TagColorDot(std::optional<QColor> color, QWidget *parent = nullptr);

    void setColor(std::optional<QColor> color);
    [[nodiscard]] const std::optional<QColor> &color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_color;
};

class InlineTag final : public QWidget {
public:
    static constexpr int kDot = 5;
    static constexpr int kGlyph = 11;

    // `style` gives the name's size and weight; the mark and the name take `color`.
    InlineTag(models::Tag tag, QColor color, theme::TextStyle style = theme::TextStyle{11, 500},
              QWidget *parent = nullptr);

    [[nodiscard]] const models::Tag &tag() const { return m_tag; }
    // Whether the mark is the tag glyph (a tag without colour text) rather than a dot.
    [[nodiscard]] bool marksWithGlyph() const { return !m_tag.color.has_value(); }
    [[nodiscard]] theme::TextLabel *nameLabel() const { return m_name; }

private:
    class Mark;

    models::Tag m_tag;
    theme::TextLabel *m_name;
};

} // namespace tags
