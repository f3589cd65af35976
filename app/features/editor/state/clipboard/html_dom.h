#pragma once
// A small mutable HTML tree of our own. Gumbo parses (HTML5, read-only); its tree is copied once
// into this one, which the clipboard import reshapes in place and the block decoder reads. The
// serialiser escapes text and attribute values; the import never serialises and parses again.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace editor::clipboard {

struct HtmlNode final {
    enum class Kind { document, element, text, comment };

    Kind kind = Kind::element;
    QString name; // lower-case tag name of an element
    int tag = -1; // the parser's number for a known tag name (-1: none), for quick tests
    std::vector<std::pair<QString, QString>> attributes; // in source order
    QString text;                                        // a text or comment node's text
    std::vector<std::unique_ptr<HtmlNode>> children;
    HtmlNode *parent = nullptr;

    [[nodiscard]] static std::unique_ptr<HtmlNode> element(QString name);
    [[nodiscard]] static std::unique_ptr<HtmlNode> textNode(QString text);

    [[nodiscard]] bool isElement() const { return kind == Kind::element; }
    [[nodiscard]] bool is(QStringView tag) const { return kind == Kind::element && name == tag; }
    [[nodiscard]] const QString *attribute(QStringView key) const;
    void setAttribute(const QString &key, const QString &value);
    void removeAttribute(QStringView key);
    [[nodiscard]] QStringList classes() const;
    [[nodiscard]] bool hasChildElements() const;
    [[nodiscard]] bool hasParentElement() const { return parent && parent->isElement(); }
    // The text of every descendant text node, joined.
    [[nodiscard]] QString textContent() const;

    HtmlNode *append(std::unique_ptr<HtmlNode> child);
    // Takes this node out of its parent.
    std::unique_ptr<HtmlNode> detach();
    // Puts the nodes where this one stands and answers this one, taken out.
    std::unique_ptr<HtmlNode> replaceWith(std::vector<std::unique_ptr<HtmlNode>> nodes);
    // The same name and attributes, no children.
    [[nodiscard]] std::unique_ptr<HtmlNode> shallowCopy() const;

    // Nodes come from a pool of their own: a pasted page makes and drops tens of thousands at
    // once, and the heap's small-block bookkeeping costs more than the copy itself.
    static void *operator new(std::size_t size);
    static void operator delete(void *node) noexcept;
};

// The most elements a parsed tree nests; deeper content joins the deepest element kept.
inline constexpr int kMaxHtmlDepth = 512;

// The whole document; a parse never fails (HTML5 recovers from anything).
[[nodiscard]] std::unique_ptr<HtmlNode> parseHtml(const QString &html);

// The first element of that name below the node, depth first; null for none.
[[nodiscard]] HtmlNode *findFirst(HtmlNode &under, QStringView name);
// Every element of one of the names below the node, in document order.
[[nodiscard]] std::vector<HtmlNode *> findAll(HtmlNode &under, std::initializer_list<QStringView> names);

// The parser's number for a tag name, -1 for one it does not know.
[[nodiscard]] int htmlTagNumber(QStringView name);

[[nodiscard]] QString escapeHtmlText(const QString &text);
[[nodiscard]] QString escapeHtmlAttribute(const QString &value);
// The node as HTML; void elements without an end tag.
void serializeHtml(const HtmlNode &node, QString &out);
// The node's children, one after another.
[[nodiscard]] QString innerHtml(const HtmlNode &node);

} // namespace editor::clipboard
