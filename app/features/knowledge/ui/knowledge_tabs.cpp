/*
 * Fills the two tabs of the knowledge page from state providers: one shows the profile summary and
 * the searchable, filterable entries, the other the proposed changes awaiting a decision. Each tab
 * watches its providers and, on a change, reads the current value again and picks one page of a
 * stack: skeleton, error, empty or card list. Helper functions turn an entry or a patch into a
 * KnowledgeCard whose buttons call back into the tab. Those actions run as detached coroutines
 * against the mutations notifier and do not edit the cards themselves; new cards come with the
 * next provider change.
 */
#include "app/features/knowledge/ui/knowledge_tabs.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/knowledge/state/knowledge_rules.h"
#include "app/features/knowledge/ui/knowledge_card_list.h"
#include "app/features/knowledge/ui/profile_summary_card.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace knowledge {

namespace ts = toolkit::state;
using models::KnowledgeCategory;

namespace {

// The glyph a chip draws: a code point of the icon table.
char32_t categoryGlyph(KnowledgeCategory category)
{
    // There is no default label, so a compiler that checks enum switches can point out a category
    // added later; a value outside the enum falls through to 0.
    switch (category) {
    case KnowledgeCategory::personal: return 0xE497;
    case KnowledgeCategory::preferences: return 0xF0258;
    case KnowledgeCategory::work: return 0xE6F4;
    case KnowledgeCategory::people: return 0xF0DB;
    case KnowledgeCategory::projects: return 0xE2C7;
    case KnowledgeCategory::interests: return 0xE25C;
    case KnowledgeCategory::schedule: return 0xE122;
    case KnowledgeCategory::context: return 0xE33D;
    }
    return 0;
}

// Names the icon for the painted cards, while categoryGlyph gives the code point for the filter
// chips. A new category needs an entry in both, or one of the two places goes without its icon.
QString categoryIcon(KnowledgeCategory category)
{
    switch (category) {
    case KnowledgeCategory::personal: return QStringLiteral("person");
    case KnowledgeCategory::preferences: return QStringLiteral("tune");
    case KnowledgeCategory::work: return QStringLiteral("work");
    case KnowledgeCategory::people: return QStringLiteral("group");
    case KnowledgeCategory::projects: return QStringLiteral("folder");
    case KnowledgeCategory::interests: return QStringLiteral("favorite");
    case KnowledgeCategory::schedule: return QStringLiteral("calendar_today");
    case KnowledgeCategory::context: return QStringLiteral("info");
    }
    return {};
}

// Both tabs add the result as the first page of their stack, which is why they show loading with
// index 0. Each call makes a new widget, so each stack has its own.
loading::DelayedSkeleton *cardsPlaceholder()
{
    loading::SkeletonRow row;
    row.titleWidth = 120;
    row.subtitleWidth = 260;
    row.detailWidth = 180;
    row.padding = QMarginsF(16, 16, 16, 16);
    return loading::skeletonListView(QStringLiteral("what Varnoset knows"), row, 5);
}

// Makes an empty page whose layout showError fills later. The layout's constructor installs it on
// the page, so page->layout() finds it and the page owns it.
QWidget *errorPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    new QVBoxLayout(page);
    return page;
}

// Replaces the page's content with a view of this error and its retry action. The page must come
// from errorPage, because the layout is cast to QVBoxLayout without a check.
void showError(QWidget *page, const ts::AsyncError &error, std::function<void()> retry)
{
    QLayout *layout = page->layout();
    // takeAt hands over the layout item but not its widget, so the two are freed separately.
    // deleteLater keeps the old view alive until the event loop runs again, which matters if its
    // own retry button led here.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    layout->addWidget(new feedback::ErrorView(error.exception, std::move(retry), true, page));
    // Takes up the spare height, so the error view stays at the top; the loop above removes the
    // previous stretch too, so they do not pile up.
    static_cast<QVBoxLayout *>(layout)->addStretch(1);
}

// Gives the saved filter as text, or nothing when the key is absent or holds another type.
// categoryFilterOf turns the result into a category or no filter.
std::optional<QString> storedCategory(const task_views::ListPreferenceMap &values)
{
    const auto found = values.find(QString::fromLatin1(kCategoryPreference));
    if (found == values.end())
        return std::nullopt;
    // get_if returns null rather than throwing when the preference holds something other than a
    // string.
    const QString *text = std::get_if<QString>(&found->second);
    return text ? std::optional(*text) : std::nullopt;
}

