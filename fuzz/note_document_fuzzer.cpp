// Arbitrary bytes as a note's stored structured text ("s" first) or as markdown (any other first
// byte). Reading never crashes or trips a sanitizer; what the document stores reads back to the
// same stored text; the quick reading of stored text agrees with the ordinary one; its markdown
// reads again; edits drawn from the input, undone by their inverses, leave the stored text as it
// was.
#include "app/features/editor/state/document/markdown_reader.h"
#include "app/features/editor/state/document/markdown_writer.h"
#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/document/stored_reader.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace editor::document;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    toolkit::log::setLogFile(QString());
    toolkit::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(bytes);
    Document document = data[0] == 's' ? loadDocument(parseStructuredContent(text)) : _documentFromMarkdownOrPlainText(text);
    // The quick reading of stored text, when it takes it, gives what the ordinary one gives.
    const QByteArray utf8 = text.toUtf8();
    if (data[0] == 's')
        if (const std::optional<Document> quick = readStoredBlockDocument(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
            if (quick->toStoredText() != document.toStoredText())
                std::abort();

    const std::string stored = document.toStoredText();
    const std::optional<Json> parsed = toolkit::json::tryParse(stored);
    if (!parsed || Document::fromJson(*parsed).toStoredText() != stored)
        std::abort();

    QString markdown;
    try {
        markdown = documentToMarkdown(document.toJson());
    } catch (const std::invalid_argument &) {
        // A table whose sizes are not integers stops the export, as it should.
    }
    try {
        (void)Document::fromJson(decodeMarkdownDocument(markdown));
    } catch (const std::invalid_argument &) {
    }

    // Edits drawn from the input's own bytes over its first blocks: whatever they do, their
    // inverses put the stored text back exactly, and a refused one changes nothing.
    const std::size_t blocks = std::min<std::size_t>(document.page().children.size(), 8);
    std::vector<Operation> edits;
    for (std::size_t i = 0; i < blocks && 2 * i + 2 < size; ++i) {
        const Node &block = *document.page().children[i];
        const qsizetype length = block.textLength();
        const qsizetype from = length ? data[2 * i + 1] % (length + 1) : 0;
        const qsizetype span = length - from ? data[2 * i + 2] % (length - from + 1) : 0;
        const Path path{int(i)};
        switch (data[2 * i + 1] % 5) {
        case 0: edits.push_back(Operation::formatText(path, from, span, Json{{"bold", true}})); break;
        case 1: edits.push_back(Operation::deleteText(path, from, span)); break;
        case 2: edits.push_back(Operation::insertText(path, from, QStringLiteral("y"), makeAttributes(Json{{"italic", true}}))); break;
        case 3: edits.push_back(Operation::updateData(path, Json{{"checked", true}, {"level", nullptr}})); break;
        default: edits.push_back(Operation::deleteNodes(path)); break;
        }
    }
    try {
        AppliedChanges changes = document.apply(edits);
        (void)document.applyInPlace(changes.inverse);
    } catch (const std::exception &) {
        // Refused as a whole (text in a block without any, a block removed before): nothing changed.
    }
    if (document.toStoredText() != stored)
        std::abort();
    return 0;
}
