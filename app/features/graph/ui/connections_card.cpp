/*
 * Shows an item's connections in a card that folds open, with the panel inside it built on the
 * first opening. The panel watches three providers, for links, backlinks and suggestions; a change
 * in one of them runs rebuild(), which turns their values into a flat list of entries with
 * callbacks and hands it to ConnectionRowList. Actions go to the notifiers or the shared runner,
 * and the rows change when the providers report back. After each rebuild the panel calls
 * m_onResized, from which the open card sets its height. Menus and dialogs are coroutines that
 * check a lifetime guard after waiting, as the panel may be gone by then.
 */
#include "app/features/graph/ui/connections_card.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/graph/state/connection_rules.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/interactions_logger.h"
#include "app/features/graph/ui/connection_row_list.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace graph {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kConnectionsGlyph = 0xF85A; // link
constexpr char32_t kExpandGlyph = 0xE246;      // expand_more
constexpr char32_t kCollapseGlyph = 0xE356;    // keyboard_arrow_up
// The open body grows with its content up to this height and scrolls beyond it.
constexpr int kMostBodyHeight = 320;
constexpr std::chrono::milliseconds kOpenTime{180};

// Row callbacks return nothing and cannot wait, so their coroutines are started here and left to
// run. The label names their origin.
void detach(QCoro::Task<> task)
{
    toolkit::async::runDetached(std::move(task), QStringLiteral("[ConnectionsPanel]"));
}

// The default count of -1 gives a header without a pill, as "Structure" uses it.
ConnectionEntry header(const QString &key, const QString &text, int count = -1)
{
    ConnectionEntry e;
    e.kind = ConnectionEntry::Kind::header;
    e.key = key;
    e.text = text;
    e.count = count;
    return e;
}

// For the entries that are neither rows nor headers. Their end control stays at its default, which
// has an effect only on rows.
ConnectionEntry line(ConnectionEntry::Kind kind, const QString &key, const QString &text = {})
{
    ConnectionEntry e;
    e.kind = kind;
    e.key = key;
    e.text = text;
    return e;
}

// A link without a relation type is looked up with an empty string in its place, so the badge then
// rests on the link type.
void describeRelation(ConnectionEntry &e, const QString &linkType, const std::optional<QString> &relationType)
{
    const entities::RelationshipKindInfo info = entities::relationshipInfoFor(linkType, relationType.value_or(QString()));
    e.badge = info.label;
    e.badgeColor = info.color;
}

} // namespace

// ---- the panel ------------------------------------------------------------------------------

ConnectionsPanel::ConnectionsPanel(ts::Container &container, QString kind, QString id, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(std::move(kind)), m_id(std::move(id)),
      m_rows(new ConnectionRowList(this)), m_empty(new QWidget(this)), m_watch(container)
{
    setObjectName(QStringLiteral("connectionsPanel"));
    // The rows and the empty message share this column, and rebuild() shows one of the two.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(m_rows);

    // "No connections yet" once all three lists are read and hold nothing.
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(12, 12, 12, 12);
    empty->setSpacing(6);
    auto *icon = new feedback::GlyphView(kConnectionsGlyph, 20, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; },
                                         m_empty);
    empty->addWidget(icon, 0, Qt::AlignLeft);
    empty->addWidget(new theme::TextLabel(QStringLiteral("No connections yet"), theme::TextStyle{14, 600}, m_empty));
    auto *hint = new theme::TextLabel(
        QStringLiteral("Mention it in your notes or tasks, or @tag it elsewhere, links show up here automatically."),
        theme::TextStyle{12, 400, 0, 1.4, {}}, m_empty);
    hint->setWordWrap(true);
    QPalette muted = hint->palette();
    muted.setColor(QPalette::WindowText, theme::appColorsOf(this).textMuted);
    hint->setPalette(muted);
    empty->addWidget(hint);
    column->addWidget(m_empty);
    // Hidden from the start, so the message does not appear before the lists have been read.
    m_empty->hide();

    // The runner is shared with the actions it carries out and may outlive the panel, so its
    // callback captures the container and copies of kind and id instead of this. The item of this
    // panel is passed first and the suggested entity second.
    m_runner = std::make_shared<SuggestionActionRunner>(
        container, [units = &container, kind = m_kind, id = m_id](models::LinkedEntity row, models::RelationshipVerdict verdict) {
            return units->notifier(linkMutationsProvider)
                .setRelationshipFeedback(row.id, id, kind, row.entityId, row.entityType, verdict);
        });

    // All three lead to the same full rebuild, because the view state is worked out from the three
    // values together.
    const links::ItemPair item{m_kind, m_id};
    m_watch.on(links::entityLinksProvider(item), [this](const auto &) { rebuild(); });
    m_watch.on(links::entityBacklinksProvider(item), [this](const auto &) { rebuild(); });
    m_watch.on(links::entitySuggestionsProvider(item), [this](const auto &) { rebuild(); });
}