// Turns one entry into a card. The pin button is index 0 and the delete button index 1, the order
// by which KnowledgeCardList addresses header buttons, so a new button put before them shifts
// both.
KnowledgeCard entryCard(const KnowledgeEntity &entity, const QColor &primary, const QColor &danger,
                        std::function<void()> togglePin, std::function<void()> remove)
{
    KnowledgeCard card;
    card.key = entity.id;
    card.title = entity.subject;
    // One tone colours both the dot and the footer's percentage, so the two cannot disagree about
    // the same confidence.
    const QColor tone = confidenceColor(entity.confidence);
    card.chips.append({categoryIcon(entity.category), categoryLabel(entity.category), primary});
    card.dot = tone;
    card.dotTooltip = QString::number(confidencePercent(entity.confidence)) + QStringLiteral("% confidence");
    card.headerNote = entity.entityType;
    // Icon and action are the same in both states; the tooltip and colour tell them apart. A
    // pinned entry gets the primary colour, an unpinned one an invalid QColor, meaning no colour
    // of its own.
    card.headerButtons.append({QStringLiteral("push_pin"), {},
                               entity.isPinned ? QStringLiteral("Unpin from core facts") : QStringLiteral("Pin to core facts"),
                               entity.isPinned ? primary : QColor(), false, std::move(togglePin)});
    card.headerButtons.append({QStringLiteral("delete_outline"), {}, QStringLiteral("Delete"), danger, false, std::move(remove)});
    card.lines.append({entity.subject, CardLine::Kind::title});
    card.lines.append({entity.content, CardLine::Kind::body});
    card.footerStart = QString::number(confidencePercent(entity.confidence)) + QStringLiteral("% confident");
    card.footerStartColor = tone;
    // Only a count of exactly 1 drops the "s": 0 gives "0 mentions", 1 gives "1 mention", 3 gives
    // "3 mentions".
    card.footerMiddle = QString::number(entity.mentionCount) + QStringLiteral(" mention")
                        + (entity.mentionCount == 1 ? QString() : QStringLiteral("s"));
    // The age is worked out here once and kept as text, so it moves on when the cards are next
    // built, not as time passes.
    card.footerEnd = QStringLiteral("Updated: ") + compactAgeLabel(entity.updatedAt, toolkit::time::clock().now());
    return card;
}

// Turns one proposed change into a card. The entries pointer may be null while they load; the card
// is then built without them and built again when they arrive. Reject is button 0 and Approve
// button 1, as there are no header buttons to count before them.
KnowledgeCard patchCard(const KnowledgePatch &patch, const QList<KnowledgeEntity> *entries, const QColor &danger,
                        std::function<void()> approve, std::function<void()> reject)
{
    KnowledgeCard card;
    card.key = patch.id;
    card.title = patch.description;
    const OperationChip chip = operationChip(patch.operation);
    card.chips.append({chip.icon, chip.label, chip.color});
    card.headerEnd = QString::number(confidencePercent(patch.confidence)) + QStringLiteral("% confidence");
    card.lines.append({patch.description, CardLine::Kind::body});
    card.lines.back().kind = CardLine::Kind::body;
    const std::optional<PatchTarget> target = patchTargetOf(patch, entries);
    if (target)
        card.boxes.append({target->label, target->text});
    // A delete proposes nothing: an empty box under the entry it names would only puzzle.
    const QString proposed = formatProposedContent(patch.proposedContent);
    // Without a target the box is added even if its text is empty, so a card has at least one box:
    // target and proposal give two, a target alone gives one, and no target gives one.
    if (!proposed.isEmpty() || !target)
        card.boxes.append({QStringLiteral("Proposed:"), proposed});
    card.footerButtons.append({QStringLiteral("close"), QStringLiteral("Reject"), {}, danger, false, std::move(reject)});
    card.footerButtons.append({QStringLiteral("check"), QStringLiteral("Approve"), {}, QColor(), true, std::move(approve)});
    return card;
}

} // namespace

// ---- what is known -------------------------------------------------------------------------

