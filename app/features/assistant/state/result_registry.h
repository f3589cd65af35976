#pragma once
// What a tool's result holds and how it reads: the registry of result types (their layout, where
// the payload sits, the kind of its items, the nouns, the card title, the lists a successful
// result changes), and the readers of figures, versions and counts the result views use. Results
// are ordered JSON throughout: their keys keep the order the server gave them.

#include "app/models/entity_version.h"
#include "app/models/enums/chat_entity_kind.h"
#include "app/models/enums/chat_result_shape.h"
#include "toolkit/json/json.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace core::sync {
class CollectionSet;
}

namespace assistant {

using toolkit::json::Json;

// One entry of the registry; texts are empty where the entry has none.
struct ChatResultType {
    models::ChatResultShape shape = models::ChatResultShape::single;
    std::string_view payloadKey; // empty: the result object itself
    std::optional<models::ChatEntityKind> entityKind;
    std::string_view itemNoun;
    std::string_view itemNounPlural; // empty: the noun and "s"
    std::string_view referenceType;
    std::string_view cardTitle;
    // The names of the collections to refresh after a successful result (RefreshCollection).
    std::array<std::string_view, 4> refreshes{};
};

// The entry of a result type, or null; a result object without a "result_type" text has none.
[[nodiscard]] const ChatResultType *chatResultTypeFor(std::string_view resultType);
[[nodiscard]] const ChatResultType *chatResultTypeFor(const Json &result);
// Every result type the registry knows, in its order.
[[nodiscard]] QList<std::string_view> chatResultTypes();
// The entry's refreshes as collections, in the table's order.
[[nodiscard]] core::sync::CollectionSet resultRefreshes(const ChatResultType &entry);

// The value under the entry's payload key (null when it is missing), or the result itself.
[[nodiscard]] const Json *resultPayload(const Json &result, const ChatResultType &entry);
// The single item: the result itself without a payload key, else the payload when it is an
// object, else null.
[[nodiscard]] const Json *resultItem(const Json &result, const ChatResultType &entry);
// A reference item needs a "title" or "name" text; an item of any other kind always shows.
[[nodiscard]] bool isShowableItem(const Json &item, const ChatResultType &entry);
// The objects of a list payload that show, in order; anything but a list gives none.
[[nodiscard]] QList<const Json *> showableItems(const Json *payload, const ChatResultType &entry);

// The member of an object; null for a missing key, a JSON null, or a value that is no object.
[[nodiscard]] const Json *resultMember(const Json &object, std::string_view key);
// A value that is text: a string whose trimmed form is not empty, trimmed.
[[nodiscard]] std::optional<QString> textOf(const Json *value);
[[nodiscard]] std::optional<QString> textAt(const Json &object, std::string_view key);

struct FigureField {
    QString label;
    std::optional<QString> value;
    friend bool operator==(const FigureField &, const FigureField &) = default;
};
struct FiguresRecord {
    std::optional<QString> title;
    std::optional<QString> description;
    QList<FigureField> fields;
    [[nodiscard]] bool isEmpty() const { return !title && !description && fields.isEmpty(); }
    friend bool operator==(const FiguresRecord &, const FiguresRecord &) = default;
};

// A text as one description; an object as its record; a list as the records of its objects;
// empty records left out.
[[nodiscard]] QList<FiguresRecord> readFigures(const Json *payload);
// A figures number: one decimal when it has a fraction, else grouped by thousands (the plain
// digits under the key "year").
[[nodiscard]] QString figureNumberText(double number, std::string_view key);

// At most `limit` versions of a list payload, skipping what does not read.
[[nodiscard]] QList<models::EntityVersion> readVersions(const Json *payload, int limit);

// "3 tasks found", "12 overdue tasks found", "No tasks found".
[[nodiscard]] QString resultCountText(const Json &result, const ChatResultType &entry);
// The noun for a count: the singular for 1, else the plural ("result" without a noun).
[[nodiscard]] QString resultItemNoun(const ChatResultType &entry, qint64 count);

// A key as words ("is_overdue" reads "Overdue"), as the reference rows' chips read it too.
[[nodiscard]] QString humanizeKey(const QString &key);

// Whether the result has something worth showing when its card is expanded.
[[nodiscard]] bool resultHasDetails(const Json &result);

} // namespace assistant