ConnectionsPanel::~ConnectionsPanel()
{
    // Dropping m_runner need not destroy the runner, since a running action may still hold it. The
    // explicit call tells it that the panel is going away.
    m_runner->dispose();
}

// Logs the click first and then navigates, so a click is logged even when the kind has no route. A
// missing or empty link id, or that of a provisional link, is not logged.
void ConnectionsPanel::openConnection(const QString &kind, const QString &id, const std::optional<QString> &linkId)
{
    if (linkId && !linkId->isEmpty() && !isOptimisticLink(*linkId))
        if (const std::shared_ptr<InteractionsLogger> logger = m_container.read(interactionsLoggerProvider))
            logger->logClick(*linkId);
    const std::optional<QString> route = connectionRoute(kind, id);
    const std::shared_ptr<const entities::EntityNavigator> navigator = m_container.read(entities::entityNavigatorProvider);
    // push is a callable that may be unset, so it is tested along with the navigator itself.
    if (route && navigator && navigator->push)
        navigator->push(*route);
}

// Builds the pair of steps that take a suggestion off the list and put it back. Both capture the
// container and values, not this, so they can run after the panel has closed.
SuggestionSteps ConnectionsPanel::stepsFor(const models::LinkedEntity &row)
{
    const links::ItemPair item{m_kind, m_id};
    ts::Container *units = &m_container;
    const ts::AsyncValue<QList<models::LinkedEntity>> now = m_container.read(links::entitySuggestionsProvider(item));
    // Remembers where the row stands now, for restore. It is -1 when the list has no value or no
    // longer holds an equal row.
    const qsizetype at = now.hasValue() ? now.value().indexOf(row) : -1;
    SuggestionSteps steps;
    // Reads the list when it runs, not when it is made, so other suggestions removed in the
    // meantime stay removed. Rows are matched by id here, while the position above was found by
    // comparing whole rows.
    steps.hide = [units, item, id = row.id] {
        const auto shown = units->read(links::entitySuggestionsProvider(item));
        if (!shown.hasValue())
            return;
        QList<models::LinkedEntity> rest = shown.value();
        rest.removeIf([&](const models::LinkedEntity &r) { return r.id == id; });
        units->notifier(links::entitySuggestionsProvider(item)).replaceSuggestions(std::move(rest));
    };
    steps.restore = [units, item, row, at] {
        const auto shown = units->read(links::entitySuggestionsProvider(item));
        QList<models::LinkedEntity> list = shown.hasValue() ? shown.value() : QList<models::LinkedEntity>{};
        // A list loaded again in the meantime may already hold the row; putting it in once more
        // would show it twice.
        for (const models::LinkedEntity &r : list)
            if (r.id == row.id)
                return;
        // The list may have shrunk since: position 4 in a list of 2 becomes 2, which appends. An
        // unknown position puts the row first.
        list.insert(std::clamp<qsizetype>(at < 0 ? 0 : at, 0, list.size()), row);
        units->notifier(links::entitySuggestionsProvider(item)).replaceSuggestions(std::move(list));
    };
    return steps;
}

