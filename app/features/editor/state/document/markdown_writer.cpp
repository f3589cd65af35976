/*
 * Turns a JSON tree of blocks into markdown text. documentToMarkdown builds a writer with the
 * application rules ahead of the standard ones; writeBlocks then hands a block to the first rule
 * whose type matches, and that rule returns the finished text. Rules that keep children call back
 * into writeNested, which runs writeBlocks one level down and indents the result. Inline text goes
 * through inlineMarkdown, which turns a run's attributes into marks or object links. Nothing is
 * put between blocks afterwards, so a rule must add its own line break, and a block whose type has
 * no rule vanishes together with its children.
 */
#include "app/features/editor/state/document/markdown_writer.h"

#include <stdexcept>

namespace editor::document {

namespace {

using toolkit::json::member;

// A null pointer and a value that is not text both give an empty string, so a caller can pass a
// lookup's result straight in.
QString writerText(const Json *value)
{
    return value && value->is_string() ? toolkit::json::toQString(value->get_ref<const std::string &>()) : QString();
}

// Takes nothing but the boolean true: a stored 1 or the text "true" leaves the mark off.
bool isTrue(const Json &attributes, const char *key)
{
    const auto found = attributes.find(key);
    return found != attributes.end() && found->is_boolean() && found->get<bool>();
}

// Looser than isTrue: whatever is present and not null counts, even false or an empty string.
bool isSet(const Json &attributes, const char *key)
{
    const auto found = attributes.find(key);
    return found != attributes.end() && !found->is_null();
}

// Text comes out bare, without JSON quotes; other values come out as their JSON form, so the
// number 3 reads 3 and true reads true.
QString valueText(const Json &value)
{
    if (value.is_string())
        return toolkit::json::toQString(value.get_ref<const std::string &>());
    return toolkit::json::toQString(toolkit::json::dump(value));
}

// Data that is not an object is treated like absent data, which leaves callers with the one null
// case to check.
const Json *dataOf(const Json &block)
{
    const Json *data = member(block, "data");
    return data && data->is_object() ? data : nullptr;
}

const Json *dataMember(const Json &block, const char *key)
{
    const Json *data = dataOf(block);
    return data ? member(*data, key) : nullptr;
}

// Opens the marks in one fixed order (emphasis, strike, underline, code, link, formula) and closes
// them in reverse, so that pairs nest. Bold and struck "a" becomes "**~~a~~**". A mark added here
// needs its closing line at the mirrored place.
QString standardInsert(const QString &text, const Json &attributes)
{
    const bool bold = isTrue(attributes, "bold");
    const bool italic = isTrue(attributes, "italic");
    const QString emphasis = bold && italic ? QStringLiteral("***")
                             : bold         ? QStringLiteral("**")
                             : italic       ? QStringLiteral("_")
                                            : QString();
    const bool strike = isTrue(attributes, "strikethrough");
    const bool underline = isTrue(attributes, "underline");
    const bool code = isTrue(attributes, "code");
    const bool link = isSet(attributes, "href");
    const bool formula = isSet(attributes, "formula");
    // A formula's source replaces the insert's own text. With an empty source the insert's text
    // stays as the body, while the dollars are still written, because isSet accepts an empty
    // string.
    QString body = text;
    if (const Json *source = member(attributes, "formula"); source && source->is_string() && !source->empty()
                                                              && !source->get_ref<const std::string &>().empty())
        body = writerText(source);
    // The emphasis mark reads the same at both ends, so one string opens the insert here and
    // closes it in the return.
    QString out = emphasis;
    if (strike)
        out += QStringLiteral("~~");
    if (underline)
        out += QStringLiteral("<u>");
    if (code)
        out += QLatin1Char('`');
    if (link)
        out += QLatin1Char('[');
    if (formula)
        out += QLatin1Char('$');
    out += body;
    if (formula)
        out += QLatin1Char('$');
    // Reading a missing key through operator[] of a const object is not allowed; the link flag,
    // taken from isSet, guarantees that "href" is there.
    if (link)
        out += QStringLiteral("](") + valueText(attributes["href"]) + QLatin1Char(')');
    if (code)
        out += QLatin1Char('`');
    if (underline)
        out += QStringLiteral("</u>");
    if (strike)
        out += QStringLiteral("~~");
    return out + emphasis;
}

// The link form of an inline object, or none when the insert holds none.
std::optional<QString> objectLink(const Json &attributes)
{
    // Mention, tag and priority are tried in this order and the first that is an object decides. A
    // mention with name Ann, type person and id 7 gives "[@Ann](person:7)"; without a name it
    // reads "unknown", without a type "person", and without an id nothing follows the colon.
    if (const Json *mention = member(attributes, "mention"); mention && mention->is_object()) {
        const Json *name = member(*mention, "name");
        const Json *type = member(*mention, "type");
        const Json *id = member(*mention, "id");
        return QStringLiteral("[@") + (name ? valueText(*name) : QStringLiteral("unknown")) + QStringLiteral("](")
               + (type ? valueText(*type) : QStringLiteral("person")) + QLatin1Char(':')
               + (id ? valueText(*id) : QString()) + QLatin1Char(')');
    }
    if (const Json *tag = member(attributes, "tag"); tag && tag->is_object()) {
        const Json *name = member(*tag, "name");
        const Json *id = member(*tag, "id");
        return QStringLiteral("[#") + (name ? valueText(*name) : QStringLiteral("unknown")) + QStringLiteral("](tag:")
               + (id ? valueText(*id) : QString()) + QLatin1Char(')');
    }
    // A priority has no link form: the word high gives "!high", and an object without a word gives
    // "!none".
    if (const Json *priority = member(attributes, "priority"); priority && priority->is_object()) {
        const Json *word = member(*priority, "priority");
        return QLatin1Char('!') + (word ? valueText(*word) : QStringLiteral("none"));
    }
    // No value tells inlineMarkdown to write the insert with ordinary marks instead.
    return std::nullopt;
}

// The last block of a level gets no line break, so rules that use this leave no trailing empty
// line. Lists, quotes and paragraphs outside tables do not use it and end their line themselves.
QString lineEnd(const BlockContext &context)
{
    return context.hasNext ? QStringLiteral("\n") : QString();
}

// The result stops at the closing fence; the calling rule adds the line end. The label, when asked
// for and not empty, becomes a bold line above the fence. The language follows the opening fence
// directly, and an absent one leaves the fence bare.
QString codeText(const Json &block, bool withLabel)
{
    QString out;
    if (withLabel) {
        const QString label = writerText(dataMember(block, "label"));
        if (!label.isEmpty())
            out += QStringLiteral("**") + label + QStringLiteral("**\n");
    }
    // A code block without text is written as an empty fence rather than failing the export.
    return out + QStringLiteral("```") + writerText(dataMember(block, "language")) + QLatin1Char('\n')
           + inlineMarkdown(dataMember(block, "delta"), false) + QStringLiteral("\n```");
}

// A missing value throws as well as one of another kind, and the message names the key, as in "a
// table's rowsLen is not an integer".
int integerOf(const Json *value, const char *what)
{
    if (!value || !value->is_number_integer())
        throw std::invalid_argument(std::string("a table's ") + what + " is not an integer");
    return value->get<int>();
}

// The children are one flat list of cells that carry their own positions, so the grid is filled by
// looking up a column and a row, not by list order. The two sizes decide what is written: a cell
// positioned outside them is left out.
QString tableText(const Json &table)
{
    const int rows = integerOf(dataMember(table, "rowsLen"), "rowsLen");
    const int columns = integerOf(dataMember(table, "colsLen"), "colsLen");
    const Json *children = member(table, "children");
    // Built without extra rules, this writer knows just the standard ones. Inside a cell a mention
    // is therefore written as its plain insert text with marks, and a callout or item card has no
    // rule and yields nothing.
    const BlockMarkdownWriter cellWriter;
    // Scans the list from its start for each lookup, and the first match wins when two cells claim
    // the same position. Cells without integer positions are passed over.
    auto cellAt = [&](int column, int row) -> const Json * {
        if (!children || !children->is_array())
            return nullptr;
        for (const Json &cell : *children) {
            const Json *c = dataMember(cell, "colPosition");
            const Json *r = dataMember(cell, "rowPosition");
            if (c && r && c->is_number_integer() && r->is_number_integer() && c->get<int>() == column
                && r->get<int>() == row)
                return &cell;
        }
        return nullptr;
    };
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QString line;
        for (int column = 0; column < columns; ++column) {
            // A missing cell is written empty, so that one ragged table cannot stop the export.
            const Json *cell = cellAt(column, row);
            const Json *blocks = cell ? member(*cell, "children") : nullptr;
            // The inTable flag makes paragraphText drop its line break, without which a cell's
            // paragraph would split the row over two lines.
            const QString text = blocks ? cellWriter.writeBlocks(*blocks, true) : QString();
            // An empty cell still needs its place, so it becomes a pipe and a space: a row of "a"
            // and nothing reads "|a| |" once the closing pipe is added.
            line += text.isEmpty() ? QStringLiteral("| ") : QLatin1Char('|') + text;
        }
        lines << line + QLatin1Char('|');
        // Row 0 serves as the header, and the delimiter row must come right under it. Two columns
        // give "|-|-|", the one-dash form that widenTableDelimiterRows widens for reading.
        if (row == 0) {
            QString separator;
            for (int column = 0; column < columns; ++column)
                separator += QStringLiteral("|-");
            lines << separator + QLatin1Char('|');
        }
    }
    if (rows == 0)
        return {};
    return lines.join(QLatin1Char('\n'));
}

BlockRule rule(const char *type, std::function<QString(const Json &, const BlockContext &, const BlockMarkdownWriter &)> write)
{
    return BlockRule{type, std::move(write)};
}

// The line break is unconditional, whether or not a block follows, because nested children must
// start on a line of their own. An item "a" with a child item "b" gives "* a" and, below it, a tab
// and "* b".
QString textBlock(const QString &prefix, const Json &block, const BlockMarkdownWriter &writer, bool withObjects)
{
    return prefix + inlineMarkdown(dataMember(block, "delta"), withObjects) + QLatin1Char('\n')
           + writer.writeNested(block);
}

// Works like textBlock without a prefix, except that inside a table cell the line break is left
// out to stay on the row's line.
QString paragraphText(const Json &block, const BlockContext &context, const BlockMarkdownWriter &writer,
                      bool withObjects)
{
    QString out = inlineMarkdown(dataMember(block, "delta"), withObjects);
    if (!context.inTable)
        out += QLatin1Char('\n');
    return out + writer.writeNested(block);
}

} // namespace

