#pragma once
// A JSON body as it came: its text, parsed into the ordered tree only when something asks for
// the tree. Readers that read records straight from text never pay for the tree. Copies share
// one text and one tree; the tree is parsed once, from any thread.

#include "toolkit/json/json.h"

#include <QByteArray>

#include <memory>
#include <string_view>

namespace toolkit::json {

class JsonText final {
public:
    // An empty body: its tree is null.
    JsonText();
    explicit JsonText(QByteArray text);
    // A body that is a tree already (a test server, a made-up reply); its text is dumped when
    // asked for.
    JsonText(Json tree); // NOLINT(google-explicit-constructor): a tree is a body

    // The tree: null for an empty text, the text itself as a JSON string when it is not JSON.
    [[nodiscard]] const Json &tree() const;
    // The text; for a body made from a tree, that tree's compact text.
    [[nodiscard]] const QByteArray &text() const;
    [[nodiscard]] std::string_view view() const
    {
        const QByteArray &t = text();
        return {t.constData(), std::size_t(t.size())};
    }
    // Made from text (not from a tree): readers of text read it where it lies.
    [[nodiscard]] bool isText() const;
    [[nodiscard]] bool isEmpty() const { return text().isEmpty(); }
    // The body is a list at its top (a bare list rather than an object holding one), told from
    // the text's first character without parsing it.
    [[nodiscard]] bool opensArray() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_d;
};

} // namespace toolkit::json
