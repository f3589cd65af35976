/*
 * Works out the editor's measures from its mode, width setting and read-only state: font metrics,
 * page padding, gutter, and the padding and placeholder of the block types. The horizontal
 * functions build on one another, from slashMenuEnabled through editorGutterWidth to
 * editorContentPadding, and share kGutter so that text keeps its place. blockPadding takes its
 * values from the editorBlockBuilders rows, except for headings, whose padding depends on the
 * level.
 */
#include "app/features/editor/state/editor_setup.h"

#include <algorithm>

namespace editor {

namespace {
constexpr qreal kGutter = 28;
} // namespace

// The values are positional, so their order must follow the struct. The third is -0.005 of the
// font size: -0.085 at 17 and -0.075 at 15. The references stay valid for the whole run.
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

// Centres the column, but never goes below the page's left padding plus the gutter. For a wide
// page with a left padding of 40, 1000 available gives (1000 - 740) / 2 = 130, while 800 gives 30
// and is raised to 68.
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
    // The left side gives up the gutter's width only when there is a gutter. With h = 130, an
    // editable page has 102 of padding plus 28 of gutter and a read-only one has 130, so text
    // starts at the same place in both.
    return {h - editorGutterWidth(mode, readOnly), pagePadding.top(), h - kGutter, pagePadding.bottom()};
}

int drawnHeadingLevel(const document::Json &data)
{
    const document::Json *level = data.is_object() ? toolkit::json::member(data, "level") : nullptr;
    const int value = level && level->is_number() ? int(level->get<double>()) : 1;
    return std::clamp(value, 1, 4);
}

// The heading row carries the padding of level 1, the same factors as the first entries in
// blockPadding, so change both together. With a block spacing of 17, a paragraph gets 8.5 above
// and below and a list item 3.825.
std::vector<BlockBuilderSetup> editorBlockBuilders(const EditorMetrics &m, const QString &placeholder)
{
    const QMarginsF paragraph(0, m.blockSpacing / 2, 0, m.blockSpacing / 2);
    const QMarginsF listItem(0, m.blockSpacing * 0.45 / 2, 0, m.blockSpacing * 0.45 / 2);
    const QMarginsF component(0, 4, 0, 4);
    const QMarginsF eight(0, 8, 0, 8);
    const QMarginsF six(0, 6, 0, 6);
    const QString space = QStringLiteral(" "); // the component's own placeholder
    return {
        {"page", false, component, {}},
        {"paragraph", false, paragraph, placeholder},
        {"heading", false, QMarginsF(0, m.lineHeight * m.fontSize * 1.3, 0, m.fontSize * 0.45), space},
        {"quote", false, paragraph, space},
        {"todo_list", false, listItem, space},
        {"bulleted_list", false, listItem, space},
        {"numbered_list", false, listItem, space},
        {"divider", false, QMarginsF(0, 12, 0, 12), {}},
        {"image", true, eight, {}},
        {"table", false, eight, {}},
        {"table/cell", false, component, space},
        {"code", true, eight, {}},
        {"callout", true, six, QStringLiteral("Type something…")},
        {"item_card", true, six, QStringLiteral("Describe it…")},
        {"toc", true, eight, {}},
    };
}

QMarginsF blockPadding(const EditorMetrics &m, const std::string &type, int headingLevel)
{
    if (type == "heading") {
        static constexpr qreal top[] = {1.3, 1.0, 0.8, 0.65};
        static constexpr qreal bottom[] = {0.45, 0.38, 0.3, 0.3};
        // Clamped before it becomes an index, so it stays within 0 to 3. Level 3 at size 17 and
        // line height 1.7 gets 1.7 * 17 * 0.8 = 23.12 above and 5.1 below.
        const int k = std::clamp(headingLevel, 1, 4) - 1;
        return {0, m.lineHeight * m.fontSize * top[k], 0, m.fontSize * bottom[k]};
    }
    // The table is made once per mode: every block laid out asks for its padding.
    const auto same = [&m](const EditorMetrics &o) {
        // Compares just the metrics that the row paddings are computed from.
        return o.fontSize == m.fontSize && o.lineHeight == m.lineHeight && o.blockSpacing == m.blockSpacing;
    };
    static const std::vector<BlockBuilderSetup> full = editorBlockBuilders(editorMetricsFor(EditorMode::full), {});
    static const std::vector<BlockBuilderSetup> compact = editorBlockBuilders(editorMetricsFor(EditorMode::compact), {});
    // Metrics that match neither mode get their rows built anew on each call; for the two modes
    // this stays empty.
    const std::vector<BlockBuilderSetup> other =
        same(editorMetricsFor(EditorMode::full)) || same(editorMetricsFor(EditorMode::compact))
            ? std::vector<BlockBuilderSetup>()
            : editorBlockBuilders(m, {});
    const std::vector<BlockBuilderSetup> &rows = same(editorMetricsFor(EditorMode::full))      ? full
                                                 : same(editorMetricsFor(EditorMode::compact)) ? compact
                                                                                               : other;
    for (const BlockBuilderSetup &row : rows)
        if (row.type == type)
            return row.padding;
    // A type without a row gets the same 4 above and below as the page and table cell rows.
    return {0, 4, 0, 4};
}

} // namespace editor