KnowledgeListTab::KnowledgeListTab(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("knowledgeListTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);

    // showSummary picks these pages by number: 0 is the skeleton, 1 the card. Keep the order in
    // which they are added.
    m_summaryStack = new QStackedWidget(this);
    m_summaryStack->addWidget(loading::skeletonLinesView(QStringLiteral("your profile"), {160, 280}, QMarginsF(16, 16, 16, 16)));
    // The card starts with empty inputs and a working regenerate action; showSummary replaces the
    // whole set once there is a result.
    m_summary = new ProfileSummaryCard({{}, {}, false, [this] {
                                           toolkit::async::runDetached(m_container.notifier(profileSummaryProvider).refresh(),
                                                                       QStringLiteral("[ProfileSummaryNotifier] Regenerate"));
                                       }},
                                       m_summaryStack);
    m_summaryStack->addWidget(m_summary);
    column->addWidget(m_summaryStack);

    overlay::AppSearchFieldOptions search;
    search.hint = QStringLiteral("Search knowledge…");
    search.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(search, this);
    m_search->setObjectName(QStringLiteral("knowledgeSearch"));
    column->addWidget(m_search);

    // The chips wrap onto a second row rather than hide behind a sideways scroll.
    auto *chipsRow = new QWidget(this);
    chipsRow->setObjectName(QStringLiteral("knowledgeChips"));
    m_chips = new structure::FlowLayout(chipsRow, 8, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipsRow);

    // The placeholder must stay the first page, since showEntries selects it by index; the other
    // pages are selected by pointer and may be in any order.
    m_entries = new QStackedWidget(this);
    m_entries->addWidget(cardsPlaceholder());
    m_errorPage = errorPage(m_entries);
    m_entries->addWidget(m_errorPage);
    m_empty = new QWidget(m_entries);
    new QVBoxLayout(m_empty);
    m_entries->addWidget(m_empty);
    m_list = new KnowledgeCardList(m_entries);
    m_list->setObjectName(QStringLiteral("knowledgeEntries"));
    m_list->setAccessibleName(QStringLiteral("Knowledge entries"));
    m_entries->addWidget(m_list);
    column->addWidget(m_entries, 1);

    // The callbacks ignore the value passed in and read it from the container, so showEntries can
    // also be called after a change of query or category, when no provider value is at hand.
    m_watch.on(profileSummaryProvider, [this](const auto &) { showSummary(); });
    m_watch.on(knowledgeEntitiesProvider, [this](const auto &) { showEntries(); });
    // The filter lives in the stored preferences, and m_category is a copy set only here. It must
    // be set before the two calls below, as both the chips' selection and the filtering read it.
    m_watch.on(task_views::listPreferencesProvider, [this](const task_views::ListPreferenceMap &values) {
        m_category = categoryFilterOf(storedCategory(values));
        rebuildChips();
        showEntries();
    });
}

KnowledgeListTab::~KnowledgeListTab()
{
    // Turns the guards false for a pin or delete still under way, so neither reports an error or
    // goes on from its dialog on behalf of a tab that is gone.
    m_lifetime.end();
}

// Works for typing in the field and for a call from outside, keeping m_query and the field's text
// the same. Filtering happens locally on the entries already held; nothing is fetched.
void KnowledgeListTab::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Stored before the field is touched: if setText reports the change through onChanged, the
    // nested call finds the same query and returns at once instead of going round again.
    m_query = query;
    if (m_search->text() != query)
        m_search->setText(query);
    showEntries();
}

void KnowledgeListTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The empty view plays an entrance when it is made, so it is made anew each time the tab comes
    // into view; the other pages stay as they are.
    if (m_shown == QLatin1String("empty"))
        showEntries();
}

void KnowledgeListTab::showSummary()
{
    const ts::AsyncValue<models::ProfileSummaryResponse> value = m_container.read(profileSummaryProvider);
    // The skeleton is for the case with nothing to show at all. A refresh that still holds a
    // summary or an error keeps the card on screen.
    if (!value.hasValue() && !value.hasError()) {
        m_summaryStack->setCurrentIndex(0);
        return;
    }
    ProfileSummaryCard::Inputs inputs;
    inputs.regenerate = [this] {
        toolkit::async::runDetached(m_container.notifier(profileSummaryProvider).refresh(),
                                    QStringLiteral("[ProfileSummaryNotifier] Regenerate"));
    };
    // An error wins over a value held from before: the card is then marked failed and gets no
    // summary or facts.
    if (value.hasError()) {
        inputs.failed = true;
    } else {
        inputs.summary = value.value().summary;
        inputs.coreFacts = value.value().coreFacts;
    }
    m_summary->setInputs(std::move(inputs));
    m_summaryStack->setCurrentIndex(1);
}

