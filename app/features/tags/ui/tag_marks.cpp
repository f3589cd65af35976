/*
 * Paints a standalone colour dot and an inline tag, which sets a small painted mark beside a text
 * label. Both pick their drawing by whether a colour is present: without one the dot becomes a
 * ring and the inline mark a glyph. The dot can be recoloured later, while the inline tag settles
 * its mark and text in the constructor.
 */
#include "app/features/tags/ui/tag_marks.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tags {

namespace {

constexpr char32_t kInlineTagGlyph = 0xE364;

} // namespace

// ---- colour dot ----------------------------------------------------------------------------

TagColorDot::TagColorDot(std::optional<QColor> color, QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(kSize, kSize);
    // Mouse events pass to the widget beneath, so a dot placed on something clickable does not
    // swallow the press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TagColorDot::setColor(std::optional<QColor> color)
{
    if (color == m_color)
        return;
    m_color = std::move(color);
    update();
}

void TagColorDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_color);
        painter.drawEllipse(QRectF(rect()));
        return;
    }
    painter.setPen(QPen(theme::appColorsOf(this).border, 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is 1 wide and centred on the path, hence the inset of half: at kSize 10 the ellipse
    // runs from 0.5 to 9.5 and its stroke fills 0 to 10 without being clipped.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// ---- inline tag ----------------------------------------------------------------------------

class InlineTag::Mark final : public QWidget {
public:
    Mark(std::optional<QColor> dot, QColor ink, QWidget *parent) : QWidget(parent), m_dot(dot), m_ink(ink)
    {
        // The side is fixed once, 5 for a dot or 11 for the glyph, matching the branch that
        // paintEvent() will take.
        setFixedSize(dot ? kDot : kGlyph, dot ? kDot : kGlyph);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*m_dot);
            painter.drawEllipse(QRectF(rect()));
            return;
        }
        QPixmap glyph = icons::pixmap(kInlineTagGlyph, kGlyph, m_ink, devicePixelRatioF());
        // Flips the glyph left to right, so that it faces the name, which a right-to-left row
        // places on its other side.
        if (layoutDirection() == Qt::RightToLeft)
            glyph = glyph.transformed(QTransform::fromScale(-1, 1));
        painter.drawPixmap(0, 0, glyph);
    }

private:
    std::optional<QColor> m_dot;
    QColor m_ink;
};

InlineTag::InlineTag(models::Tag tag, QColor color, theme::TextStyle style, QWidget *parent)
    : QWidget(parent), m_tag(std::move(tag))
{
    setObjectName(QStringLiteral("inlineTag"));
    setAccessibleName(QStringLiteral("Tag: ") + m_tag.name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The presence of colour text decides the mark, the same test as in marksWithGlyph();
    // itemColorOrDefault only supplies the dot's colour.
    const std::optional<QColor> dot =
        m_tag.color ? std::optional(pickers::itemColorOrDefault(*m_tag.color)) : std::nullopt;
    row->addWidget(new Mark(dot, color, this), 0, Qt::AlignVCenter);
    style.color = color;
    m_name = new theme::TextLabel(m_tag.name, style, this);
    m_name->setMaxLines(2);
    m_name->setWordWrap(true);
    row->addWidget(m_name, 1);
}

} // namespace tags
