#include "app/features/editor/state/editor_setup.h"

#include <algorithm>

namespace editor {

namespace {
constexpr qreal kGutter = 28;
} // namespace

const EditorMetrics &editorMetricsFor(EditorMode mode)
{
    static const EditorMetrics full{17, 1.7, 17 * -0.005, 17};
    static const EditorMetrics compact{15, 1.6, 15 * -0.005, 12};
    return mode == EditorMode::full ? full : compact;
}

QString defaultEditorPlaceholder(EditorMode mode)
{
    return mode == EditorMode::compact ? QStringLiteral("Add details…") : QStringLiteral("Start writing…");
}

bool slashMenuEnabled(EditorMode mode, bool readOnly)
{
    return mode == EditorMode::full && !readOnly;
}

qreal editorGutterWidth(EditorMode mode, bool readOnly)
{
    return slashMenuEnabled(mode, readOnly) ? kGutter : 0;
}

qreal editorHorizontalPadding(document::EditorWidth width, qreal available, qreal baseLeft)
{
    const qreal column = width == document::EditorWidth::wide ? 740 : 530;
    return std::max((available - column) / 2, baseLeft + kGutter);
}

qreal editorPagePaddingFor(EditorMode mode, document::EditorWidth width, qreal available, const QMarginsF &pagePadding)
{
    return mode == EditorMode::full ? editorHorizontalPadding(width, available, pagePadding.left()) : 0;
}

QMarginsF editorContentPadding(EditorMode mode, bool readOnly, document::EditorWidth width, qreal available,
                               const QMarginsF &pagePadding)
{
    if (mode == EditorMode::compact)
        return pagePadding;
    const qreal h = editorHorizontalPadding(width, available, pagePadding.left());
    return {h - editorGutterWidth(mode, readOnly), pagePadding.top(), h - kGutter, pagePadding.bottom()};
}

int drawnHeadingLevel(const document::Json &data)
{
    const document::Json *level = data.is_object() ? toolkit::json::member(data, "level") : nullptr;
    const int value = level && level->is_number() ? int(level->get<double>()) : 1;
    return std::clamp(value, 1, 4);
}

QMarginsF blockPadding(const EditorMetrics &m, const std::string &type, int headingLevel)
{
    if (type == "paragraph" || type == "quote")
        return {0, m.blockSpacing / 2, 0, m.blockSpacing / 2};
    if (type == "bulleted_list" || type == "numbered_list" || type == "todo_list")
        return {0, m.blockSpacing * 0.45 / 2, 0, m.blockSpacing * 0.45 / 2};
    if (type == "heading") {
        static constexpr qreal top[] = {1.3, 1.0, 0.8, 0.65};
        static constexpr qreal bottom[] = {0.45, 0.38, 0.3, 0.3};
        const int k = std::clamp(headingLevel, 1, 4) - 1;
        return {0, m.lineHeight * m.fontSize * top[k], 0, m.fontSize * bottom[k]};
    }
    if (type == "divider")
        return {0, 12, 0, 12};
    if (type == "callout" || type == "item_card")
        return {0, 6, 0, 6};
    if (type == "table" || type == "image" || type == "code" || type == "toc")
        return {0, 8, 0, 8};
    return {0, 4, 0, 4};
}

} // namespace editor