void KnowledgeListTab::rebuildChips()
{
    // Every chip is made again on each preference change. The change may come from a click on one
    // of these chips, so deleteLater lets that click finish before its chip is destroyed.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Only writes the preference and leaves m_category alone. The change comes back through the
    // preferences watch, which updates the category, the chips and the entries together. No
    // category, the All chip, is passed on as an empty string.
    const auto store = [this](std::optional<KnowledgeCategory> category) {
        const QString value = category ? QString::fromLatin1(models::enumWire(*category)) : QString();
        toolkit::async::runDetached(
            m_container.notifier(task_views::listPreferencesProvider).set(QString::fromLatin1(kCategoryPreference), value),
            QStringLiteral("[KnowledgePage] Category filter"));
    };
    auto *all = new controls::ChoiceChip(QStringLiteral("All"), !m_category, [store] { store(std::nullopt); });
    all->setObjectName(QStringLiteral("knowledgeChip_all"));
    m_chips->addWidget(all);
    for (const KnowledgeCategory category : allCategories()) {
        // An empty m_category equals no category, so with All chosen none of these chips is
        // selected. Each handler holds its own copy of store, which is a local that ends with this
        // method.
        auto *chip = new controls::ChoiceChip(categoryLabel(category), m_category == category,
                                              [store, category] { store(category); });
        chip->setObjectName(QStringLiteral("knowledgeChip_") + QString::fromLatin1(models::enumWire(category)));
        chip->setIcons(categoryGlyph(category));
        m_chips->addWidget(chip);
    }
}

// Picks the page for the entries, testing in order: a settled error, nothing held yet, nothing
// left after filtering, then the cards. Called on a change of entries, preferences or query, and
// on showing the tab while it is empty.
void KnowledgeListTab::showEntries()
{
    const ts::AsyncValue<QList<KnowledgeEntity>> value = m_container.read(knowledgeEntitiesProvider);
    // An error counts only once loading has stopped. During a retry the code goes on to the
    // entries still held, or to the skeleton if there are none, so the retry is visible.
    if (value.hasError() && !value.isLoading()) {
        showError(m_errorPage, *value.error(), [this] {
            toolkit::async::runDetached(m_container.notifier(knowledgeEntitiesProvider).refresh(),
                                        QStringLiteral("[KnowledgeEntitiesNotifier] Retry"));
        });
        m_shown = QStringLiteral("error");
        m_entries->setCurrentWidget(m_errorPage);
        return;
    }
    const QList<KnowledgeEntity> *entities = value.valueOrNull();
    if (!entities) {
        m_shown = QStringLiteral("loading");
        m_entries->setCurrentIndex(0);
        return;
    }
    const QList<KnowledgeEntity> shown = filteredEntities(*entities, m_category, m_query);
    // Reached both when nothing is known and when the filters leave nothing over, so the title
    // depends on the chosen category. The old view is removed first, as this may run several times
    // in a row.
    if (shown.isEmpty()) {
        QLayout *layout = m_empty->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        logo::EmptyStateOptions empty;
        empty.icon = 0xE4EF; // psychology
        empty.iconSize = 56;
        empty.title = emptyListLine(m_category);
        empty.subtitle = QStringLiteral("Chat with Varnoset and it learns about you.");
        auto *view = new logo::EmptyStateView(empty, m_empty);
        view->setObjectName(QStringLiteral("knowledgeEmpty"));
        layout->addWidget(view);
        m_shown = QStringLiteral("empty");
        m_entries->setCurrentWidget(m_empty);
        return;
    }
    const theme::AppColors colors = theme::appColorsOf(this);
    // The theme may be null, in which case the accent colour stands in for both the error and the
    // primary colour.
    const theme::Theme *theme = theme::themeOf(this);
    const QColor danger = theme ? theme->scheme.error : colors.accent;
    const QColor primary = theme ? theme->scheme.primary : colors.accent;
    QList<KnowledgeCard> cards;
    cards.reserve(shown.size());
    // Each handler holds its own copy of the entry, because the list behind value may be replaced
    // long before a button is pressed. The action then applies to the entry as the card showed it.
    for (const KnowledgeEntity &entity : shown)
        cards.append(entryCard(entity, primary, danger, [this, entity] { togglePin(entity); },
                               [this, entity] { confirmDelete(entity); }));
    m_list->setCards(std::move(cards));
    m_shown = QStringLiteral("list");
    m_entries->setCurrentWidget(m_list);
}

