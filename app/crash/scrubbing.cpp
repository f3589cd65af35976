/*
 * Takes queries, fragments and UUID path segments out of the URLs in a crash event, whether they
 * stand alone, in an attribute map, in an operation name or in free text. The URL rules all end in
 * appendScrubbedUrl, a template that serves QString and UTF-8 std::string through small overloads.
 * scrubEventDetails walks the event and hands its fields to the rule that fits; a UI breadcrumb is
 * cut down to a few known keys instead. No state is kept, and a second pass over a scrubbed URL
 * finds nothing to change.
 */
#include "app/crash/scrubbing.h"

#include <QStringView>

#include <array>

namespace crash {
namespace {

constexpr std::array<std::string_view, 6> kQueryAndFragmentKeys{
    "http.query", "http.fragment", "url.query", "url.fragment", "query_string",
    "request.query_string"};
constexpr std::array<std::string_view, 7> kUrlKeys{
    "url", "url.full", "url.path", "http.url", "http.target", "http.request.url", "request.url"};
// The spelling here is also the one written out: a name that begins with "get" comes back with
// "GET".
constexpr std::array<QLatin1String, 7> kMethods{
    QLatin1String("DELETE"), QLatin1String("GET"),   QLatin1String("HEAD"),
    QLatin1String("OPTIONS"), QLatin1String("PATCH"), QLatin1String("POST"),
    QLatin1String("PUT")};

// 32 hexadecimal digits and 4 hyphens.
constexpr qsizetype kUuidLength = 36;

bool isHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char16_t unit(QChar c)
{
    return c.unicode();
}

// UTF-8 text is scanned byte by byte: every character the rules look at is ASCII, and no byte
// of a longer sequence is.
char16_t unit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

void appendRange(QString &out, const QChar *text, qsizetype size)
{
    out.append(text, size);
}

void appendRange(std::string &out, const char *text, qsizetype size)
{
    out.append(text, std::size_t(size));
}

void appendPlaceholder(QString &out)
{
    out.append(QLatin1String(":id"));
}

void appendPlaceholder(std::string &out)
{
    out.append(":id");
}

// 8-4-4-4-12 hexadecimal digits from `at`, followed by "/" or the end (`end`).
template<typename Char>
bool isUuidSegment(const Char *text, qsizetype at, qsizetype end)
{
    if (at + kUuidLength > end)
        return false;
    // A longer segment that merely begins with a UUID does not count as one.
    if (at + kUuidLength < end && unit(text[at + kUuidLength]) != u'/')
        return false;
    for (qsizetype i = 0; i < kUuidLength; ++i) {
        const char16_t c = unit(text[at + i]);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!isHex(c)) {
            return false;
        }
    }
    return true;
}

// Appends the scrubbed form of text[0, size) to `out`; false (and nothing appended) when it
// needs no change.
template<typename Char, typename Out>
bool appendScrubbedUrl(const Char *text, qsizetype size, Out &out)
{
    // The query or fragment starts at the first "?" or "#", whichever comes first. From here on
    // only text[0, cut) matters, so a UUID inside a query is not looked at.
    qsizetype cut = size;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = unit(text[i]);
        if (c == u'?' || c == u'#') {
            cut = i;
            break;
        }
    }
    bool changed = cut < size;
    // text[0, copied) is already in `out`, in scrubbed form. With a real UUID in "/tasks/UUID/x?y"
    // the cut is 45 and the UUID is found at 7: "/tasks/" and ":id" go out, `copied` becomes 43,
    // and the last append adds "/x", which gives "/tasks/:id/x".
    qsizetype copied = 0;
    // Each segment starts at the beginning or right after a "/".
    for (qsizetype segment = 0; segment + kUuidLength <= cut;) {
        if (isUuidSegment(text, segment, cut)) {
            // Room for the whole kept part is an upper bound, since ":id" is shorter than the UUID
            // it replaces.
            if (!changed)
                out.reserve(out.size() + cut);
            appendRange(out, text + copied, segment - copied);
            appendPlaceholder(out);
            copied = segment + kUuidLength;
            changed = true;
            // Steps over the "/" after the UUID; the slash itself still goes out with the next
            // range, as `copied` points at it.
            segment = copied + 1;
            continue;
        }
        while (segment < cut && unit(text[segment]) != u'/')
            ++segment;
        ++segment;
    }
    if (!changed)
        return false;
    appendRange(out, text + copied, cut - copied);
    return true;
}

// The value must hold a string: get_ref throws for another type. The result is built apart because
// `text` refers into the value that is then overwritten.
void scrubUrlValue(Json &value)
{
    const std::string &text = value.get_ref<const std::string &>();
    std::string scrubbed;
    if (appendScrubbedUrl(text.data(), qsizetype(text.size()), scrubbed))
        value = std::move(scrubbed);
}

bool isSchemeChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || c == u'+' || c == u'-' || c == u'.';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// What ends a URL inside free text. Deliberately few: a URL cut short would let the rest of
// its query through.
bool endsUrl(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || u == u'"' || u == u'\'' || u == u'<' || u == u'>' || u == u'`';
}

// What may stand right before a path that begins a word.
bool opensPath(QChar c)
{
    const char16_t u = c.unicode();
    return endsUrl(c) || u == u'(' || u == u'[' || u == u'{' || u == u'=' || u == u',';
}

// The start of the next URL at or after `from`, or -1.
qsizetype nextUrlStart(const QString &text, qsizetype from)
{
    const QChar *d = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        if (d[i] == u':' && i + 2 < size && d[i + 1] == u'/' && d[i + 2] == u'/') {
            qsizetype start = i;
            while (start > from && isSchemeChar(d[start - 1].unicode()))
                --start;
            // Leading digits and signs are not part of a scheme.
            while (start < i && !isLetter(d[start].unicode()))
                ++start;
            if (start < i)
                return start;
            continue;
        }
        // A slash inside a word, as in "and/or", starts no path; one after a space, a quote or an
        // opening bracket does.
        if (d[i] == u'/' && (i == 0 || opensPath(d[i - 1])))
            return i;
    }
    return -1;
}

} // namespace

