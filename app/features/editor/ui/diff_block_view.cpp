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
constexpr int kPadX = 10;
constexpr int kPadY = 6;
constexpr int kGapHeight = 16;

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
    QFont font = theme::TextStyle{14, 400, 0, 1.4, {}}.font();
    if (m_status == BlockDiffStatus::removed) {
        font.setItalic(true);
        return font;
    }
    const Json *data = member(m_block, "data");
    const Json *level = data && data->is_object() ? member(*data, "level") : nullptr;
    if (m_type == QLatin1String("heading")) {
        const int l = level && level->is_number() ? int(level->get<double>()) : 1;
        const theme::TextRoles &roles = theme::tokensOf(this).text;
        font = (l == 1 ? roles.editorHeading1 : l == 2 ? roles.editorHeading2 : roles.editorHeading3).font();
    } else if (m_type == QLatin1String("code")) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    } else if (m_type == QLatin1String("quote")) {
        font.setItalic(true);
    }
    return font;
}

void DiffBlockView::build()
{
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
    const qsizetype prefix = m_text.size();
    if (delta && delta->is_array()) {
        const theme::AppColors colors = theme::appColorsOf(this);
        for (const Json &op : *delta) {
            if (!op.is_object())
                continue;
            QString piece = textOf(member(op, "insert"));
            QTextCharFormat format;
            if (const Json *attributes = member(op, "attributes"); attributes && attributes->is_object()) {
                if (member(*attributes, "mention")) {
                    piece = QLatin1Char('@') + nameOf(*attributes, "mention");
                    format.setForeground(colors.slate);
                } else if (member(*attributes, "tag")) {
                    piece = QLatin1Char('#') + nameOf(*attributes, "tag");
                    format.setForeground(colors.green);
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
            if (piece.isEmpty())
                continue;
            m_runs.append(QTextLayout::FormatRange{int(m_text.size()), int(piece.size()), format});
            m_text += piece;
        }
    }
    m_gap = m_text.size() == prefix && prefix == 0;
}

QColor DiffBlockView::barColor() const
{
    switch (m_status) {
    case BlockDiffStatus::modified: return modifiedColor();
    case BlockDiffStatus::added: return addedColor();
    case BlockDiffStatus::removed: return theme::appColorsOf(this).textMuted;
    case BlockDiffStatus::unchanged: break;
    }
    return {};
}

QColor DiffBlockView::tint() const
{
    QColor color = barColor();
    if (!color.isValid())
        return {};
    color.setAlphaF(m_status == BlockDiffStatus::modified ? 0.10 : m_status == BlockDiffStatus::added ? 0.08 : 0.06);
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
    const qreal lineGap = baseFont().pixelSize() * 0.4;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height() + lineGap / 2;
    }
    layout.endLayout();
    return y;
}

int DiffBlockView::heightForWidth(int width) const
{
    if (m_divider)
        return 2 * kPadY + 1;
    if (m_gap)
        return kGapHeight;
    QTextLayout layout;
    const int inner = width - kBar - 2 * kPadX - (m_type == QLatin1String("quote") ? 3 + kPadX : 0);
    return int(std::ceil(layoutAt(layout, inner))) + 2 * kPadY;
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
    if (m_type == QLatin1String("quote")) {
        p.fillRect(QRect(left, kPadY, 3, height() - 2 * kPadY), colors.borderStrong);
        left += 3 + kPadX;
    }
    QTextLayout layout;
    (void)layoutAt(layout, width() - left - kPadX);
    p.setPen(m_status == BlockDiffStatus::removed ? colors.textMuted : colors.text);
    layout.draw(&p, QPointF(left, kPadY));
}

} // namespace editor