// Flips the pin through the mutations notifier. The coroutine is given the container, a guard and
// a copy of the entry but no widget, so it can finish after the tab is gone; the container has to
// outlive it.
void KnowledgeListTab::togglePin(const KnowledgeEntity &entity)
{
    const auto run = [](ts::Container &container, toolkit::async::Lifetime::Guard guard,
                        KnowledgeEntity entity) -> QCoro::Task<> {
        try {
            QCoro::Task<KnowledgeEntity> toggling = container.notifier(knowledgeMutationsProvider).togglePin(entity);
            const KnowledgeEntity updated = co_await std::move(toggling);
            // Worded from the entry that came back, not from the one on the card: if the result is
            // pinned the toast says "Pinned to core facts", otherwise "Unpinned".
            feedback::showToast(container, updated.isPinned ? QStringLiteral("Pinned to core facts")
                                                            : QStringLiteral("Unpinned"));
        } catch (...) {
            if (guard)
                feedback::showOperationError(container, std::current_exception());
        }
    };
    toolkit::async::runDetached(run(m_container, m_lifetime.guard(), entity), QStringLiteral("[KnowledgePage] Pin"));
}

void KnowledgeListTab::confirmDelete(const KnowledgeEntity &entity)
{
    // The entry is a parameter by value because the cards, and the handler that holds the
    // original, may be replaced while the dialog is open.
    const auto run = [](QWidget *context, ts::Container &container, toolkit::async::Lifetime::Guard guard,
                        KnowledgeEntity entity) -> QCoro::Task<> {
        QCoro::Task<bool> asking = overlay::showConfirmDialog(
            context, QStringLiteral("Delete Knowledge"),
            QStringLiteral("Are you sure you want to delete \"") + entity.subject + QStringLiteral("\"?"),
            QStringLiteral("Delete"), true);
        const bool yes = co_await std::move(asking);
        // Stops on a refusal, and also when the tab went away during the question, so nothing is
        // deleted without a tab still there.
        if (!yes || !guard)
            co_return;
        try {
            QCoro::Task<> deleting = container.notifier(knowledgeMutationsProvider).deleteEntity(entity.id);
            co_await std::move(deleting);
        } catch (...) {
            // The list shows the server's entries again; nothing else to say.
        }
    };
    toolkit::async::runDetached(run(this, m_container, m_lifetime.guard(), entity),
                                QStringLiteral("[KnowledgePage] Delete"));
}

// ---- review ---------------------------------------------------------------------------------

KnowledgeReviewTab::KnowledgeReviewTab(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("knowledgeReviewTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    // As in the list tab, the placeholder goes in first because showPatches selects it by index 0.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(cardsPlaceholder());
    m_errorPage = errorPage(m_stack);
    m_stack->addWidget(m_errorPage);
    m_caughtUp = new QWidget(m_stack);
    new QVBoxLayout(m_caughtUp);
    m_stack->addWidget(m_caughtUp);
    m_list = new KnowledgeCardList(m_stack);
    m_list->setObjectName(QStringLiteral("knowledgePatches"));
    m_list->setAccessibleName(QStringLiteral("Proposed changes"));
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);
    m_watch.on(pendingPatchesProvider, [this](const auto &) { showPatches(); });
    // Patch cards quote the entries they would change, so they are built again when the entries
    // arrive or change, even if the patches stay the same.
    m_watch.on(knowledgeEntitiesProvider, [this](const auto &) { showPatches(); });
}