// Runs are written in order and independently of each other, so two neighbouring bold runs each
// get their own pair of marks.
QString inlineMarkdown(const Json *delta, bool withObjects)
{
    QString out;
    models::forEachTextInsert(delta, [&](const std::string &insert, const Json *attributes) {
        const QString text = toolkit::json::toQString(insert);
        if (!attributes) {
            out += text;
            return;
        }
        // An inline object takes precedence over marks: its link replaces the insert's text, and a
        // bold or href on the same insert is not written.
        if (withObjects)
            if (const std::optional<QString> link = objectLink(*attributes)) {
                out += *link;
                return;
            }
        out += standardInsert(text, *attributes);
    });
    return out;
}

// Order is what makes an override work. writeBlocks stops at the first match, so an extra
// "paragraph" rule hides the standard one, while a type the extra rules do not name still reaches
// the standard rule.
BlockMarkdownWriter::BlockMarkdownWriter(std::vector<BlockRule> extraRules) : m_rules(std::move(extraRules))
{
    for (BlockRule &standard : standardRules())
        m_rules.push_back(std::move(standard));
}

// Paragraph, callout and item card ask for inline objects as links. Lists, quotes and headings
// have no rule here, so they fall to standardRules, which passes false.
std::vector<BlockRule> BlockMarkdownWriter::applicationRules()
{
    std::vector<BlockRule> rules;
    rules.push_back(rule("paragraph", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &w) {
        return paragraphText(block, context, w, true);
    }));
    rules.push_back(rule("callout", [](const Json &block, const BlockContext &, const BlockMarkdownWriter &) {
        // A known type decides the label even when the block has an icon; the icon is used for
        // other or missing types, and a fixed sign when there is none.
        const QString type = writerText(dataMember(block, "calloutType"));
        QString label;
        if (type == QLatin1String("tip"))
            label = QString::fromUtf8("\xF0\x9F\x92\xA1 **Tip:**");
        else if (type == QLatin1String("info"))
            label = QString::fromUtf8("\xE2\x84\xB9\xEF\xB8\x8F **Info:**");
        else if (type == QLatin1String("note"))
            label = QString::fromUtf8("\xF0\x9F\x94\x96 **Note:**");
        else if (const Json *icon = dataMember(block, "icon"))
            label = valueText(*icon);
        else
            label = QString::fromUtf8("\xF0\x9F\x92\xA1");
        // Ends its line even as the last block, unlike the rules that use lineEnd. The block's
        // children are not written.
        return QStringLiteral("> ") + label + QLatin1Char(' ') + inlineMarkdown(dataMember(block, "delta"), true)
               + QLatin1Char('\n');
    }));
    rules.push_back(rule("code", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        return codeText(block, true) + lineEnd(context);
    }));
    rules.push_back(rule("item_card", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        const Json *label = dataMember(block, "label");
        QString out = QStringLiteral("**") + (label ? valueText(*label) : QStringLiteral("Label")) + QStringLiteral("**: ")
                      + inlineMarkdown(dataMember(block, "delta"), true);
        // The example goes on an indented line of its own in italics; a missing or empty one adds
        // no line, so no empty pair of marks appears.
        const QString example = writerText(dataMember(block, "example"));
        if (!example.isEmpty())
            out += QStringLiteral("\n  _") + example + QLatin1Char('_');
        return out + lineEnd(context);
    }));
    // Matches the type and writes nothing, because the entries are not part of the block's stored
    // text.
    rules.push_back(rule("toc", [](const Json &, const BlockContext &, const BlockMarkdownWriter &) { return QString(); }));
    return rules;
}