// The feedback menu of a shown link: "Good connection" (or "Remove confirmation") and "Not
// related", and the chosen verdict.
QCoro::Task<> ConnectionsPanel::feedbackMenu(FeedbackTarget target, bool confirmed, QRect anchor)
{
    // Taken before the wait. The panel can be destroyed while the menu is open, and the guard then
    // tests false.
    const auto guard = m_lifetime.guard();
    ts::Container *units = &m_container;
    // The anchor comes in the row list's coordinates and the menu is placed in the window's, hence
    // mapTo().
    QCoro::Task<std::optional<QString>> choosing = overlay::showAnchoredMenu(
        QRectF(m_rows->mapTo(window(), anchor.topLeft()), anchor.size()), this,
        {overlay::MenuOption{QStringLiteral("confirm"), {},
                             confirmed ? QStringLiteral("Remove confirmation") : QStringLiteral("Good connection")},
         overlay::MenuOption{QStringLiteral("reject"), {}, QStringLiteral("Not related"), true}});
    const std::optional<QString> chosen = co_await std::move(choosing);
    // No choice means the menu was closed without picking anything.
    if (!guard || !chosen)
        co_return;
    // The first option works as a switch: on a confirmed link it takes the confirmation back and
    // sends neutral, on any other it sends confirmed. "Not related" sends rejected in both cases.
    const models::RelationshipVerdict verdict = *chosen == QLatin1String("reject") ? models::RelationshipVerdict::rejected
                                                : confirmed ? models::RelationshipVerdict::neutral
                                                            : models::RelationshipVerdict::confirmed;
    // Called with whichever verdict was chosen, not just a rejection. It uses the container and
    // the coroutine's own copy of the target, not members of the panel.
    QCoro::Task<> sending = rejectSuggestion(*units, target, verdict);
    co_await std::move(sending);
}

// The menu of a link the person made: "Remove connection", then "Remove link?".
QCoro::Task<> ConnectionsPanel::removeMenu(models::LinkedEntity link, QRect anchor)
{
    const auto guard = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> choosing = overlay::showAnchoredMenu(
        QRectF(m_rows->mapTo(window(), anchor.topLeft()), anchor.size()), this,
        {overlay::MenuOption{QStringLiteral("remove"), {}, QStringLiteral("Remove connection"), true}});
    const std::optional<QString> chosen = co_await std::move(choosing);
    // An empty optional also differs from the string, so closing the menu ends here as well.
    if (!guard || chosen != QStringLiteral("remove"))
        co_return;
    QCoro::Task<> removing = unlink(std::move(link));
    co_await std::move(removing);
}

// Asks first, then deletes. What is needed after the waits is copied into locals up front, so the
// members are not read again.
QCoro::Task<> ConnectionsPanel::unlink(models::LinkedEntity link)
{
    const auto guard = m_lifetime.guard();
    ts::Container *units = &m_container;
    const QString kind = m_kind;
    const QString id = m_id;
    QCoro::Task<bool> asking = overlay::showConfirmDialog(
        this, QStringLiteral("Remove link?"),
        QLatin1Char('"') + link.title
            + QStringLiteral("\" will no longer appear in these connections. The entity itself is not deleted."),
        QStringLiteral("Remove"), true);
    const bool remove = co_await std::move(asking);
    if (!guard || !remove)
        co_return;
    // Nothing from here on touches the panel, so it may close while the deletion is under way and
    // the toast can still be presented. The container has to outlive the coroutine, which holds a
    // bare pointer to it.
    try {
        QCoro::Task<> removing =
            units->notifier(linkMutationsProvider).deleteLink(link.id, kind, id, link.entityType, link.entityId);
        // A failure arrives as an exception and is dealt with here: the details go to the log and
        // the person gets a short message.
        co_await std::move(removing);
    } catch (...) {
        appLog(QStringLiteral("[ConnectionsPanel] unlink failed: ")
               + toolkit::async::describeException(std::current_exception()));
        units->notifier(feedback::currentToastProvider)
            .present(feedback::ToastMessage(QStringLiteral("Couldn't remove that link."), feedback::ToastTone::error));
    }
}

