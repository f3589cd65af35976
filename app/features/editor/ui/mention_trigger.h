#pragma once
// The mention lookup of the block editor: an "@", "#" or "[[" at the start of a block's text or
// after a space or a line break opens the one mention popup next to the caret; the text typed
// after it is searched 150 ms after it settles ("#" among tags, "[[" among the other items), and
// a chosen hit replaces the trigger and its query by one mention character with the trigger's
// form in one transaction. The keys the popup uses are taken from the editor
// before it acts on them (key-down only); an open popup survives the editor losing focus.

#include "app/features/editor/ui/mention_search_call.h"
#include "app/components/editor_overlays/state/mention_pick.h"
#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/state/document/node.h"
#include "app/models/search.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"
#include "toolkit/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace pickers {
class MentionPopup;
}

namespace editor {

class BlockEditorView;

struct TriggerStart {
    qsizetype offset = 0; // of the trigger's first character
    models::MentionTriggerType form = models::MentionTriggerType::at;

    [[nodiscard]] qsizetype length() const { return form == models::MentionTriggerType::wikiLink ? 2 : 1; }
    friend bool operator==(const TriggerStart &, const TriggerStart &) = default;
};

// The trigger that opens a mention before `caret`: scanning back from the character before it,
// an "@", "#" or "[[" at the start or after a plain space or "\n"; a space or "\n" first: none.
[[nodiscard]] std::optional<TriggerStart> findTriggerStart(QStringView text, qsizetype caret);

// Which hits a trigger offers: "#" only tags, "[[" everything but tags, "@" all.
[[nodiscard]] QList<models::SearchResult> hitsForTrigger(QList<models::SearchResult> hits,
                                                         models::MentionTriggerType form);

// Where the popup (322 by 344 px with its gap) goes in an overlay of `overlay` size: below the
// caret when 344 px are free under it, else above; without a caret 30 px under the editor's top.
[[nodiscard]] QPoint mentionPopupPosition(const QSize &overlay, const std::optional<QRect> &caret,
                                          QPoint editorTopLeft);

// A child of the view it watches, so it goes with it.
class MentionTrigger final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPopupWidth = 322;
    static constexpr int kPopupRoom = 344;
    static constexpr int kMaxHeight = 280;

    struct Settings {
        MentionSearchCall search;
        // A read-only copy of the editor's mention spans after an insertion.
        std::function<void(const QList<mention_text::MentionSpan> &)> onMentionsChanged;
    };

    MentionTrigger(BlockEditorView *view, Settings settings);
    ~MentionTrigger() override;

    // After a transaction or a selection change: opens, follows or closes the trigger.
    void onTextChanged();
    // Closes the popup and resets every field.
    void dismiss();
    // True when the key was the popup's; only key-down events are.
    bool handleKey(const QKeyEvent *event);
    void insertMention(const editor_overlays::MentionPick &target);

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] qsizetype triggerOffset() const { return m_offset; }
    [[nodiscard]] models::MentionTriggerType form() const { return m_form; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QList<models::SearchResult> &results() const { return m_results; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] pickers::MentionPopup *popup() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleSearch(const QString &query);
    QCoro::Task<> runSearch(QString query, models::MentionTriggerType form);
    void showPopup();
    void rebuildPopup();
    void choose(const models::SearchResult &hit);
    void attachKeys();
    void detachKeys();

    QPointer<BlockEditorView> m_view;
    // For comparisons only: the view may be part way through its destruction when its events come.
    const QObject *m_viewObject = nullptr;
    Settings m_settings;
    std::optional<document::Path> m_path;
    qsizetype m_offset = -1;
    models::MentionTriggerType m_form = models::MentionTriggerType::at;
    QString m_query;
    bool m_active = false;
    QList<models::SearchResult> m_results;
    bool m_loading = false;
    int m_selected = 0;
    QPointer<pickers::MentionPopup> m_popup;
    toolkit::time::Timer m_debounce;
    std::shared_ptr<api::CancelToken> m_token;
    bool m_keysAttached = false;
    bool m_placing = false; // a placement after the frame is pending
    toolkit::async::Lifetime m_lifetime;
    toolkit::async::StreamSubscription m_selections;
};

} // namespace editor
