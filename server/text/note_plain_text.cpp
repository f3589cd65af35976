/*
 * Turns a note's block tree, held as JSON text, into plain text by a depth-first walk.
 * documentPlainText parses the text and checks its shape, writeBlock appends each block and then
 * its children to one shared string, and insertText turns each delta operation into the characters
 * that stand for it. Fields of the wrong type read as absent, so a damaged block loses a piece of
 * its text while the rest is still written.
 */
#include "server/text/note_plain_text.h"

#include "toolkit/json/json.h"

#include <algorithm>

namespace server {

namespace {

using toolkit::json::Json;
using toolkit::json::member;

std::string stringOf(const Json *value)
{
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

const Json *objectAt(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

// Mentions, tags and priorities are one placeholder character in the text: their names stand
// in for it.
std::string insertText(const Json &op, MentionForm form)
{
    const Json *insert = member(op, "insert");
    if (!insert || !insert->is_string())
        return {};
    if (const Json *attributes = objectAt(op, "attributes")) {
        if (const Json *mention = objectAt(*attributes, "mention")) {
            // A mention named Ann of type person with id 7 gives "[@Ann](person:7)" here. In the
            // name form below it gives "@Ann", "#Ann" for the trigger "hash", and a bare "Ann" for
            // "wikiLink".
            if (form == MentionForm::link)
                return "[@" + stringOf(member(*mention, "name")) + "](" + stringOf(member(*mention, "type"))
                       + ":" + stringOf(member(*mention, "id")) + ")";
            const std::string trigger = stringOf(member(*mention, "triggerType"));
            const std::string prefix = trigger == "hash" ? "#" : trigger == "wikiLink" ? "" : "@";
            return prefix + stringOf(member(*mention, "name"));
        }
        if (const Json *tag = objectAt(*attributes, "tag"))
            return "#" + stringOf(member(*tag, "name"));
        if (const Json *priority = objectAt(*attributes, "priority"))
            return "!" + stringOf(member(*priority, "priority"));
    }
    return insert->get<std::string>();
}

bool hasChildBlock(const Json &block)
{
    const Json *children = member(block, "children");
    return children && children->is_array()
           && std::any_of(children->begin(), children->end(), [](const Json &child) { return child.is_object(); });
}

// last is true when the block is the final entry of its list and of every list above it, which
// keeps a newline off the end of the text. A last block "A" with one child "B" gives "A\nB": A
// ends its line because of the child, B does not.
void writeBlock(const Json &block, bool last, MentionForm form, std::string &out)
{
    const std::string type = stringOf(member(block, "type"));
    if (type == "divider") {
        out += "---";
        if (!last)
            out += '\n';
        return;
    }
    if (const Json *data = objectAt(block, "data")) {
        if (type == "code") {
            const std::string label = stringOf(member(*data, "label"));
            if (!label.empty())
                out += label + '\n';
        }
        if (type == "item_card") {
            const Json *label = member(*data, "label");
            out += (label && label->is_string() ? label->get<std::string>() : std::string("Label"))
                   + ": ";
        }
        // The line break belongs to the delta: a block without a delta array adds none here,
        // though its children are still written.
        if (const Json *delta = member(*data, "delta"); delta && delta->is_array()) {
            for (const Json &op : *delta)
                if (op.is_object())
                    out += insertText(op, form);
            // Children start a line of their own, after the document's last block too.
            if (!last || hasChildBlock(block))
                out += '\n';
        }
    }
    if (const Json *children = member(block, "children"); children && children->is_array())
        for (std::size_t i = 0; i < children->size(); ++i)
            if ((*children)[i].is_object())
                writeBlock((*children)[i], last && i + 1 == children->size(), form, out);
}

} // namespace

std::optional<std::string> documentPlainText(const std::string &contentDelta, MentionForm form)
{
    const std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(contentDelta));
    // None means that this is no block document; a document without a children array gives an
    // empty string instead, which is a valid result.
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json *page = objectAt(*parsed, "document");
    if (!page)
        return std::nullopt;
    std::string out;
    const Json *children = member(*page, "children");
    if (!children || !children->is_array())
        return out;
    for (std::size_t i = 0; i < children->size(); ++i)
        if ((*children)[i].is_object())
            writeBlock((*children)[i], i + 1 == children->size(), form, out);
    return out;
}

} // namespace server