// Builds the entries anew from the current values, in the order backlinks, links, structure,
// suggestions. Each source has its own loading and error line, so one that fails does not hide the
// others.
void ConnectionsPanel::rebuild()
{
    const links::ItemPair item{m_kind, m_id};
    const auto linksNow = m_container.read(links::entityLinksProvider(item));
    const auto backlinksNow = m_container.read(links::entityBacklinksProvider(item));
    const auto suggestionsNow = m_container.read(links::entitySuggestionsProvider(item));
    m_state = connectionsViewState(linksNow, backlinksNow, suggestionsNow);
    m_empty->setVisible(m_state.isEmpty);
    m_rows->setVisible(!m_state.isEmpty);
    if (m_state.isEmpty) {
        // Clears the hidden list too, which brings its height to 0 and drops the callbacks of the
        // old rows.
        m_rows->setEntries({});
        // The callback is optional and is called on this path as well, since the empty message has
        // a height of its own.
        if (m_onResized)
            m_onResized();
        return;
    }
    ts::Container *units = &m_container;
    const QString kind = m_kind;
    const QString id = m_id;
    QList<ConnectionEntry> entries;

    // Links to this item.
    if (backlinksNow.isLoading() && !backlinksNow.hasValue()) {
        // Only a first read shows the loading line. A reload that still holds a value, and no
        // error, goes on showing its rows.
        entries << line(ConnectionEntry::Kind::loading, QStringLiteral("backlinks-loading"));
    } else if (backlinksNow.hasError()) {
        ConnectionEntry e = line(ConnectionEntry::Kind::error, QStringLiteral("backlinks-error"),
                                 QStringLiteral("Couldn't load incoming links."));
        // On an error line a tap means retry: the provider is invalidated, and its next state
        // comes back through the watch and another rebuild.
        e.onOpen = [units, item] { units->invalidate(links::entityBacklinksProvider(item)); };
        entries << e;
    } else if (!m_state.backlinks.isEmpty()) {
        entries << header(QStringLiteral("backlinks"), QStringLiteral("Links to this item"), int(m_state.backlinks.size()));
        for (const models::Backlink &back : m_state.backlinks) {
            ConnectionEntry e;
            e.key = QStringLiteral("backlink:") + back.linkId;
            e.text = back.title;
            e.itemKind = back.sourceType;
            describeRelation(e, back.linkType, back.relationType);
            e.meta = connectionMetaLine(std::nullopt, back.explanation, sourceKindNamed(back.sourceKind), back.stackCount,
                                        verdictNamed(back.feedbackVerdict));
            // Worked out once per rebuild and captured. Without a route the tap is still logged
            // but opens nothing.
            const std::optional<QString> route = backlinkRoute(back, id);
            e.onOpen = [units, back, route] {
                if (const std::shared_ptr<InteractionsLogger> logger = units->read(interactionsLoggerProvider))
                    logger->logClick(back.linkId);
                const auto navigator = units->read(entities::entityNavigatorProvider);
                if (route && navigator && navigator->push)
                    navigator->push(*route);
            };
            // Backlinks without feedback keep the default chevron.
            if (backlinkControl(back) == RowControl::feedback) {
                e.end = ConnectionEntry::End::feedback;
                // Only this exact verdict tints the button and turns the first menu option into
                // "Remove confirmation".
                e.confirmed = back.feedbackVerdict == QStringLiteral("confirmed");
                // The backlink's source goes first and this item second, as the link points here.
                // Rows of the item's own links pass the two the other way round.
                const FeedbackTarget target{back.linkId, back.sourceType, back.sourceId, kind, id, back.title};
                // Captures the state as it was when the row was built. A changed verdict reaches
                // the menu through the next rebuild.
                e.onEnd = [this, target, confirmed = e.confirmed](QRect anchor) {
                    detach(feedbackMenu(target, confirmed, anchor));
                };
            }
            entries << e;
        }
    }

    // The links of the item and its structure.
    if (linksNow.isLoading() && !linksNow.hasValue()) {
        entries << line(ConnectionEntry::Kind::loading, QStringLiteral("links-loading"));
    } else if (linksNow.hasError()) {
        ConnectionEntry e =
            line(ConnectionEntry::Kind::error, QStringLiteral("links-error"), QStringLiteral("Couldn't load connections."));
        e.onOpen = [units, item] { units->invalidate(links::entityLinksProvider(item)); };
        entries << e;
    } else {
        if (m_state.hasMore)
            entries << line(ConnectionEntry::Kind::note, QStringLiteral("has-more"),
                            QStringLiteral("More connections exist than are shown in this compact list."));
        // Captures by reference, which is fine because it is used only inside this function. The
        // callbacks it creates live on in the entries and therefore capture by value.
        const auto linkRow = [&](const models::LinkedEntity &link) {
            ConnectionEntry e;
            e.key = QStringLiteral("link:") + link.id;
            e.text = link.title;
            e.itemKind = link.entityType;
            e.completed = link.isCompleted;
            describeRelation(e, link.linkType, link.relationType);
            e.meta = connectionMetaLine(std::nullopt, link.explanation, sourceKindNamed(link.sourceKind), link.stackCount,
                                        verdictNamed(link.feedbackVerdict));
            // Opening prefers the canonical id when there is one, while feedback and removal work
            // with the link's plain entityId.
            const QString target = link.canonicalId.value_or(link.entityId);
            // Structural links carry no id to log, so openConnection() navigates without recording
            // a click.
            const std::optional<QString> logged =
                link.sourceKind == QLatin1String("structural") ? std::nullopt : std::optional<QString>(link.id);
            // The provisional row of a link being made opens nothing and logs no click.
            if (!isOptimisticLink(link.id))
                e.onOpen = [this, kind = link.entityType, target, logged] { openConnection(kind, target, logged); };
            // Decides between a removal menu, a feedback menu and a plain row.
            switch (linkedEntityControl(link)) {
            case RowControl::remove:
                e.end = ConnectionEntry::End::actions;
                e.onEnd = [this, link](QRect anchor) {
                    detach(removeMenu(link, anchor));
                };
                break;
            case RowControl::feedback: {
                e.end = ConnectionEntry::End::feedback;
                e.confirmed = link.feedbackVerdict == QStringLiteral("confirmed");
                const FeedbackTarget feedbackTarget{link.id, kind, id, link.entityType, link.entityId, link.title};
                e.onEnd = [this, feedbackTarget, confirmed = e.confirmed](QRect anchor) {
                    detach(feedbackMenu(feedbackTarget, confirmed, anchor));
                };
                break;
            }
            // A chevron promises that the row opens. A provisional link has no onOpen, so it gets
            // no end control at all.
            case RowControl::none: e.end = isOptimisticLink(link.id) ? ConnectionEntry::End::none : ConnectionEntry::End::chevron; break;
            }
            return e;
        };
        if (!m_state.linkedItems.isEmpty()) {
            entries << header(QStringLiteral("linked"), QStringLiteral("Linked items"), int(m_state.linkedItems.size()));
            for (const models::LinkedEntity &link : m_state.linkedItems)
                entries << linkRow(link);
        }
        if (!m_state.structureLinks.isEmpty()) {
            // Has no count, unlike the other section headers.
            entries << header(QStringLiteral("structure"), QStringLiteral("Structure"));
            for (const models::LinkedEntity &link : m_state.structureLinks)
                entries << linkRow(link);
        }
    }

    // Suggested connections.
    if (suggestionsNow.isLoading() && !suggestionsNow.hasValue()) {
        entries << line(ConnectionEntry::Kind::loading, QStringLiteral("suggestions-loading"));
    } else if (suggestionsNow.hasError()) {
        ConnectionEntry e = line(ConnectionEntry::Kind::error, QStringLiteral("suggestions-error"),
                                 QStringLiteral("Couldn't load related items."));
        e.onOpen = [units, item] { units->invalidate(links::entitySuggestionsProvider(item)); };
        entries << e;
    } else if (!m_state.suggestions.isEmpty()) {
        entries << header(QStringLiteral("suggestions:") + kind + QLatin1Char(':') + id, QStringLiteral("Possibly related"),
                          int(m_state.suggestions.size()));
        bool first = true;
        for (const models::LinkedEntity &suggestion : m_state.suggestions) {
            // exchange() returns the old value, so the first suggestion gets no divider: three
            // suggestions give two dividers.
            if (!std::exchange(first, false))
                entries << line(ConnectionEntry::Kind::divider, QStringLiteral("divider:") + suggestion.id);
            ConnectionEntry e;
            e.key = QStringLiteral("suggestion:") + suggestion.id;
            e.text = suggestion.title;
            e.itemKind = suggestion.entityType;
            describeRelation(e, suggestion.linkType, suggestion.relationType);
            // Suggestions show just their explanation here, without the meta line that the link
            // rows compose. A missing one becomes an empty string and the list paints no meta.
            e.meta = suggestion.explanation.value_or(QString()).trimmed();
            e.end = ConnectionEntry::End::suggestion;
            const QString target = suggestion.canonicalId.value_or(suggestion.entityId);
            e.onOpen = [this, kind = suggestion.entityType, target, linkId = suggestion.id] {
                openConnection(kind, target, linkId);
            };
            // The steps are made when the button is pressed, not when the row is built, so the
            // remembered position is the current one. The anchor is unused because confirming
            // opens no menu.
            e.onEnd = [this, suggestion](QRect) { confirmSuggestion(m_runner, suggestion, stepsFor(suggestion)); };
            e.onReject = [this, suggestion] { markNotRelated(m_runner, suggestion, stepsFor(suggestion)); };
            entries << e;
        }
    }
    m_rows->setEntries(std::move(entries));
    // Comes after setEntries(), so whoever measures the panel now gets the new height.
    if (m_onResized)
        m_onResized();
}

