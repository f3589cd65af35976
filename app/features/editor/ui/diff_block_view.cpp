/*
 * Draws one block of a compared version from its JSON. build() flattens the block into a string
 * and a list of format ranges; layoutAt() then lays these out both for measuring and for painting,
 * so the height asked for matches the lines drawn. The ranges hold theme colors, so a palette or
 * style change has to run build() again before the repaint. The status chooses the bar and the
 * tint, the block's type chooses the text style and the room around it.
 */
#include "app/features/editor/ui/diff_block_view.h"

#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

using services::BlockDiffStatus;
using toolkit::json::Json;
using toolkit::json::member;

constexpr int kBar = 2;
constexpr int kPadX = 8;      // between the bar and the block
constexpr int kQuoteGap = 12; // between a quote's bar and its text
constexpr int kGapHeight = 16;
constexpr int kDividerRoom = 8;

// The space above and below a block's text: a heading's 12 and 4, 2 and 2 for the rest.
std::pair<int, int> roomOf(const QString &type)
{
    return type == QLatin1String("heading") ? std::pair(12, 4) : std::pair(2, 2);
}

// Null and values that are not strings give an empty string, so the result of member() can be
// passed in unchecked.
QString textOf(const Json *value)
{
    return value && value->is_string() ? toolkit::json::toQString(value->get<std::string>()) : QString();
}

