// Arbitrary bytes as the HTML of a paste: the clipboard's fragment cut, the markup parsed, reshaped
// and decoded into blocks, the parsed tree written out again. None of it crashes, trips a sanitizer
// or runs out of stack, however the markup nests.
#include "app/features/editor/state/clipboard/html_dom.h"
#include "app/features/editor/state/clipboard/html_import.h"
#include "toolkit/log/log.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    toolkit::log::setLogFile(QString());
    toolkit::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> fragment = editor::clipboard::extractClipboardHtmlFragment(html);
    const auto blocks = editor::clipboard::htmlToBlocks(fragment.value_or(html));
    for (const auto &block : blocks)
        (void)block->toJson();
    const auto document = editor::clipboard::parseHtml(html);
    QString out;
    editor::clipboard::serializeHtml(*document, out);
    return 0;
}