// ---- the card -------------------------------------------------------------------------------

ConnectionsCard::ConnectionsCard(ts::Container &container, QString kind, QString id, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(std::move(kind)), m_id(std::move(id)), m_watch(container)
{
    setObjectName(QStringLiteral("connectionsCard"));
    auto *column = new QVBoxLayout(this);
    // The 1 px at the top is kept free for the line drawn in paintEvent().
    column->setContentsMargins(0, 1, 0, 0);
    column->setSpacing(0);

    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new feedback::GlyphView(kConnectionsGlyph, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }),
                   0, Qt::AlignVCenter);
    auto *title = new theme::TextLabel(QStringLiteral("Connections"), theme::TextStyle{14, 600});
    title->setMaxLines(2);
    row->addWidget(title, 0, Qt::AlignVCenter);
    m_possibleLabel = new theme::TextLabel(QString(), theme::TextStyle{11, 600, 0.2, 1.33, {}});
    m_possibleLabel->setObjectName(QStringLiteral("connectionsPossible"));
    row->addWidget(m_possibleLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_chevron = new feedback::GlyphView(kExpandGlyph, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_header = new interaction::Pressable(face, this);
    m_header->setObjectName(QStringLiteral("connectionsHeader"));
    m_header->setLabel(QStringLiteral("Connections"));
    m_header->setCornerRadius(8);
    m_header->setMinimumTarget(44);
    // Reads m_expanded at the time of the tap, so the one callback serves for opening and closing.
    m_header->setOnTap([this] { setExpanded(!m_expanded); });
    column->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("connectionsBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The panel follows the width of the viewport. The rows elide their texts to fit, so no
    // horizontal bar is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Starts closed: no height, and hidden as well, so that it takes no part in the layout or the
    // tab order.
    m_scroll->setMaximumHeight(0);
    m_scroll->hide();
    column->addWidget(m_scroll);

    m_open.setDuration(int(kOpenTime.count()));
    m_open.setEasingCurve(QEasingCurve::OutCubic);
    // The value runs between 0 and 1 and is multiplied by the body's height as measured at that
    // frame: 0.5 of 200 px gives 100. Content that arrives during the opening is thus taken into
    // account.
    QObject::connect(&m_open, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scroll->setFixedHeight(int(bodyHeight() * value.toReal()));
    });
    // Hidden only once the closing has run its course, so the content stays visible while it
    // shrinks. After an opening nothing is to be done.
    QObject::connect(&m_open, &QVariantAnimation::finished, this, [this] {
        if (!m_expanded)
            m_scroll->hide();
    });

    // Gives the header its number without building the panel. While the count is loading or has
    // failed it is taken as 0, which hides the label.
    m_watch.on(links::suggestionsCountProvider(links::ItemPair{m_kind, m_id}), [this](const ts::AsyncValue<qint64> &count) {
        m_possible = count.isData() ? count.value() : 0;
        syncHeader();
    });
    syncHeader();
}

ConnectionsCard::~ConnectionsCard() = default;

// Content of 140 px gives 140, content of 500 gives the limit of 320, and without a panel the
// height is 0. The layout is activated first because a rebuild may have left it out of date, and
// sizeHint() would then give the old height.
int ConnectionsCard::bodyHeight() const
{
    if (!m_panel)
        return 0;
    m_panel->layout()->activate();
    return std::min(kMostBodyHeight, m_panel->sizeHint().height());
}

// Empty while the card is open, where the suggestions can be seen themselves, and when there are
// none. Closed with 3 of them it reads "3 possible".
QString ConnectionsCard::possibleText() const
{
    return !m_expanded && m_possible >= 1 ? QString::number(m_possible) + QStringLiteral(" possible") : QString();
}

// Brings the whole header in line with m_expanded and m_possible, so it has to run after a change
// to either. The accent colour is read again each time.
void ConnectionsCard::syncHeader()
{
    const QString possible = possibleText();
    m_possibleLabel->setText(possible);
    m_possibleLabel->setVisible(!possible.isEmpty());
    QPalette palette = m_possibleLabel->palette();
    palette.setColor(QPalette::WindowText, theme::appColorsOf(this).accent);
    m_possibleLabel->setPalette(palette);
    m_chevron->setGlyph(m_expanded ? kCollapseGlyph : kExpandGlyph);
    // The same text is given to the header button, as the label is only part of its face.
    m_header->setAccessibleDescription(possible);
    m_header->setSelected(m_expanded);
}

// Does nothing when the state already matches, so a repeated call does not restart the animation.
void ConnectionsCard::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_panel) {
        // Made on the first opening: a closed card reads only the count.
        m_panel = new ConnectionsPanel(m_container, m_kind, m_id);
        // The scroll area takes ownership of the panel. It is kept after closing, so later
        // openings reuse it.
        m_scroll->setWidget(m_panel);
        // The body follows what the panel shows once it is open.
        m_panel->setOnResized([this] {
            // During the animation each frame sets the height, and a fixed height from here would
            // interfere. A closed card ignores changes of its panel altogether.
            if (m_expanded && m_open.state() != QAbstractAnimation::Running)
                m_scroll->setFixedHeight(bodyHeight());
        });
    }
    // Has to be visible before the height grows; on closing it stays shown until the end.
    m_scroll->show();
    m_open.stop();
    m_open.setStartValue(expanded ? 0.0 : 1.0);
    m_open.setEndValue(expanded ? 1.0 : 0.0);
    // Moves the stopped animation straight to its end value, which sets the final height without
    // frames in between. The animation is not started, so hiding does not rely on its finished
    // signal and is done here.
    if (toolkit::motion::reducedMotion()) {
        m_open.setCurrentTime(m_open.duration());
        if (!expanded)
            m_scroll->hide();
    } else {
        m_open.start();
    }
    // Chevron and label switch at once, without waiting for the animation.
    syncHeader();
}

void ConnectionsCard::paintEvent(QPaintEvent *)
{
    // The 1 px line above the card.
    QPainter painter(this);
    // The colour is looked up at every paint, so a changed theme shows with the next repaint.
    painter.fillRect(QRect(0, 0, width(), 1), theme::appColorsOf(this).border);
}

} // namespace graph
