#include "app/features/editor/state/clipboard/html_dom.h"

#include <gumbo.h>

#include <algorithm>
#include <functional>

namespace editor::clipboard {

std::unique_ptr<HtmlNode> HtmlNode::element(QString name)
{
    auto node = std::make_unique<HtmlNode>();
    node->name = std::move(name);
    return node;
}

std::unique_ptr<HtmlNode> HtmlNode::textNode(QString text)
{
    auto node = std::make_unique<HtmlNode>();
    node->kind = Kind::text;
    node->text = std::move(text);
    return node;
}

const QString *HtmlNode::attribute(QStringView key) const
{
    for (const auto &[k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

void HtmlNode::setAttribute(const QString &key, const QString &value)
{
    for (auto &[k, v] : attributes)
        if (k == key) {
            v = value;
            return;
        }
    attributes.emplace_back(key, value);
}

void HtmlNode::removeAttribute(QStringView key)
{
    std::erase_if(attributes, [key](const auto &a) { return a.first == key; });
}

QStringList HtmlNode::classes() const
{
    const QString *value = attribute(u"class");
    return value ? value->split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

bool HtmlNode::hasChildElements() const
{
    return std::any_of(children.begin(), children.end(), [](const auto &c) { return c->isElement(); });
}

QString HtmlNode::textContent() const
{
    if (kind == Kind::text)
        return text;
    QString out;
    const std::function<void(const HtmlNode &)> walk = [&](const HtmlNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == Kind::text)
                out += child->text;
            else if (child->kind != Kind::comment)
                walk(*child);
        }
    };
    walk(*this);
    return out;
}

HtmlNode *HtmlNode::append(std::unique_ptr<HtmlNode> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

std::unique_ptr<HtmlNode> HtmlNode::detach()
{
    if (!parent)
        return nullptr;
    auto &siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    std::unique_ptr<HtmlNode> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return self;
}

std::unique_ptr<HtmlNode> HtmlNode::replaceWith(std::vector<std::unique_ptr<HtmlNode>> nodes)
{
    HtmlNode *into = parent;
    auto &siblings = into->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    std::unique_ptr<HtmlNode> self = std::move(*it);
    it = siblings.erase(it);
    for (auto &node : nodes)
        node->parent = into;
    siblings.insert(it, std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
    self->parent = nullptr;
    return self;
}

std::unique_ptr<HtmlNode> HtmlNode::shallowCopy() const
{
    auto copy = std::make_unique<HtmlNode>();
    copy->kind = kind;
    copy->name = name;
    copy->attributes = attributes;
    copy->text = text;
    return copy;
}

namespace dom_detail {

QString tagNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

void copyChildren(const GumboVector &from, HtmlNode &into)
{
    into.children.reserve(from.length);
    for (unsigned i = 0; i < from.length; ++i) {
        const auto *node = static_cast<const GumboNode *>(from.data[i]);
        switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            HtmlNode *element = into.append(HtmlNode::element(tagNameOf(node->v.element)));
            const GumboVector &attributes = node->v.element.attributes;
            element->attributes.reserve(attributes.length);
            for (unsigned a = 0; a < attributes.length; ++a) {
                const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[a]);
                element->attributes.emplace_back(QString::fromUtf8(attribute->name).toLower(),
                                                 QString::fromUtf8(attribute->value));
            }
            copyChildren(node->v.element.children, *element);
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            into.append(HtmlNode::textNode(QString::fromUtf8(node->v.text.text)));
            break;
        case GUMBO_NODE_COMMENT: {
            auto comment = HtmlNode::textNode(QString::fromUtf8(node->v.text.text));
            comment->kind = HtmlNode::Kind::comment;
            into.append(std::move(comment));
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
}

bool isVoid(QStringView name)
{
    static const QStringList voids{u"area"_qs, u"base"_qs, u"br"_qs, u"col"_qs, u"embed"_qs, u"hr"_qs, u"img"_qs,
                                   u"input"_qs, u"link"_qs, u"meta"_qs, u"source"_qs, u"track"_qs, u"wbr"_qs};
    return voids.contains(name);
}

} // namespace dom_detail

using namespace dom_detail;

std::unique_ptr<HtmlNode> parseHtml(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), std::size_t(utf8.size()));
    auto document = std::make_unique<HtmlNode>();
    document->kind = HtmlNode::Kind::document;
    copyChildren(output->document->v.document.children, *document);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return document;
}

HtmlNode *findFirst(HtmlNode &under, QStringView name)
{
    for (const auto &child : under.children) {
        if (child->is(name))
            return child.get();
        if (HtmlNode *found = findFirst(*child, name))
            return found;
    }
    return nullptr;
}

std::vector<HtmlNode *> findAll(HtmlNode &under, std::initializer_list<QStringView> names)
{
    std::vector<HtmlNode *> out;
    const std::function<void(HtmlNode &)> walk = [&](HtmlNode &node) {
        for (const auto &child : node.children) {
            if (child->isElement() && std::find(names.begin(), names.end(), QStringView(child->name)) != names.end())
                out.push_back(child.get());
            walk(*child);
        }
    };
    walk(under);
    return out;
}

QString escapeHtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case 0xA0: out += u"&nbsp;"; break;
        default: out += c;
        }
    }
    return out;
}

QString escapeHtmlAttribute(const QString &value)
{
    QString out = escapeHtmlText(value);
    out.replace(QLatin1Char('"'), u"&quot;"_qs);
    return out;
}

void serializeHtml(const HtmlNode &node, QString &out)
{
    switch (node.kind) {
    case HtmlNode::Kind::text:
        out += escapeHtmlText(node.text);
        return;
    case HtmlNode::Kind::comment:
        out += QStringLiteral("<!--") + node.text + QStringLiteral("-->");
        return;
    case HtmlNode::Kind::document:
        for (const auto &child : node.children)
            serializeHtml(*child, out);
        return;
    case HtmlNode::Kind::element:
        break;
    }
    out += QLatin1Char('<') + node.name;
    for (const auto &[key, value] : node.attributes)
        out += QLatin1Char(' ') + key + QStringLiteral("=\"") + escapeHtmlAttribute(value) + QLatin1Char('"');
    out += QLatin1Char('>');
    if (isVoid(node.name) && node.children.empty())
        return;
    for (const auto &child : node.children)
        serializeHtml(*child, out);
    out += QStringLiteral("</") + node.name + QLatin1Char('>');
}

QString innerHtml(const HtmlNode &node)
{
    QString out;
    for (const auto &child : node.children)
        serializeHtml(*child, out);
    return out;
}

} // namespace editor::clipboard
