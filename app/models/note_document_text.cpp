#include "app/models/note_document_text.h"

namespace models {

using toolkit::json::Json;
using toolkit::json::member;

namespace {

QString textOf(const Json *value)
{
    return value && value->is_string() ? toolkit::json::toQString(value->get<std::string>()) : QString();
}

void writeBlock(const Json &block, bool last, QString &out)
{
    const QString type = textOf(member(block, "type"));
    const Json *data = member(block, "data");
    if (type == QLatin1String("divider")) {
        out += QStringLiteral("---");
        if (!last)
            out += QLatin1Char('\n');
        return;
    }
    if (data && data->is_object()) {
        if (type == QLatin1String("code")) {
            const QString label = textOf(member(*data, "label"));
            if (!label.isEmpty())
                out += label + QLatin1Char('\n');
        }
        if (type == QLatin1String("item_card")) {
            const Json *label = member(*data, "label");
            out += (label && label->is_string() ? textOf(label) : QStringLiteral("Label")) + QStringLiteral(": ");
        }
        if (const Json *delta = member(*data, "delta"); delta && delta->is_array()) {
            for (const Json &op : *delta)
                if (op.is_object())
                    out += deltaInsertPlainText(op);
            if (!last)
                out += QLatin1Char('\n');
        }
    }
    if (const Json *children = member(block, "children"); children && children->is_array()) {
        for (std::size_t i = 0; i < children->size(); ++i)
            if ((*children)[i].is_object())
                writeBlock((*children)[i], last && i + 1 == children->size(), out);
    }
}

} // namespace

QString deltaInsertPlainText(const Json &op)
{
    const Json *insert = member(op, "insert");
    if (!insert || !insert->is_string())
        return {};
    if (const Json *attributes = member(op, "attributes"); attributes && attributes->is_object()) {
        if (const Json *mention = member(*attributes, "mention"); mention && mention->is_object()) {
            const QString trigger = textOf(member(*mention, "triggerType"));
            const QString prefix = trigger == QLatin1String("hash")       ? QStringLiteral("#")
                                   : trigger == QLatin1String("wikiLink") ? QString()
                                                                          : QStringLiteral("@");
            return prefix + textOf(member(*mention, "name"));
        }
        if (const Json *tag = member(*attributes, "tag"); tag && tag->is_object())
            return QLatin1Char('#') + textOf(member(*tag, "name"));
        if (const Json *priority = member(*attributes, "priority"); priority && priority->is_object())
            return QLatin1Char('!') + textOf(member(*priority, "priority"));
    }
    return toolkit::json::toQString(insert->get<std::string>());
}

QString noteDocumentPlainText(const Json &document)
{
    QString out;
    const Json *page = member(document, "document");
    if (!page || !page->is_object())
        return out;
    const Json *children = member(*page, "children");
    if (!children || !children->is_array())
        return out;
    for (std::size_t i = 0; i < children->size(); ++i)
        if ((*children)[i].is_object())
            writeBlock((*children)[i], i + 1 == children->size(), out);
    return out;
}

} // namespace models
