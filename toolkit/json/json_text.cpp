/*
 * Keeps a JSON body as text or as a tree and makes the other form at the first request. All copies
 * point to one shared state, so the conversion happens once for all of them.
 */
#include "toolkit/json/json_text.h"

#include <mutex>

namespace toolkit::json {

// fromText is settled during construction and tells which form is the source; the other is filled
// under its once_flag.
struct JsonText::Shared {
    QByteArray text;
    Json tree;
    bool fromText = true;
    std::once_flag parsed;
    std::once_flag dumped;
};

JsonText::JsonText() : JsonText(QByteArray()) {}

JsonText::JsonText(QByteArray text) : m_d(std::make_shared<Shared>())
{
    m_d->text = std::move(text);
}

JsonText::JsonText(Json tree) : m_d(std::make_shared<Shared>())
{
    m_d->tree = std::move(tree);
    m_d->fromText = false;
}

const Json &JsonText::tree() const
{
    if (m_d->fromText) {
        // Other threads asking for the tree wait here until it is complete, so none sees it half
        // built.
        std::call_once(m_d->parsed, [d = m_d.get()] {
            if (d->text.isEmpty())
                return;
            if (auto parsed = tryParse(d->text))
                d->tree = std::move(*parsed);
            else
                d->tree = d->text.toStdString();
        });
    }
    return m_d->tree;
}

const QByteArray &JsonText::text() const
{
    if (!m_d->fromText) {
        std::call_once(m_d->dumped, [d = m_d.get()] {
            if (!d->tree.is_null())
                d->text = dumpBytes(d->tree);
        });
    }
    return m_d->text;
}

bool JsonText::isText() const
{
    return m_d->fromText;
}

bool JsonText::opensArray() const
{
    if (!m_d->fromText)
        return m_d->tree.is_array();
    // Leading JSON whitespace is skipped: "\n [1]" gives true, and a blank text gives false.
    const std::string_view text = view();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '[';
}

} // namespace toolkit::json