std::vector<BlockRule> BlockMarkdownWriter::standardRules()
{
    std::vector<BlockRule> rules;
    rules.push_back(rule("paragraph", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &w) {
        return paragraphText(block, context, w, false);
    }));
    rules.push_back(rule("bulleted_list", [](const Json &block, const BlockContext &, const BlockMarkdownWriter &w) {
        return textBlock(QStringLiteral("* "), block, w, false);
    }));
    // The number comes from the block and is not counted here: three items without one are written
    // "1." three times, which markdown still reads as a running list.
    rules.push_back(rule("numbered_list", [](const Json &block, const BlockContext &, const BlockMarkdownWriter &w) {
        const Json *number = dataMember(block, "number");
        return textBlock((number ? valueText(*number) : QStringLiteral("1")) + QStringLiteral(". "), block, w, false);
    }));
    rules.push_back(rule("todo_list", [](const Json &block, const BlockContext &, const BlockMarkdownWriter &w) {
        const Json *checked = dataMember(block, "checked");
        // Checked for its type first, since get<bool> throws on a value that is not a boolean. A
        // missing or odd value leaves the box unticked.
        const bool ticked = checked && checked->is_boolean() && checked->get<bool>();
        return textBlock(ticked ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "), block, w, false);
    }));
    rules.push_back(rule("quote", [](const Json &block, const BlockContext &, const BlockMarkdownWriter &w) {
        return textBlock(QStringLiteral("> "), block, w, false);
    }));
    rules.push_back(rule("code", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        return codeText(block, false) + lineEnd(context);
    }));
    rules.push_back(rule("heading", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        const Json *level = dataMember(block, "level");
        // A missing or non-integer level counts as 1. The clamp below bounds the length of the
        // prefix whatever was stored: 2 gives two marks, 900 gives 64, and a negative level gives
        // none.
        const int count = level && level->is_number_integer() ? level->get<int>() : 1;
        return QString(std::clamp(count, 0, 64), QLatin1Char('#')) + QLatin1Char(' ')
               + inlineMarkdown(dataMember(block, "delta"), false) + lineEnd(context);
    }));
    rules.push_back(rule("image", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        const Json *url = dataMember(block, "url");
        // Without an address there is nothing to show, so not even a line end is written.
        if (!url)
            return QString();
        return QStringLiteral("![](") + valueText(*url) + QLatin1Char(')') + lineEnd(context);
    }));
    // A blank line ends a table before another block, which would otherwise read back as one
    // more row of it.
    rules.push_back(rule("table", [](const Json &block, const BlockContext &context, const BlockMarkdownWriter &) {
        return tableText(block) + (context.hasNext ? QStringLiteral("\n\n") : QString());
    }));
    // A blank line before a rule under a line of text, which would otherwise read back as that
    // line made a heading.
    rules.push_back(rule("divider", [](const Json &, const BlockContext &context, const BlockMarkdownWriter &) {
        return context.hasPrevious ? QStringLiteral("\n---\n") : QStringLiteral("---\n");
    }));
    return rules;
}

