#pragma once
// Records straight from the text of a reply or a stored file: the one entry every caller reads
// through. Which reader does the work is decided here, not by the caller:
//
// - the on-demand reader goes through the text once, field by field in the field table's order
//   (a key out of order is looked up), filling the record as it goes; strings go from the text's
//   UTF-8 into QString, enum keys are matched where they lie;
// - the tree reader (fromJson over the ordered tree) decides every text the on-demand reader does
//   not vouch for: malformed text, a value that breaks a rule, a tolerant list with a bad element,
//   a repeated key. Errors, dropped elements and their log lines are therefore exactly the tree
//   reader's.
//
// Both give the same record for every text; the record tests and the fuzz target hold them to it.

#include "app/models/record.h"
#include "toolkit/json/json_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace models {

// A record from the text of a JSON object; throws RecordReadError (for text that is not JSON,
// with the parser's message).
template<Record R>
R decode(std::string_view text);

template<Record R>
std::optional<R> tryDecode(std::string_view text, QString *error = nullptr)
{
    try {
        return decode<R>(text);
    } catch (const RecordReadError &e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

template<Record R>
R decode(const QByteArray &text)
{
    return decode<R>(std::string_view(text.constData(), std::size_t(text.size())));
}

// Records from the text of a JSON array of objects, or of the array under `member` of a JSON
// object. Strict: one bad element fails the read, with that element's error.
template<Record R>
QList<R> decodeList(std::string_view text, std::string_view member = {});

// Records from the values of a JSON object (a stored collection: member name -> record), in the
// object's order. Tolerant: a member that does not read is left out and its error added to
// `skipped`. Throws RecordReadError for text that is not a JSON object.
template<Record R>
QList<R> decodeMembers(std::string_view text, QStringList &skipped);

// A list reply read for the entity cache as well: its records, and the collection the cache
// keeps of them (record id -> the record's text as it came, one member a line).
template<typename R>
struct ListCollection {
    QList<R> records;
    QByteArray collection;
};

// The two readers behind decode, apart, for the tests that hold them to the same results.
namespace readers {

// None when the on-demand reader does not vouch for the text; decode then asks the tree reader.
template<Record R>
std::optional<R> onDemand(std::string_view text);
template<Record R>
std::optional<QList<R>> onDemandList(std::string_view text, std::string_view member = {});
// None also when any member does not read (or two share a name): the tree reader then decides
// which are left out.
template<Record R>
std::optional<QList<R>> onDemandMembers(std::string_view text);
// onDemandList with each element's text kept under its id. None also when an element's "id" is
// not a plain string (none, another type, an escape in it) or is repeated: the cache's rows
// then come from the tree, which names and merges those its own way.
template<Record R>
std::optional<ListCollection<R>> onDemandListCollection(std::string_view text,
                                                        std::string_view member = {});

// The ordered tree parsed, then read through fromJson.
template<Record R>
R tree(std::string_view text);
template<Record R>
QList<R> treeList(std::string_view text, std::string_view member = {});
template<Record R>
QList<R> treeMembers(std::string_view text, QStringList &skipped);

// Whether the root object's member `key` is true; none when the reader does not vouch for the
// text (not JSON, not an object, `key` repeated).
[[nodiscard]] std::optional<bool> onDemandFlag(std::string_view text, std::string_view key);

// False where the processor lacks what the on-demand reader was built for (SSE4.2 and
// carry-less multiplication on x86-64): the tree reader then reads everything.
[[nodiscard]] bool onDemandAvailable();

// The on-demand reader's own parse of the text (every value visited, nothing kept): what the
// benchmark prints beside the readers.
[[nodiscard]] bool parseOnly(std::string_view text);

// Whether the on-demand reader's first step, indexing the text, takes it: every record's reader
// declines text that it does not before reading anything of its own (the fuzz target reads such
// text as one record only).
[[nodiscard]] bool indexes(std::string_view text);

} // namespace readers

template<Record R>
R decode(std::string_view text)
{
    if (auto record = readers::onDemand<R>(text))
        return std::move(*record);
    return readers::tree<R>(text);
}

template<Record R>
QList<R> decodeList(std::string_view text, std::string_view member)
{
    if (auto records = readers::onDemandList<R>(text, member))
        return std::move(*records);
    return readers::treeList<R>(text, member);
}

template<Record R>
QList<R> decodeMembers(std::string_view text, QStringList &skipped)
{
    if (auto records = readers::onDemandMembers<R>(text))
        return std::move(*records);
    return readers::treeMembers<R>(text, skipped);
}

// A record from a reply body. Where its text is there and the on-demand reader vouches for it,
// the record is read from the text and no tree is parsed; otherwise `fromTree` decides over the
// body's tree, with the caller's own errors.
template<Record R, typename FromTree>
R decodeBody(const toolkit::json::JsonText &body, FromTree &&fromTree)
{
    if (body.isText())
        if (auto record = readers::onDemand<R>(body.view()))
            return std::move(*record);
    return std::forward<FromTree>(fromTree)(body.tree());
}

// Records from the list under `member` of a reply body (the body itself when `member` is
// empty), as decodeBody reads one.
template<Record R, typename FromTree>
QList<R> decodeListBody(const toolkit::json::JsonText &body, std::string_view member,
                        FromTree &&fromTree)
{
    if (body.isText())
        if (auto records = readers::onDemandList<R>(body.view(), member))
            return std::move(*records);
    return std::forward<FromTree>(fromTree)(body.tree());
}

namespace detail {

// The tree reader's parse: RecordReadError with the parser's message for text that is not JSON.
Json parseForRecords(std::string_view text);

} // namespace detail

template<Record R>
R readers::tree(std::string_view text)
{
    return fromJson<R>(detail::parseForRecords(text));
}

template<Record R>
QList<R> readers::treeList(std::string_view text, std::string_view member)
{
    const Json json = detail::parseForRecords(text);
    const Json *array = &json;
    if (!member.empty()) {
        if (!json.is_object())
            throw RecordReadError(QStringLiteral("expected an object, got %1")
                                      .arg(toolkit::json::typeName(json)));
        auto it = json.find(member);
        if (it == json.end())
            throw RecordReadError(QStringLiteral("%1: a value is required")
                                      .arg(QString::fromUtf8(member.data(), qsizetype(member.size()))));
        array = &*it;
    }
    if (!array->is_array())
        throw RecordReadError(
            QStringLiteral("expected a list, got %1").arg(toolkit::json::typeName(*array)));
    QList<R> records;
    records.reserve(qsizetype(array->size()));
    for (const Json &element : *array)
        records.push_back(fromJson<R>(element));
    return records;
}

template<Record R>
QList<R> readers::treeMembers(std::string_view text, QStringList &skipped)
{
    const Json json = detail::parseForRecords(text);
    if (!json.is_object())
        throw RecordReadError(
            QStringLiteral("expected an object, got %1").arg(toolkit::json::typeName(json)));
    QList<R> records;
    records.reserve(qsizetype(json.size()));
    for (auto it = json.begin(); it != json.end(); ++it) {
        try {
            records.push_back(fromJson<R>(it.value()));
        } catch (const std::exception &e) {
            skipped << QString::fromUtf8(e.what());
        } catch (...) {
            skipped << QStringLiteral("unknown error");
        }
    }
    return records;
}

} // namespace models
