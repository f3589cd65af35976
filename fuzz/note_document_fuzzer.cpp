// Arbitrary bytes as a note's stored structured text ("s" first) or as markdown (any other first
// byte). Reading never crashes or trips a sanitizer; what the document stores reads back to the
// same stored text; its markdown reads again; a typed character and its inverse leave the stored
// text as it was; the quick reading of stored text agrees with the ordinary one.
#include "app/features/editor/state/document/markdown_reader.h"
#include "app/features/editor/state/document/markdown_writer.h"
#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/document/stored_reader.h"
#include "toolkit/log/log.h"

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

    if (!document.page().children.empty() && document.page().children.front()->delta) {
        std::vector<Operation> typing;
        typing.push_back(Operation::insertText({0}, 0, QStringLiteral("x")));
        AppliedChanges changes = document.apply(typing);
        (void)document.applyInPlace(changes.inverse);
        if (document.toStoredText() != stored)
            std::abort();
    }
    return 0;
}
