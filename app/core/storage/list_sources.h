#pragma once
// The whole-list reads behind the cache-first sources: which kind, which request, and where the
// list sits in the reply. The request itself goes through a callable, so the sources can run on
// the shared HTTP client or on anything else that answers with JSON.

#include "app/core/storage/cache_first_resource.h"
#include "toolkit/json/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace storage {

struct ServerRequest {
    QString method = QStringLiteral("GET");
    QString path;
    Json query = Json::object();
    std::optional<Json> body;
};
// Gives the reply body as it came, or throws the client's error.
using ServerCall = std::function<QCoro::Task<JsonText>(ServerRequest)>;

// A reply that does not have the shape its list needs; carries the reply as its body.
class ListReplyError final : public std::runtime_error {
public:
    ListReplyError(const QString &message, Json body)
        : std::runtime_error(message.toStdString()), m_message(message), m_body(std::move(body))
    {
    }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const Json &body() const { return m_body; }

private:
    QString m_message;
    Json m_body;
};

enum class ReplyShape {
    MemberOrList,  // the list under `member`, or the reply itself when it is a list
    BareList,      // the reply itself, which must be a list
    MemberOrEmpty, // the list under `member` of the reply object; missing or null is empty
    Filters,       // null is empty; `member` or a list; anything else fails
    WholeObject,   // the reply object as the one row
};

struct ListSourceDefinition {
    QString kind;
    QString label;
    QString path;
    Json query = Json::object();
    ReplyShape shape = ReplyShape::MemberOrList;
    std::string member;
    std::chrono::seconds maxAge = kDefaultMaxAge;
    // Asked for again, with "offset" moved on by the rows received, while a reply's "has_more"
    // is true and its page was not empty; the first page is asked with `query` as it stands.
    bool paged = false;
};

// Every list source, one per kind.
[[nodiscard]] const QList<ListSourceDefinition> &listSourceDefinitions();
// The source of a kind; throws std::logic_error for a kind without one.
[[nodiscard]] const ListSourceDefinition &listSourceDefinition(const QString &kind);

// The rows of one reply (one page for a paged source); throws ListReplyError.
[[nodiscard]] QList<Json> readListReply(const ListSourceDefinition &source, const Json &reply);

// The whole-list request of a source: pages a paged one, adds the made-up ids of tag associations.
// A list that lies whole in one reply comes with that reply, for readers of its text.
[[nodiscard]] std::function<QCoro::Task<FetchedList>()> makeListFetch(ListSourceDefinition source,
                                                                     ServerCall call);

// A source of the table over a cache, an online test and a server call.
template<models::Record T>
[[nodiscard]] std::shared_ptr<CacheFirstResource<T>>
makeListSource(const QString &kind, std::shared_ptr<EntityCache> cache,
               std::function<bool()> isOnline, ServerCall call)
{
    const ListSourceDefinition &source = listSourceDefinition(kind);
    return CacheFirstResource<T>::create(std::move(cache), std::move(isOnline), source.kind,
                                         makeListFetch(source, std::move(call)), source.label);
}

} // namespace storage