KnowledgeReviewTab::~KnowledgeReviewTab()
{
    // A decision still under way finds its guard false from here on and keeps a later failure to
    // itself.
    m_lifetime.end();
}

void KnowledgeReviewTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Builds a new view on each showing for the sake of its entrance, which would otherwise have
    // played while the tab was hidden.
    if (m_shown == QLatin1String("empty"))
        showPatches();
}

void KnowledgeReviewTab::showPatches()
{
    const ts::AsyncValue<QList<KnowledgePatch>> value = m_container.read(pendingPatchesProvider);
    // While a retry runs, the earlier error is passed over in favour of the patches still held or
    // the skeleton.
    if (value.hasError() && !value.isLoading()) {
        showError(m_errorPage, *value.error(), [this] {
            toolkit::async::runDetached(m_container.notifier(pendingPatchesProvider).refresh(),
                                        QStringLiteral("[PendingPatchesNotifier] Retry"));
        });
        m_shown = QStringLiteral("error");
        m_stack->setCurrentWidget(m_errorPage);
        return;
    }
    const QList<KnowledgePatch> *patches = value.valueOrNull();
    // Null means that no list has been held yet, which differs from a list that came back empty;
    // only the latter may say that all is done.
    if (!patches) {
        m_shown = QStringLiteral("loading");
        m_stack->setCurrentIndex(0);
        return;
    }
    if (patches->isEmpty()) {
        // Made as it shows, so that its entrance plays then.
        QLayout *layout = m_caughtUp->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        logo::EmptyStateOptions empty;
        empty.icon = 0xE15A; // check_circle_outline
        empty.iconSize = 56;
        empty.title = QStringLiteral("All caught up");
        empty.subtitle = QStringLiteral("No knowledge items need your review.");
        auto *view = new logo::EmptyStateView(empty, m_caughtUp);
        view->setObjectName(QStringLiteral("reviewCaughtUp"));
        layout->addWidget(view);
        m_shown = QStringLiteral("empty");
        m_stack->setCurrentWidget(m_caughtUp);
        return;
    }
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Theme *theme = theme::themeOf(this);
    const QColor danger = theme ? theme->scheme.error : colors.accent;
    // The entries that updates and deletes name; their card reads them as they load.
    const ts::AsyncValue<QList<KnowledgeEntity>> entries = m_container.read(knowledgeEntitiesProvider);
    // The entries may not be loaded yet, and patchCard accepts the null that valueOrNull then
    // gives. The pointer is used only inside this loop, while entries is in scope. The patch is
    // copied into both handlers, as the provider's list can change before either is pressed.
    QList<KnowledgeCard> cards;
    for (const KnowledgePatch &patch : *patches)
        cards.append(patchCard(patch, entries.valueOrNull(), danger, [this, patch] { review(patch, ReviewAction::approve); },
                               [this, patch] { review(patch, ReviewAction::reject); }));
    m_list->setCards(std::move(cards));
    m_shown = QStringLiteral("list");
    m_stack->setCurrentWidget(m_list);
}

// Sends the decision for one patch to the mutations notifier. No card is removed here: the list
// changes when the pending patches provider does, which also updates the page's badge.
void KnowledgeReviewTab::review(const KnowledgePatch &patch, ReviewAction action)
{
    const auto run = [](ts::Container &container, toolkit::async::Lifetime::Guard guard, QString id,
                        ReviewAction action) -> QCoro::Task<> {
        try {
            QCoro::Task<std::optional<KnowledgeEntity>> reviewing =
                container.notifier(knowledgeMutationsProvider).reviewPatch(id, action);
            // The returned entry is not used; the wait is there so that the toast follows a
            // finished review and a failure lands in the catch below.
            co_await std::move(reviewing);
            feedback::showToast(container, action == ReviewAction::approve ? QStringLiteral("Knowledge approved and saved!")
                                                                           : QStringLiteral("Knowledge rejected"));
        } catch (...) {
            if (guard)
                feedback::showOperationError(container, std::current_exception());
        }
    };
    // Only the id and the action go into the coroutine, both by value, so it does not depend on
    // the card or the patch it came from.
    toolkit::async::runDetached(run(m_container, m_lifetime.guard(), patch.id, action),
                                QStringLiteral("[KnowledgePage] Review"));
}

} // namespace knowledge
