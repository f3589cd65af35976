#pragma once
// The trigger before the caret of a mention-aware field ("@", "#", "!", "/", ">"), and the "@"
// search behind the mention popup: 150 ms after the query settles, at most 8 results, with a
// selection the arrow keys move.

#include "app/core/api/http_client.h"
#include "app/models/enums/mention_trigger_kind.h"
#include "app/models/search.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/clock.h"

#include <QString>

#include <functional>
#include <optional>

namespace quick_add {

using models::MentionTriggerKind;

struct TriggerSwitches {
    bool hash = false;
    bool priority = false;
    bool location = false;
    bool section = false; // "@" is always on
};

struct MentionTrigger {
    MentionTriggerKind kind = MentionTriggerKind::at;
    int start = 0; // of the trigger character
    QString query; // what follows it up to the caret
    friend bool operator==(const MentionTrigger &, const MentionTrigger &) = default;
};

// A switched-on trigger character at the start of the text or after a blank, newline or tab,
// with no blank between it and the caret.
[[nodiscard]] std::optional<MentionTrigger> activeTrigger(QStringView text, int caret,
                                                          const TriggerSwitches &switches);

// The search itself (the mention search service's), with the token that aborts it.
using MentionSearchCall = std::function<QCoro::Task<QList<models::SearchResult>>(
    QString query, std::shared_ptr<api::CancelToken> cancel)>;

class MentionSearch final {
public:
    explicit MentionSearch(MentionSearchCall call) : m_call(std::move(call)) {}
    ~MentionSearch()
    {
        cancelSearch();
        m_lifetime.end();
    }

    // A new query cancels the running search and starts one 150 ms later; the same query
    // changes nothing.
    void setQuery(const QString &query);
    void clear();
    void selectNext();
    void selectPrevious();

    [[nodiscard]] const std::optional<QString> &query() const { return m_query; }
    [[nodiscard]] const QList<models::SearchResult> &suggestions() const { return m_suggestions; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }

    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    QCoro::Task<> run(QString query, toolkit::async::Lifetime::Guard guard);
    void cancelSearch();
    void notify() const
    {
        if (m_listener)
            m_listener();
    }

    MentionSearchCall m_call;
    std::optional<QString> m_query;
    QList<models::SearchResult> m_suggestions;
    bool m_loading = false;
    int m_selected = 0;
    toolkit::time::Timer m_timer;
    std::function<void()> m_listener;
    std::shared_ptr<api::CancelToken> m_cancel; // the running search's
    toolkit::async::Lifetime m_lifetime; // renewed with each query
};

} // namespace quick_add
