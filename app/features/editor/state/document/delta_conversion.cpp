/*
 * Converts a flat list of inserts into page blocks by collecting inline pieces in a pending line
 * until something ends it. A newline closes the line as a block whose kind comes from the
 * attributes of the insert holding that newline; a divider or the end of the list closes it as a
 * paragraph. Each insert's attributes are therefore read twice, once for the line's kind and once
 * for the inline style. Malformed line attributes throw and abort the conversion, while a
 * malformed embed is logged and replaced by plain text.
 */
#include "app/features/editor/state/document/delta_conversion.h"

#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/document/delta.h"
#include "toolkit/log/log.h"

#include <stdexcept>

namespace editor::document {

namespace {

constexpr const char *kLineKeys[] = {"header", "list", "blockquote", "code-block", "indent", "align"};
const char *const kConverterTag = "deltaToBlockDocument: ";

void checkAttributes(const Json *attributes)
{
    if (attributes && !attributes->is_null() && !attributes->is_object())
        throw std::invalid_argument("delta attributes are neither an object nor null");
}

// The decoded object of an embed's value, or the reason it is none.
Json embedObject(const Json &value, const char *key)
{
    // An embed's value is JSON text inside a string, so it has to be parsed a second time. The
    // exceptions thrown here are caught in embedToInlineAttributes and cost only this one embed.
    if (!value.is_string())
        throw std::invalid_argument(std::string(key) + " embed is not text");
    std::optional<Json> decoded = toolkit::json::tryParse(value.get_ref<const std::string &>());
    if (!decoded)
        throw std::invalid_argument(std::string(key) + " embed is not JSON");
    if (!decoded->is_object())
        throw std::invalid_argument(std::string(key) + " embed is not an object");
    return std::move(*decoded);
}

// A missing key and a stored null both give the fallback, but a value of another type throws and
// makes the whole embed fall back.
Json textOr(const Json &object, const char *key, const char *fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    if (!found->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return *found;
}

// Keeps the value whatever its type; a missing key becomes an explicit null, so the key is present
// in the result either way.
Json copied(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() ? Json(nullptr) : *found;
}

// The text is a single placeholder character, and the object's data travels in the attributes
// under its key, the form typingAttributes recognises as a chip.
Json objectInsert(const char *key, Json value)
{
    Json attributes = Json::object();
    appendMember(attributes, key, std::move(value));
    return Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", std::move(attributes)}};
}

} // namespace

Json deltaLineAttributes(const Json &attributes)
{
    if (!attributes.is_object())
        return nullptr;
    Json line = Json::object();
    // appendMember does not look for an existing key; that holds here because the line starts
    // empty and the listed keys are distinct.
    for (const char *key : kLineKeys)
        if (const auto found = attributes.find(key); found != attributes.end())
            appendMember(line, key, *found);
    return line.empty() ? Json(nullptr) : line;
}

Json paragraphBlockJson(Json inserts)
{
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", std::move(inserts)}}}};
}

Json deltaLineAttributesToBlock(Json inserts, const Json &line)
{
    if (!line.is_object())
        return paragraphBlockJson(std::move(inserts));
    // The order of the checks is the precedence: a line with both "header" and "list" becomes a
    // heading, and its "list" is not even checked for its type.
    if (const auto header = line.find("header"); header != line.end()) {
        if (!header->is_null() && !header->is_number_integer())
            throw std::invalid_argument("a line's header is not an integer");
        // A header stored as null still makes a heading, at level 1.
        const Json level = header->is_null() ? Json(1) : *header;
        return Json{{"type", "heading"}, {"data", Json{{"level", level}, {"delta", std::move(inserts)}}}};
    }
    if (const auto list = line.find("list"); list != line.end()) {
        if (!list->is_string())
            throw std::invalid_argument("a line's list is not text");
        const std::string &kind = list->get_ref<const std::string &>();
        if (kind == "bullet")
            return Json{{"type", "bulleted_list"}, {"data", Json{{"delta", std::move(inserts)}}}};
        if (kind == "ordered")
            return Json{{"type", "numbered_list"}, {"data", Json{{"delta", std::move(inserts)}}}};
        if (kind == "checked" || kind == "unchecked")
            return Json{{"type", "todo_list"},
                        {"data", Json{{"checked", kind == "checked"}, {"delta", std::move(inserts)}}}};
        // An unknown list kind keeps its text as a paragraph instead of failing, and later keys
        // such as "blockquote" are no longer considered.
        return paragraphBlockJson(std::move(inserts));
    }
    // For a quote or code line the key's presence decides, whatever its value. A line with only
    // "indent" or "align" falls through to a paragraph, and those two values are not carried over.
    if (line.contains("blockquote"))
        return Json{{"type", "quote"}, {"data", Json{{"delta", std::move(inserts)}}}};
    if (line.contains("code-block"))
        return Json{{"type", "code"}, {"data", Json{{"delta", std::move(inserts)}}}};
    return paragraphBlockJson(std::move(inserts));
}

Json deltaInlineAttributes(const Json &attributes)
{
    if (!attributes.is_object() || attributes.empty())
        return nullptr;
    Json out = Json::object();
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const std::string &key = it.key();
        // Four keys are renamed to the names used in blocks. Line keys and "direction" are
        // dropped, so they cannot end up as styles on the text, and unknown keys pass through
        // unchanged.
        if (key == "strike")
            out["strikethrough"] = it.value();
        else if (key == "link")
            out["href"] = it.value();
        else if (key == "color")
            out["font_color"] = it.value();
        else if (key == "background")
            out["bg_color"] = it.value();
        else if (key == "header" || key == "list" || key == "blockquote" || key == "code-block" || key == "indent"
                 || key == "align" || key == "direction")
            continue;
        else
            out[key] = it.value();
    }
    return out.empty() ? Json(nullptr) : out;
}

Json embedToInlineAttributes(const Json &embed)
{
    struct Kind {
        const char *key;
        const char *fallback;
    };
    // The first key found in this order wins, so an embed holding both "mention" and "tag" becomes
    // a mention.
    for (const Kind kind : {Kind{"mention", "@unknown"}, Kind{"tag", "#unknown"}, Kind{"priority", "!unknown"}}) {
        const auto found = embed.find(kind.key);
        if (found == embed.end())
            continue;
        try {
            const Json object = embedObject(*found, kind.key);
            // For a mention stored as {"id":"7","name":"Sam"}, the result has "type" null, "id"
            // "7", "name" "Sam" and "triggerType" "at".
            if (std::string_view(kind.key) == "mention")
                return objectInsert("mention", Json{{"type", copied(object, "type")}, {"id", copied(object, "id")},
                                                    {"name", textOr(object, "name", "unknown")},
                                                    {"triggerType", textOr(object, "triggerType", "at")}});
            if (std::string_view(kind.key) == "tag")
                return objectInsert("tag", Json{{"id", copied(object, "id")}, {"name", copied(object, "name")},
                                                {"color", copied(object, "color")}});
            return objectInsert("priority", Json{{"priority", textOr(object, "priority", "none")}});
        } catch (const std::exception &error) {
            appLog(QString::fromLatin1(kConverterTag) + QString::fromLatin1(kind.key)
                   + QStringLiteral(" embed parse failed: ") + QString::fromUtf8(error.what()));
            // The fallback is an ordinary insert without attributes, so it behaves as typed text
            // and not as an inline object.
            return Json{{"insert", kind.fallback}};
        }
    }
    return Json{{"insert", "[embed]"}};
}

Json deltaToBlockDocument(const Json &operations)
{
    if (!operations.is_array() || operations.empty())
        return emptyBlockDocument();
    Json blocks = Json::array();
    Json line = Json::array();
    for (const Json &op : operations) {
        if (!op.is_object())
            continue;
        const Json *insert = toolkit::json::member(op, "insert");
        const auto attributesIt = op.find("attributes");
        const Json *attributes = attributesIt == op.end() ? nullptr : &*attributesIt;
        // Runs before the check for a missing insert, so malformed attributes throw even on an
        // entry that would otherwise be skipped.
        checkAttributes(attributes);
        if (!insert)
            continue;
        if (insert->is_string()) {
            const std::string &text = insert->get_ref<const std::string &>();
            const Json inlineAttributes = attributes ? deltaInlineAttributes(*attributes) : Json(nullptr);
            std::size_t start = 0;
            // Splits the text at its newlines; the piece after the last one stays in the pending
            // line for the next insert. "Title" followed by "\n" with {"header":1} gives one
            // heading of level 1: the first insert only fills the line, the second closes it.
            while (true) {
                const std::size_t newline = text.find('\n', start);
                const std::string piece = text.substr(start, newline == std::string::npos ? std::string::npos
                                                                                         : newline - start);
                if (!piece.empty()) {
                    Json entry{{"insert", piece}};
                    if (!inlineAttributes.is_null())
                        entry["attributes"] = inlineAttributes;
                    line.push_back(std::move(entry));
                }
                if (newline == std::string::npos)
                    break;
                // Every newline within one insert gets the same line attributes, so "a\nb\n"
                // marked as a bullet list gives two list blocks.
                blocks.push_back(deltaLineAttributesToBlock(std::move(line),
                                                            attributes ? deltaLineAttributes(*attributes) : Json()));
                // The old array was moved into the block. A fresh one is needed so that a blank
                // line gives a block with an empty delta list.
                line = Json::array();
                start = newline + 1;
            }
        } else if (insert->is_object()) {
            if (!insert->contains("divider")) {
                line.push_back(embedToInlineAttributes(*insert));
                continue;
            }
            // A divider is a block of its own, so inline pieces still waiting are closed first to
            // keep their place before it.
            if (!line.empty()) {
                blocks.push_back(paragraphBlockJson(std::move(line)));
                line = Json::array();
            }
            blocks.push_back(Json{{"type", "divider"}, {"data", Json::object()}});
        }
    }
    // Text after the last newline has no line attributes to read and becomes a paragraph.
    if (!line.empty())
        blocks.push_back(paragraphBlockJson(std::move(line)));
    // A list whose entries were all skipped or empty still gives a page with one empty paragraph.
    if (blocks.empty())
        blocks.push_back(paragraphBlockJson(Json::array()));
    return Json{{"document", Json{{"type", "page"}, {"children", std::move(blocks)}}}};
}

} // namespace editor::document
