/*
 * Looks at the text in front of the caret after a character has been typed and returns a
 * transaction for the first shortcut it completes. Block shortcuts are tried first, in paragraphs
 * outside tables; if none fits, the inline marks are tried, which also work in cells and other
 * text kinds except code.
 */
#include "app/features/editor/state/commands/input_rules.h"

#include "app/features/editor/state/document/node_builders.h"

#include <QRegularExpression>

namespace editor::commands {

using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Selection;
using document::Transaction;

std::optional<Transaction> inputRule(const document::EditorState &state, const Path &path, qsizetype caret)
{
    const Node &page = state.document().page();
    const Node *node = document::nodeAt(page, path);
    if (!node || !node->delta || node->type == "code")
        return std::nullopt;
    const QString text = node->delta->plainText();
    const QString before = text.left(caret);
    Transaction rule;
    rule.reason = QStringLiteral("input rule");
    // Block rules: a paragraph's first characters and a space.
    if (node->type == "paragraph" && before.endsWith(QLatin1Char(' ')) && !document::isInsideTable(page, path)) {
        const QString typed = before.chopped(1);
        using K = document::TextBlockKind;
        static const std::pair<const char *, K> shortcuts[] = {
            {"#", K::heading1},      {"##", K::heading2}, {"###", K::heading3}, {"-", K::bulletedList},
            {"*", K::bulletedList},  {"1.", K::numberedList}, {"[]", K::todoList}, {"\"", K::quote},
        };
        for (const auto &[shortcut, kind] : shortcuts) {
            // The whole text before the space must equal the shortcut, so "a #" does not match and
            // the order of the table does not matter.
            if (typed != QLatin1String(shortcut))
                continue;
            auto fresh = document::newTextBlockNode(kind);
            // Only the text after the caret is kept: "# Title" with the caret at 2 becomes a
            // heading "Title".
            fresh->delta = node->delta->slice(caret, text.size() - caret);
            fresh->children.clear();
            for (const auto &child : node->children)
                fresh->children.push_back(child->clone(true));
            rule.add(Operation::insertNode(path, std::move(fresh)));
            // Relies on the transaction carrying this path past the insert, so that the old
            // paragraph is deleted and not its replacement.
            rule.add(Operation::deleteNodes(path));
            rule.selectionAfter = Selection::caret({path, 0});
            return rule;
        }
    }
    // Inline marks: **x**, _x_, `x`, ~~x~~ closed at the caret.
    static const struct {
        // Matched against the text cut at the caret, so $ ties the closing marker to it. The
        // look-behind for italic keeps the underscores in "snake_case_" as typed.
        QRegularExpression pattern;
        const char *key;
        int marker;
    } inlineRules[] = {
        {QRegularExpression(QStringLiteral("\\*\\*([^*]+)\\*\\*$")), "bold", 2},
        {QRegularExpression(QStringLiteral("~~([^~]+)~~$")), "strikethrough", 2},
        {QRegularExpression(QStringLiteral("(?<![_\\w])_([^_]+)_$")), "italic", 1},
        {QRegularExpression(QStringLiteral("`([^`]+)`$")), "code", 1},
    };
    for (const auto &r : inlineRules) {
        const QRegularExpressionMatch match = r.pattern.match(before);
        if (!match.hasMatch())
            continue;
        const qsizetype start = match.capturedStart(0);
        const qsizetype inner = match.capturedLength(1);
        // The closing marker goes first so that the opening one's offset still holds; the format
        // then uses offsets without markers. In "a **bc**", start is 2 and inner 2: two characters
        // go at 6, two at 2, then 2 to 4 turns bold and the caret lands at 4.
        rule.add(Operation::deleteText(path, start + r.marker + inner, r.marker));
        rule.add(Operation::deleteText(path, start, r.marker));
        rule.add(Operation::formatText(path, start, inner, Json{{r.key, true}}));
        rule.selectionAfter = Selection::caret({path, start + inner});
        return rule;
    }
    return std::nullopt;
}

} // namespace editor::commands