bool isQueryOrFragmentKey(std::string_view key)
{
    for (std::string_view known : kQueryAndFragmentKeys)
        if (key == known)
            return true;
    return false;
}

bool isUrlKey(std::string_view key)
{
    for (std::string_view known : kUrlKeys)
        if (key == known)
            return true;
    return false;
}

QString scrubUrl(const QString &url)
{
    QString out;
    if (!appendScrubbedUrl(url.constData(), url.size(), out))
        return url;
    return out;
}

std::optional<QString> scrubOperationName(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const QString &text = *name;
    // A text that starts with a space has its first space at 0 and skips the method rule.
    if (const qsizetype space = text.indexOf(u' '); space > 0) {
        // "get /tasks?x=1" has its space at 3; the head "get" matches whatever its case, and what
        // follows the space is scrubbed as a URL, giving "GET /tasks". A first word that is no
        // method falls through to the rules below.
        const QStringView head(text.constData(), space);
        for (QLatin1String method : kMethods) {
            if (head.compare(method, Qt::CaseInsensitive) == 0)
                return QString(method + QLatin1Char(' ') + scrubUrl(text.mid(space + 1)));
        }
    }
    if (text.startsWith(u'/') || text.contains(QLatin1String("://")))
        return scrubUrl(text);
    return text;
}

void scrubAttributes(Json &map)
{
    if (!map.is_object())
        return;
    for (auto it = map.begin(); it != map.end();) {
        if (isQueryOrFragmentKey(it.key())) {
            it = map.erase(it);
            continue;
        }
        if (it->is_string() && isUrlKey(it.key()))
            scrubUrlValue(*it);
        ++it;
    }
}

QString scrubText(const QString &text)
{
    if (!text.contains(u'/'))
        return text;
    qsizetype start = nextUrlStart(text, 0);
    if (start < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (start >= 0) {
        qsizetype end = start;
        while (end < text.size() && !endsUrl(text[end]))
            ++end;
        out.append(text.constData() + copied, start - copied);
        if (!appendScrubbedUrl(text.constData() + start, end - start, out))
            out.append(text.constData() + start, end - start);
        copied = end;
        start = nextUrlStart(text, end);
    }
    out.append(text.constData() + copied, text.size() - copied);
    return out;
}

bool isUiBreadcrumb(const Breadcrumb &breadcrumb)
{
    return breadcrumb.type == QLatin1String("user")
           || (breadcrumb.category && breadcrumb.category->startsWith(QLatin1String("ui.")));
}

void reduceUiBreadcrumb(Breadcrumb &breadcrumb)
{
    breadcrumb.message.reset();
    Json &data = breadcrumb.data;
    if (!data.is_object()) {
        data = Json::object();
        return;
    }
    // In place: every breadcrumb passes here twice (when added and with its event).
    for (auto it = data.begin(); it != data.end();) {
        if (it.key() == "view.class" && it->is_string()) {
            ++it;
            continue;
        }
        if (it.key() == "path" && it->is_array()) {
            Json &path = *it;
            // Of [{"element": "Button", "text": "Pay"}, {"text": "x"}, 3] only {"element":
            // "Button"} stays. The object test comes first because an entry of another type has no
            // keys to search.
            for (auto entry = path.begin(); entry != path.end();) {
                const auto element = entry->is_object() ? entry->find("element") : entry->end();
                if (!entry->is_object() || element == entry->end() || !element->is_string()) {
                    entry = path.erase(entry);
                    continue;
                }
                if (entry->size() > 1) {
                    Json kept = Json::object();
                    kept["element"] = std::move(*element);
                    *entry = std::move(kept);
                }
                ++entry;
            }
            if (!path.empty()) {
                ++it;
                continue;
            }
        }
        it = data.erase(it);
    }
    // The reduced map names the view first.
    if (data.size() == 2 && data.begin().key() == "path") {
        // Only "view.class" and "path" can be left here, so two entries mean that both are present
        // and the lookups below add no key.
        Json reordered = Json::object();
        reordered["view.class"] = std::move(data["view.class"]);
        reordered["path"] = std::move(data["path"]);
        data = std::move(reordered);
    }
}

void scrubBreadcrumb(Breadcrumb &breadcrumb)
{
    if (isUiBreadcrumb(breadcrumb)) {
        // The reduction leaves no message and no URL key, so the steps below would find nothing.
        reduceUiBreadcrumb(breadcrumb);
        return;
    }
    scrubAttributes(breadcrumb.data);
    // Log lines and messages quote links too.
    if (breadcrumb.message)
        breadcrumb.message = scrubText(*breadcrumb.message);
}

void scrubEventDetails(CrashEvent &event)
{
    if (event.request) {
        if (event.request->url)
            event.request->url = scrubUrl(*event.request->url);
        // The request holds its query and fragment apart from the URL as well, so cutting the URL
        // alone would leave them.
        event.request->queryString.reset();
        event.request->fragment.reset();
    }
    event.transaction = scrubOperationName(event.transaction);
    if (event.trace) {
        event.trace->description = scrubOperationName(event.trace->description);
        scrubAttributes(event.trace->data);
    }
    for (Breadcrumb &breadcrumb : event.breadcrumbs)
        scrubBreadcrumb(breadcrumb);
    // An error's text may quote the link it failed on.
    if (event.exception)
        event.exception->value = scrubText(event.exception->value);
}

} // namespace crash
