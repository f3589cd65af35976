/*
 * Works out what the note page shows or copies from the arguments alone, keeping no state between
 * calls. The mention search walks each top-level block with its whole subtree and reads the JSON
 * attributes of the text runs, trying the id through all blocks before it falls back to the name.
 * The menu is a list whose order is the order of the append calls.
 */
#include "app/features/note_detail/state/note_page_rules.h"

#include "toolkit/json/json.h"

namespace note_detail {

using editor::document::Node;
using toolkit::json::Json;

QString wordCountText(int count)
{
    if (count <= 0)
        return {};
    return QString::number(count) + (count == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

QString noteCopyText(const QString &title, const QString &markdown)
{
    // Both parts are trimmed before the test, so a title of blanks adds no heading and no leading
    // empty line.
    QStringList parts;
    if (const QString t = title.trimmed(); !t.isEmpty())
        parts << QStringLiteral("# ") + t;
    if (const QString m = markdown.trimmed(); !m.isEmpty())
        parts << m;
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

// Reads the string at key, then field. A missing level or a wrong type gives an empty string, so
// callers can compare the result without checks of their own.
QString attributeText(const Json *attributes, std::string_view key, std::string_view field)
{
    if (!attributes || !attributes->is_object())
        return {};
    const Json *value = toolkit::json::member(*attributes, key);
    if (!value || !value->is_object())
        return {};
    const Json *text = toolkit::json::member(*value, field);
    return text && text->is_string() ? QString::fromStdString(text->get<std::string>()) : QString();
}

// The text of a block and of everything under it, and its runs' attributes.
void walk(const Node &node, const std::function<void(const QString &, const Json *)> &visit)
{
    // A block without text of its own is still searched through its children.
    if (node.delta)
        for (const auto &run : node.delta->runs())
            visit(run.text, run.attributes.get());
    for (const auto &child : node.children)
        walk(*child, visit);
}

} // namespace

std::optional<int> mentionedBlockIndex(const editor::document::Document &document, const QString &mentionId,
                                       const QString &mentionName)
{
    const auto &blocks = document.page().children;
    // An empty id has to skip this pass: every text contains the empty string, so the first block
    // with a text run would match.
    if (!mentionId.isEmpty()) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            bool found = false;
            walk(*blocks[i], [&](const QString &text, const Json *attributes) {
                found = found || attributeText(attributes, "mention", "id") == mentionId || text.contains(mentionId);
            });
            // The answer is the top-level index even for a nested match: a mention in a child of
            // the third block gives 2.
            if (found)
                return int(i);
        }
    }
    const QString name = mentionName.toLower();
    // The same holds for an empty name, which would match the first block whatever it says.
    if (name.isEmpty())
        return std::nullopt;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        bool found = false;
        QString plain;
        walk(*blocks[i], [&](const QString &text, const Json *attributes) {
            plain += text;
            found = found || attributeText(attributes, "mention", "name").toLower().contains(name)
                    || attributeText(attributes, "tag", "name").toLower().contains(name);
        });
        // The runs are joined before this test, so a name split by formatting is found: "An" and
        // "na" together match "anna". The attribute names were tested run by run above.
        if (found || plain.toLower().contains(name))
            return int(i);
    }
    return std::nullopt;
}

QList<NoteMenuEntry> noteMenuEntries(const NoteMenuInput &input)
{
    const models::Note &note = input.note;
    QList<NoteMenuEntry> entries;
    // These rows come first, and the graph row needs both flags. The menu has ten rows with both
    // set, nine without the graph, and seven without the header entries.
    if (input.headerEntries) {
        entries.append({QStringLiteral("pin"), note.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"),
                        note.isPinned ? char32_t(0xF00C9) : char32_t(0xF2D7), MenuTone::normal, false, note.isPinned});
        entries.append({QStringLiteral("favorite"),
                        input.favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"),
                        input.favorite ? char32_t(0xE838) : char32_t(0xE5FD), MenuTone::normal, false, input.favorite});
        if (input.graphAvailable)
            entries.append({QStringLiteral("graph"), QStringLiteral("View connections"), 0xE37C});
    }
    // The label names what choosing the row does, not the current state: a wide page offers
    // "Narrow page". The key is the same either way.
    entries.append({QStringLiteral("page_width"), input.wide ? QStringLiteral("Narrow page") : QStringLiteral("Wide page"),
                    input.wide ? char32_t(0xE516) : char32_t(0xE45C)});
    entries.append({QStringLiteral("version_history"), QStringLiteral("Version history"), 0xF102});
    entries.append({QStringLiteral("copy"), QStringLiteral("Copy note"), 0xF66C});
    entries.append({QStringLiteral("attachments"), QStringLiteral("Attachments"), 0xE226});
    entries.append({QStringLiteral("move"), QStringLiteral("Move to…"), 0xE2C7});
    const bool archived = note.archivedAt.has_value();
    // Unlike the page width row, the key itself changes with the state, so code that handles the
    // choice has to know both keys. The divider sets this row and the delete row apart from the
    // rest.
    entries.append({archived ? QStringLiteral("unarchive") : QStringLiteral("archive"),
                    archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"), 0xEE82, MenuTone::muted, true});
    entries.append({QStringLiteral("delete"), QStringLiteral("Delete"), 0xE1BB, MenuTone::destructive});
    return entries;
}

} // namespace note_detail
