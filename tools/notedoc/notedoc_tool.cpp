/*
 * Checks the two form names, then converts a note body by way of one Document. Each source form
 * has its own reader that fills the document, and each target form is written from it, so a reader
 * and a writer never need to know each other. convert relies on parseArguments for valid names:
 * its last branches take whatever is left.
 */
#include "tools/notedoc/notedoc_tool.h"

#include "app/features/editor/state/document/delta_conversion.h"
#include "app/features/editor/state/document/markdown_writer.h"
#include "app/features/editor/state/document/stored_content.h"
#include "app/models/note_document_text.h"

#include <stdexcept>

namespace notedoc_tool {

std::optional<Conversion> parseArguments(const QStringList &arguments)
{
    Conversion conversion;
    // Walks in pairs; the bound keeps i + 1 in range, so a lone last argument is skipped here and
    // refused by the parity check below. A repeated option keeps its last value.
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--from"))
            conversion.from = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--to"))
            conversion.to = arguments[i + 1];
        else
            return std::nullopt;
    }
    const QStringList sources{QStringLiteral("stored"), QStringLiteral("delta"), QStringLiteral("markdown")};
    const QStringList targets{QStringLiteral("stored"), QStringLiteral("markdown"), QStringLiteral("plain")};
    // An option not given leaves an empty name, which is in neither list, so both are required.
    if (arguments.size() % 2 != 0 || !sources.contains(conversion.from) || !targets.contains(conversion.to))
        return std::nullopt;
    return conversion;
}

QByteArray convert(const Conversion &conversion, const QByteArray &input)
{
    using namespace editor::document;
    const QString text = QString::fromUtf8(input);
    Document document;
    if (conversion.from == QLatin1String("stored")) {
        document = loadStoredContent(text, std::nullopt);
    } else if (conversion.from == QLatin1String("delta")) {
        QString error;
        // Parsed from the raw bytes, not from the decoded text. The message then tells broken JSON
        // from valid JSON that is no array.
        const std::optional<Json> list = toolkit::json::tryParse(input, &error);
        if (!list || !list->is_array())
            throw std::invalid_argument(list ? "the input is not a delta list" : error.toStdString());
        document = Document::fromJson(deltaToBlockDocument(*list));
    } else {
        document = _documentFromMarkdownOrPlainText(text);
    }
    if (conversion.to == QLatin1String("stored"))
        return QByteArray::fromStdString(document.toStoredText());
    // The two text forms are made from the document's JSON; only the stored form comes from the
    // document itself.
    const Json json = document.toJson();
    if (conversion.to == QLatin1String("markdown"))
        return documentToMarkdown(json).toUtf8();
    return models::noteDocumentPlainText(json).toUtf8();
}

} // namespace notedoc_tool