bool flag(const Json &attributes, const char *key)
{
    const Json *value = member(attributes, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString nameOf(const Json &attributes, const char *key)
{
    const Json *entry = member(attributes, key);
    return entry && entry->is_object() ? textOf(member(*entry, "name")) : QString();
}

} // namespace

DiffBlockView::DiffBlockView(Json block, BlockDiffStatus status, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_status(status)
{
    setObjectName(QStringLiteral("diffBlockView"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    build();
    setAccessibleName(m_text);
}

QFont DiffBlockView::baseFont() const
{
    return textStyle().font();
}

theme::TextStyle DiffBlockView::textStyle() const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // Tested before the type, because build() returns early for a removed position and leaves
    // m_type empty.
    if (m_status == BlockDiffStatus::removed) {
        theme::TextStyle style{14, 400, 0.25, 1.43, colors.textMuted};
        style.italic = true;
        return style;
    }
    if (m_type == QLatin1String("heading")) {
        const Json *data = member(m_block, "data");
        const Json *level = data && data->is_object() ? member(*data, "level") : nullptr;
        // A missing or non-numeric level counts as 1; numbers other than 1 and 2 share the
        // smallest heading style.
        const int l = level && level->is_number() ? int(level->get<double>()) : 1;
        if (l == 1)
            return {22, 500, 0, 1.27, colors.text};
        if (l == 2)
            return {16, 700, 0.15, 1.5, colors.text};
        return {14, 700, 0.1, 1.43, colors.text};
    }
    if (m_type == QLatin1String("code"))
        return {14, 400, 0.25, 1.43, colors.textMuted};
    if (m_type == QLatin1String("quote")) {
        theme::TextStyle style{14, 400, 0.25, 1.43, colors.textMuted};
        style.italic = true;
        return style;
    }
    return {14, 400, 0.25, 1.43, colors.text};
}

void DiffBlockView::build()
{
    // build() runs again on theme changes, so the text and runs start empty or they would double.
    // m_divider needs no reset, since the block and the status stay as constructed.
    m_text.clear();
    m_runs.clear();
    if (m_status == BlockDiffStatus::removed) {
        m_text = QStringLiteral("Content not in this version");
        return;
    }
    m_type = textOf(member(m_block, "type"));
    if (m_type.isEmpty())
        m_type = QStringLiteral("paragraph");
    if (m_type == QLatin1String("divider")) {
        // A divider has no text; heightForWidth() and paintEvent() test this flag before they
        // would lay anything out.
        m_divider = true;
        return;
    }
    const Json *data = member(m_block, "data");
    const Json *delta = data && data->is_object() ? member(*data, "delta") : nullptr;
    if (m_type == QLatin1String("bulleted_list"))
        m_text = QStringLiteral("  •  ");
    else if (m_type == QLatin1String("numbered_list"))
        m_text = QStringLiteral("  1.  ");
    else if (m_type == QLatin1String("todo_list")) {
        const Json *checked = data && data->is_object() ? member(*data, "checked") : nullptr;
        m_text = checked && checked->is_boolean() && checked->get<bool>() ? QStringLiteral("☑ ")
                                                                           : QStringLiteral("☐ ");
    }
    // The marker's length in characters, 5 for the bullet with its spaces and 0 for a plain
    // paragraph. The marker gets a run of its own, so marks in the content never style it.
    const qsizetype prefix = m_text.size();
    const theme::AppColors colors = theme::appColorsOf(this);
    if (prefix > 0) {
        QTextCharFormat marker;
        marker.setForeground(colors.textSubtle);
        m_runs.append(QTextLayout::FormatRange{0, int(prefix), marker});
    }
    if (delta && delta->is_array()) {
        for (const Json &op : *delta) {
            if (!op.is_object())
                continue;
            QString piece = textOf(member(op, "insert"));
            QTextCharFormat format;
            if (const Json *attributes = member(op, "attributes"); attributes && attributes->is_object()) {
                if (member(*attributes, "mention")) {
                    // The name replaces the inserted text: an op inserting "x" with a mention
                    // named "Ann" is drawn as "@Ann". A mention wins over a tag on the same op,
                    // and one without a name leaves the bare sign.
                    piece = QLatin1Char('@') + nameOf(*attributes, "mention");
                    format.setForeground(colors.green);
                } else if (member(*attributes, "tag")) {
                    piece = QLatin1Char('#') + nameOf(*attributes, "tag");
                    format.setForeground(colors.slate);
                }
                if (flag(*attributes, "bold"))
                    format.setFontWeight(QFont::Bold);
                if (flag(*attributes, "italic"))
                    format.setFontItalic(true);
                if (flag(*attributes, "underline"))
                    format.setFontUnderline(true);
                if (flag(*attributes, "strikethrough"))
                    format.setFontStrikeOut(true);
            }
            // An op whose insert is missing or not a string, and that is no mention or tag, adds
            // neither text nor a run.
            if (piece.isEmpty())
                continue;
            // The start is read before the piece is appended. After a 5-character marker, a
            // 4-character piece gets start 5 and length 4, and the next piece starts at 9.
            m_runs.append(QTextLayout::FormatRange{int(m_text.size()), int(piece.size()), format});
            m_text += piece;
        }
    }
    // True just for a block with neither marker nor text, which becomes a short blank strip. An
    // empty list item keeps its marker and is laid out as a normal line.
    m_gap = m_text.size() == prefix && prefix == 0;
}

QColor DiffBlockView::barColor() const
{
    switch (m_status) {
    case BlockDiffStatus::modified: return modifiedColor();
    case BlockDiffStatus::added: return addedColor();
    case BlockDiffStatus::removed: return theme::appColorsOf(this).textSubtle;
    case BlockDiffStatus::unchanged: break;
    }
    // The invalid color marks an unchanged block: tint() passes it on, and paintEvent() then draws
    // neither fill nor bar.
    return {};
}

QColor DiffBlockView::tint() const
{
    QColor color = m_status == BlockDiffStatus::removed ? theme::appColorsOf(this).textFaint : barColor();
    if (!color.isValid())
        return {};
    color.setAlphaF(m_status == BlockDiffStatus::modified ? 0.10f : m_status == BlockDiffStatus::added ? 0.08f : 0.06f);
    return color;
}

qreal DiffBlockView::layoutAt(QTextLayout &layout, qreal width) const
{
    layout.setText(m_text);
    layout.setFont(baseFont());
    layout.setFormats(m_runs);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    const qreal lineHeight = textStyle().linePixels();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // In a very narrow widget the inner width can reach zero or less, so a line gets at least
        // 1 px.
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return y;
}

int DiffBlockView::heightForWidth(int width) const
{
    if (m_divider)
        return 2 * kDividerRoom + 1;
    if (m_gap)
        return kGapHeight;
    QTextLayout layout;
    // At a width of 360 this leaves 360 - 2 - 16 = 342 px, or 327 for a quote. paintEvent() must
    // arrive at the same width, or the text would wrap differently from what was measured.
    const int inner = width - kBar - 2 * kPadX - (m_type == QLatin1String("quote") ? 3 + kQuoteGap : 0);
    const auto [above, below] = roomOf(m_type);
    return int(std::ceil(layoutAt(layout, inner))) + above + below;
}

QSize DiffBlockView::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

void DiffBlockView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        build();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void DiffBlockView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (const QColor tinted = tint(); tinted.isValid()) {
        p.fillRect(rect(), tinted);
        p.fillRect(QRect(isRightToLeft() ? width() - kBar : 0, 0, kBar, height()), barColor());
    }
    if (m_divider) {
        p.fillRect(QRect(kBar + kPadX, height() / 2, width() - kBar - 2 * kPadX, 1), colors.border);
        return;
    }
    if (m_gap)
        return;
    int left = kBar + kPadX;
    const auto [above, below] = roomOf(m_type);
    if (m_type == QLatin1String("quote")) {
        p.fillRect(QRect(left, above, 3, height() - above - below), colors.textFaint);
        left += 3 + kQuoteGap;
    }
    // The layout is not kept between paints; it is built again from m_text and m_runs at the
    // current width.
    QTextLayout layout;
    (void)layoutAt(layout, width() - left - kPadX);
    // The pen colors the runs without a foreground; markers, mentions and tags keep the color set
    // in build().
    p.setPen(textStyle().color);
    layout.draw(&p, QPointF(left, above));
}

} // namespace editor