// Anything but a list gives empty text. Entries that are not objects are skipped, yet they still
// count as neighbours, because the context is worked out from positions.
QString BlockMarkdownWriter::writeBlocks(const Json &blocks, bool inTable) const
{
    QString out;
    if (!blocks.is_array())
        return out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Json &block = blocks[i];
        if (!block.is_object())
            continue;
        // A missing or non-text type becomes an empty string, which none of the rules built here
        // carries, so the block is dropped without an error.
        const std::string type = [&] {
            const Json *t = member(block, "type");
            return t && t->is_string() ? t->get<std::string>() : std::string();
        }();
        for (const BlockRule &candidate : m_rules)
            if (candidate.type == type) {
                // Of three blocks the first sees a next, the second both neighbours and the last a
                // previous one. Passing this writer along makes nested blocks use the same rules
                // as their parent.
                out += candidate.write(block, BlockContext{i + 1 < blocks.size(), i > 0, inTable}, *this);
                break;
            }
    }
    return out;
}

// Depth comes from recursion: a grandchild's lines already hold one tab when they return to this
// level and get a second. Splitting at line breaks leaves an empty last piece for text that ends
// in one; it gets no tab, and joining restores the final break.
QString BlockMarkdownWriter::writeNested(const Json &block) const
{
    const Json *children = member(block, "children");
    if (!children || !children->is_array() || children->empty())
        return {};
    QStringList lines = writeBlocks(*children).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (!line.isEmpty())
            line.prepend(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

// Expects the outer object with "document" in it. Another shape gives empty text instead of an
// exception.
QString BlockMarkdownWriter::write(const Json &document) const
{
    const Json *page = member(document, "document");
    const Json *children = page && page->is_object() ? member(*page, "children") : nullptr;
    return children ? writeBlocks(*children) : QString();
}

QString documentToMarkdown(const Json &document)
{
    return BlockMarkdownWriter(BlockMarkdownWriter::applicationRules()).write(document);
}

} // namespace editor::document
