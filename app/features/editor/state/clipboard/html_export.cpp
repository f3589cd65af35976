/*
 * Blocks and their inline runs are turned into HTML for the clipboard. blocksToHtml starts a
 * Writer that walks the blocks recursively and appends to one string, which also joins
 * neighbouring list items into a single list. Inline text goes through deltaToHtmlInline, which
 * builds small HtmlNode trees and leaves the escaping to serializeHtml. How a run is written
 * depends on how many attributes it has and whether a link is among them: a single tag, nested
 * tags inside a link, or one styled span.
 */
#include "app/features/editor/state/clipboard/html_export.h"

#include "app/features/editor/state/clipboard/html_import.h"

#include <stdexcept>

namespace editor::clipboard {

namespace html_out_detail {

using document::Json;
using document::Node;

std::unique_ptr<HtmlNode> holding(const QString &tag, std::unique_ptr<HtmlNode> inner)
{
    auto element = HtmlNode::element(tag);
    element->append(std::move(inner));
    return element;
}

std::optional<QRgb> colourOf(const Json &attributes, const char *key)
{
    // A missing key and a value that is no string both mean no colour; text that is a string is
    // judged by readableColour.
    const auto it = attributes.find(key);
    if (it == attributes.end() || !it->is_string())
        return std::nullopt;
    return readableColour(QString::fromStdString(it->get<std::string>()));
}

bool flag(const Json &attributes, const char *key)
{
    const auto it = attributes.find(key);
    // Only the JSON value true counts; a number or a string does not.
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

QString rgbaText(QRgb c)
{
    // CSS wants alpha between 0 and 1, Qt stores 0 to 255: 51 becomes 0.2.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c) / 255.0);
}

// The span of step four: every mark it can carry, as CSS.
std::unique_ptr<HtmlNode> styledSpan(const Json &attributes, std::unique_ptr<HtmlNode> inner)
{
    QStringList style;
    if (flag(attributes, "bold"))
        style << u"font-weight: bold"_qs;
    const bool underline = flag(attributes, "underline");
    const bool strike = flag(attributes, "strikethrough");
    // Both lines must share one declaration, because a second text-decoration in the same style
    // would replace the first.
    if (underline || strike)
        style << u"text-decoration: "_qs + (underline && strike ? u"underline line-through"_qs
                                            : underline           ? u"underline"_qs
                                                                  : u"line-through"_qs);
    if (flag(attributes, "italic"))
        style << u"font-style: italic"_qs;
    if (const auto c = colourOf(attributes, "bg_color"))
        style << u"background-color: "_qs + rgbaText(*c);
    if (const auto c = colourOf(attributes, "font_color"))
        style << u"color: "_qs + rgbaText(*c);
    // The span is made even when no mark yields a style, so a run with only other attributes comes
    // out as a bare span.
    auto span = holding(u"span"_qs, std::move(inner));
    if (!style.isEmpty())
        span->setAttribute(u"style"_qs, style.join(u"; "));
    return span;
}

// One attribute alone, as step two (or four, for a colour) writes it.
std::unique_ptr<HtmlNode> singleMark(const std::string &key, const Json &value, std::unique_ptr<HtmlNode> inner)
{
    // An object holding just this pair lets the colour test and styledSpan be used unchanged.
    Json alone;
    alone[key] = value;
    if (key == "href" && value.is_string()) {
        auto a = holding(u"a"_qs, std::move(inner));
        a->setAttribute(u"href"_qs, QString::fromStdString(value.get<std::string>()));
        return a;
    }
    // A readable colour has no tag of its own and goes on to the styled span. An attribute that
    // matches nothing in the table ends there too.
    if (!colourOf(alone, "bg_color") && !colourOf(alone, "font_color")) {
        static const std::pair<const char *, const char *> tags[] = {
            {"bold", "strong"}, {"italic", "i"}, {"underline", "u"}, {"strikethrough", "del"}, {"code", "code"}};
        for (const auto &[mark, tag] : tags)
            if (key == mark)
                return holding(QString::fromLatin1(tag), std::move(inner));
    }
    return styledSpan(alone, std::move(inner));
}

QString blockText(const Node &node)
{
    // A block without a delta, which is not the same as an empty one, also gives empty text.
    return node.delta ? node.delta->plainText() : QString();
}

class Writer final {
public:
    QString out;

    void blocks(const std::vector<const Node *> &siblings, bool nested)
    {
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            const Node &node = *siblings[i];
            const bool listType = node.type == "bulleted_list" || node.type == "numbered_list" || node.type == "todo_list";
            if (!listType) {
                block(node);
                continue;
            }
            const char *tag = node.type == "numbered_list" ? "ol" : "ul";
            if (i == 0 || siblings[i - 1]->type != node.type) {
                out += QLatin1Char('<') + QLatin1String(tag);
                // Only the first item of a top-level numbered list sets the start: a number of 3
                // gives start="3". Nested lists count from one.
                if (const auto *number = toolkit::json::member(node.data, "number");
                    !nested && node.type == "numbered_list" && number && number->is_number_integer())
                    out += QStringLiteral(" start=\"%1\"").arg(number->get<long long>());
                out += QLatin1Char('>');
            }
            out += u"<li>"_qs;
            if (node.type == "todo_list")
                serializeHtml(*todoCheckboxElement(node), out);
            text(node);
            // Written before the item closes, so nested blocks and lists stay inside their "li".
            children(node);
            out += u"</li>"_qs;
            if (i + 1 == siblings.size() || siblings[i + 1]->type != node.type)
                out += u"</"_qs + QLatin1String(tag) + QLatin1Char('>');
        }
    }

private:
    void text(const Node &node)
    {
        if (!node.delta)
            return;
        for (const auto &inline_ : deltaToHtmlInline(*node.delta))
            serializeHtml(*inline_, out);
    }

    void children(const Node &node)
    {
        // The walk takes plain pointers because the top-level blocks come as such a list; children
        // are owned by their node and are only borrowed here.
        std::vector<const Node *> list;
        for (const auto &child : node.children)
            list.push_back(child.get());
        blocks(list, true);
    }

    void wrapped(const QString &tag, const Node &node)
    {
        out += QLatin1Char('<') + tag + QLatin1Char('>');
        text(node);
        children(node);
        out += u"</"_qs + tag + QLatin1Char('>');
    }

    void block(const Node &node)
    {
        // A type without a branch below writes nothing, its children included, so a new block type
        // needs one here.
        const std::string &type = node.type;
        if (type == "paragraph" || type == "callout") {
            // An empty "p" has no height in a browser, so a line break stands for the blank line.
            // With children the block keeps its paragraph, which has to hold them.
            if (node.textLength() == 0 && node.children.empty())
                out += u"<br>"_qs;
            else
                wrapped(u"p"_qs, node);
        } else if (type == "heading") {
            const Json *level = toolkit::json::member(node.data, "level");
            // A level of 9 gives "h6" and 0 gives "h1"; a missing or non-integer level also gives
            // "h1".
            const long long n = level && level->is_number_integer() ? std::clamp(level->get<long long>(), 1LL, 6LL) : 1;
            wrapped(u"h"_qs + QString::number(n), node);
        } else if (type == "quote") {
            wrapped(u"blockquote"_qs, node);
        } else if (type == "image") {
            auto img = HtmlNode::element(u"img"_qs);
            // Strings are taken as they are, since dumping them would add JSON quotes; a number
            // such as 320 is dumped to "320".
            const auto textOf = [](const Json &v) {
                return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
            };
            const Json *url = toolkit::json::member(node.data, "url");
            img->setAttribute(u"src"_qs, url ? textOf(*url) : QString());
            // Absent and null values write no attribute, whereas "src" is always there, empty when
            // the block has no address.
            for (const char *key : {"height", "width", "align"})
                if (const Json *v = toolkit::json::member(node.data, key); v && !v->is_null())
                    img->setAttribute(QString::fromLatin1(key), textOf(*v));
            serializeHtml(*img, out);
            children(node);
        } else if (type == "table") {
            table(node);
        } else if (type == "divider") {
            out += u"<hr>"_qs;
        } else if (type == "code") {
            auto code = HtmlNode::element(u"code"_qs);
            if (const Json *language = toolkit::json::member(node.data, "language");
                language && language->is_string() && !language->get<std::string>().empty())
                code->setAttribute(u"class"_qs, u"language-"_qs + QString::fromStdString(language->get<std::string>()));
            // Code goes in as one plain text node, so inline marks are not written; serializeHtml
            // escapes it.
            code->append(HtmlNode::textNode(blockText(node)));
            serializeHtml(*holding(u"pre"_qs, std::move(code)), out);
        }
    }

    void table(const Node &node)
    {
        // A missing or non-integer count is 0, which leaves the table without rows or cells.
        const auto number = [&](const char *key) {
            const Json *v = toolkit::json::member(node.data, key);
            return v && v->is_number_integer() ? v->get<long long>() : 0;
        };
        const long long rows = number("rowsLen");
        const long long columns = number("colsLen");
        out += u"<table>"_qs;
        for (long long r = 0; r < rows; ++r) {
            out += u"<tr>"_qs;
            for (long long c = 0; c < columns; ++c) {
                const Node *cell = nullptr;
                // Cells are found by their recorded position, so the order of the children does
                // not matter. The first match wins if two claim the same place.
                for (const auto &child : node.children) {
                    const Json *col = toolkit::json::member(child->data, "colPosition");
                    const Json *row = toolkit::json::member(child->data, "rowPosition");
                    if (col && row && col->is_number_integer() && row->is_number_integer()
                        && col->get<long long>() == c && row->get<long long>() == r) {
                        cell = child.get();
                        break;
                    }
                }
                // By now part of the table is already in the output, but the exception leaves
                // blocksToHtml and the Writer's text is dropped with it.
                if (!cell)
                    throw std::invalid_argument("a table lacks the cell of one of its positions");
                out += u"<td>"_qs;
                // A cell's content is its child blocks; text on the cell node itself is not
                // written.
                children(*cell);
                out += u"</td>"_qs;
            }
            out += u"</tr>"_qs;
        }
        out += u"</table>"_qs;
    }
};

} // namespace html_out_detail

using namespace html_out_detail;

std::vector<std::unique_ptr<HtmlNode>> deltaToHtmlInline(const document::Delta &delta)
{
    std::vector<std::unique_ptr<HtmlNode>> out;
    for (const auto &run : delta.runs()) {
        auto text = HtmlNode::textNode(run.text);
        if (!run.attributes || run.attributes->empty()) {
            out.push_back(std::move(text));
            continue;
        }
        const Json &attributes = *run.attributes;
        const Json *href = toolkit::json::member(attributes, "href");
        // A lone mark gets its own tag, such as "strong" for bold, which more programs understand
        // than a styled span.
        if (attributes.size() == 1) {
            const auto only = attributes.begin();
            out.push_back(singleMark(only.key(), only.value(), std::move(text)));
        } else if (href && href->is_string()) {
            std::unique_ptr<HtmlNode> inner = std::move(text);
            bool first = true;
            // Marks are wrapped from the inside out and the link goes around them last. For "x"
            // with bold, then italic, and a link, the steps are strong(x), i(strong(x)) and
            // a(i(strong(x))). The link is skipped in the loop so that it is not applied twice.
            for (const auto &[key, value] : attributes.items()) {
                if (key == "href")
                    continue;
                if (!first) {
                    // Each later mark holds an empty text and the one before it.
                    auto made = singleMark(key, value, HtmlNode::textNode(QString()));
                    made->append(std::move(inner));
                    inner = std::move(made);
                } else {
                    inner = singleMark(key, value, std::move(inner));
                }
                first = false;
            }
            out.push_back(singleMark("href", *href, std::move(inner)));
        } else {
            // Several marks without a link share one span: bold and italic give "font-weight:
            // bold; font-style: italic".
            out.push_back(styledSpan(attributes, std::move(text)));
        }
    }
    return out;
}

std::unique_ptr<HtmlNode> todoCheckboxElement(const document::Node &todo)
{
    auto input = HtmlNode::element(u"input"_qs);
    input->setAttribute(u"type"_qs, u"checkbox"_qs);
    // In HTML the mere presence of the attribute ticks the box, whatever its value, so an open
    // item must not have it at all.
    if (flag(todo.data, "checked"))
        input->setAttribute(u"checked"_qs, QString());
    return input;
}

QString blocksToHtml(const std::vector<const document::Node *> &blocks)
{
    Writer writer;
    // The top level is not nested, which is what lets a numbered list carry its start number.
    writer.blocks(blocks, false);
    return writer.out;
}

} // namespace editor::clipboard
