/*
 * Shows the saved versions of a task or note as a paged timeline, previews one against the current
 * content, and restores it. The list sheet rebuilds its view from each provider value it receives,
 * and its model asks for further pages by offset. Opening a row puts the preview in a second
 * surface, which loads the full version into one state object and draws its body from that. A
 * restore travels back by callbacks: the preview closes its surface, the list sheet then closes
 * its own with true, and that becomes the result of the outermost coroutine. The sheets' detached
 * coroutines test a lifetime guard after waiting, before they touch the widget again.
 */
#include "app/features/task_detail/ui/version_history_sheet.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/services/timezone_service.h"
#include "app/core/services/version_relative_time.h"
#include "app/features/editor/editor_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace task_detail {

using toolkit::state::Container;

namespace {

// Has to hold the tallest text stack that paint() draws: two title lines of 14 px at line height
// 1.3 (about 36 px), a gap of 4 and the 18 px badge come to about 58 px. A larger title or a third
// line needs a larger value here.
constexpr int kRowHeight = 64;

// Worked out on each call and not stored in the model, so a row's age follows the clock whenever
// the row is painted again.
QString versionAgeOf(const toolkit::time::Timestamp &time)
{
    return services::versionRelativeTimeLabel(time);
}


// Shared by both sheets: the list passes an empty subtitle and gets the title alone, the preview
// passes the version's age. Adding `leading` to the row makes the bar its parent, so the bar
// deletes it.
QWidget *versionSheetHeader(QWidget *leading, const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *name = new theme::TextLabel(title, theme::TextStyle{16, 600, 0, 1.3, {}}, bar);
    name->setObjectName(QStringLiteral("sheetTitle"));
    column->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto *age = new theme::TextLabel(subtitle, theme::TextStyle{12, 400, 0, 1.3, theme::appColorsOf(parent).textMuted}, bar);
        age->setObjectName(QStringLiteral("sheetSubtitle"));
        column->addWidget(age);
    }
    row->addLayout(column, 1);
    return bar;
}

// An empty `action` gives a view without a button. The view comes back without a parent, so the
// caller has to put it into a layout or a scroll area.
QWidget *versionMessageView(char32_t glyph, const QString &title, const QString &message, const QString &action,
                     std::function<void()> onAction)
{
    logo::EmptyStateOptions options;
    options.icon = glyph;
    options.iconSize = 40;
    options.title = title;
    options.subtitle = message;
    if (!action.isEmpty()) {
        auto *button = new QPushButton(action);
        button->setObjectName(QStringLiteral("messageAction"));
        theme::setButtonVariant(button, theme::ButtonVariant::outlined);
        // The button itself is the connection's context, so the callback, which holds a pointer to
        // the sheet, is dropped together with the button.
        QObject::connect(button, &QPushButton::clicked, button, [onAction = std::move(onAction)] {
            if (onAction)
                onAction();
        });
        options.action = button;
    }
    auto *view = new logo::EmptyStateView(options);
    view->setObjectName(QStringLiteral("messageView"));
    return view;
}

// One row of the timeline: the connectors and the dot, the title, the age and the badge, an arrow.
class VersionRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No width of its own: the list gives each row its viewport's width, beside the scroll bar too.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, kRowHeight};
    }

    // Keeps nothing between calls: texts and flags come from the model's roles, and colours are
    // read from the view at each paint, so a repaint is enough to show a changed theme.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QWidget *view = option.widget;
        const theme::AppColors colors = theme::appColorsOf(view);
        const auto version = index.data(VersionListModel::VersionRole).value<QVariantList>();
        const bool first = index.data(VersionListModel::FirstRole).toBool();
        const bool last = index.data(VersionListModel::LastRole).toBool();
        const QString title = index.data(Qt::DisplayRole).toString();
        const QString age = index.data(VersionListModel::AgeRole).toString();
        const QString source = index.data(Qt::UserRole).toString();
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(r, colors.hoverOverlay);
        // Timeline: 20 px wide, centred on the row.
        const qreal x = r.left() + 16 + 10;
        // The dot and the connectors are measured from this line. A row at y = 0 with height 64
        // has its centre at 31: the upper connector runs from 0 to 26, the dot from 26 to 36, the
        // lower connector from 36 to 64.
        const qreal cy = r.center().y();
        p->setPen(QPen(colors.border, 1.5));
        if (!first)
            p->drawLine(QPointF(x, r.top()), QPointF(x, cy - 5));
        // QRect::bottom() is one less than top plus height, so the extra 1 carries the line to the
        // next row's top edge and leaves no gap. While more pages remain, LastRole is false for
        // the bottom row too, and its line runs on.
        if (!last)
            p->drawLine(QPointF(x, cy + 5), QPointF(x, r.bottom() + 1));
        p->setPen(Qt::NoPen);
        p->setBrush(first ? colors.text : colors.textMuted);
        p->drawEllipse(QPointF(x, cy), 5, 5);
        // Title, then the age and the badge.
        const int left = r.left() + 16 + 20 + 12;
        // Leaves the 16 px margin and 24 px for the arrow. In a row 360 px wide, the text runs
        // from 48 to 319 and the arrow is drawn between 335 and 340.
        const int right = r.right() - 16 - 24;
        const theme::TextBlock titleBlock(title, theme::TextStyle{14, 500, 0, 1.3, colors.text}, right - left, 2);
        const theme::TextBlock ageBlock(age, theme::TextStyle{12, 400, 0, 1.3, colors.textMuted}, right - left, 1, false);
        // The 18 is the height of the badge, not of the age line beside it: 12 px text at 1.3 is
        // about 16 px high, which is why the age is drawn 1 px lower, to sit in the middle of the
        // badge.
        const qreal total = titleBlock.size().height() + 4 + 18;
        const qreal top = cy - total / 2;
        titleBlock.draw(*p, QPointF(left, top), right - left, Qt::AlignLeft);
        const qreal ageTop = top + titleBlock.size().height() + 4;
        ageBlock.draw(*p, QPointF(left, ageTop + 1), right - left, Qt::AlignLeft);
        const ChangeSourceBadge badge = changeSourceLabel(source);
        QFont badgeFont = theme::TextStyle{11, 600, 0, 1.2, {}}.font();
        // Measured in the font the label is drawn with; the extra 12 leaves 6 px on either side.
        // Changing the font in one place alone would clip the label or set it off balance.
        const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge.label) + 12;
        const QRectF pill(left + ageBlock.size().width() + 8, ageTop, badgeWidth, 18);
        QColor pillFill = badge.color.value_or(colors.text);
        // A source with a colour gets a 12 % tint of it under a label in the full colour; one
        // without gets a 5 % tint of the text colour under a muted label.
        pillFill.setAlphaF(badge.color ? 0.12 : 0.05);
        p->setBrush(pillFill);
        p->drawRoundedRect(pill, 9, 9);
        p->setFont(badgeFont);
        p->setPen(badge.color.value_or(colors.textMuted));
        p->drawText(pill, Qt::AlignCenter, badge.label);
        // The arrow.
        const QFont icons = theme::TextStyle{18, 400, 0, 1, {}}.font();
        Q_UNUSED(icons);
        p->setPen(QPen(colors.textMuted, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath chevron;
        chevron.moveTo(r.right() - 24, cy - 5);
        chevron.lineTo(r.right() - 19, cy);
        chevron.lineTo(r.right() - 24, cy + 5);
        p->setBrush(Qt::NoBrush);
        p->drawPath(chevron);
        Q_UNUSED(version);
        p->restore();
    }
};

} // namespace

// ---- the list ----------------------------------------------------------------------------------

void VersionListModel::setVersions(repositories::VersionPage first,
                                   std::function<void(qsizetype offset)> fetchPage)
{
    // The list, the paging flag and the callback change together inside the reset, so a view does
    // not see the new rows with the old paging state. An empty `fetchPage` is allowed:
    // canFetchMore() then answers false.
    beginResetModel();
    m_versions = std::move(first.versions);
    m_hasMore = first.hasMore;
    m_fetching = false;
    m_fetchPage = std::move(fetchPage);
    endResetModel();
}

// Adds the rows of a fetched page that are not shown yet, compared by id, and takes over the
// page's word on whether more follow.
void VersionListModel::appendPage(const repositories::VersionPage &page)
{
    m_fetching = false;
    // A version saved meanwhile moves the later ones down a place: one may come again.
    QList<models::EntityVersion> fresh;
    for (const models::EntityVersion &version : page.versions)
        if (std::none_of(m_versions.cbegin(), m_versions.cend(),
                         [&](const models::EntityVersion &shown) { return shown.id == version.id; }))
            fresh.append(version);
    // Taken before m_hasMore is overwritten. The old bottom row may have to lose its connector
    // even when the page brings nothing new: with 20 rows shown and an empty final page, no insert
    // is announced, yet row 19 is now the last.
    const bool lastChanges = m_hasMore != page.hasMore && !m_versions.isEmpty();
    // Set before the rows go in, so that a view reacting to the insert gets the right answers from
    // canFetchMore() and LastRole.
    m_hasMore = page.hasMore;
    if (!fresh.isEmpty()) {
        // Both ends are inclusive: 5 new rows after 20 shown ones are announced as 20 to 24. An
        // empty page must not come here, since its end would lie before its start.
        beginInsertRows({}, int(m_versions.size()), int(m_versions.size() + fresh.size() - 1));
        m_versions.append(fresh);
        endInsertRows();
    }
    if (lastChanges) {
        // Read after the append, so this is the new bottom row, or the old one if nothing was
        // added.
        const QModelIndex last = index(int(m_versions.size() - 1));
        emit dataChanged(last, last, {LastRole});
    }
}

// The list is flat, so a valid parent has nothing to fetch. m_fetching keeps a view that asks
// repeatedly while scrolling from requesting the same offset twice.
bool VersionListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_hasMore && !m_fetching && m_fetchPage;
}

// The offset is the number of rows shown. If a version was saved since the first 20 were loaded,
// the page at offset 20 starts with the row already shown as the 20th, which appendPage() then
// drops.
void VersionListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Set before the callback runs: were a page to arrive within the call, setting the flag
    // afterwards would leave it on and stop the paging.
    m_fetching = true;
    m_fetchPage(m_versions.size());
}

int VersionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_versions.size());
}

// Serves the delegate and the accessibility layer. A row past the end, as a stale index may hold,
// gives an empty value and does not read outside the list.
QVariant VersionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_versions.size())
        return {};
    const models::EntityVersion &v = m_versions[index.row()];
    switch (role) {
    case Qt::DisplayRole: return v.title.isEmpty() ? QStringLiteral("Untitled") : v.title;
    case Qt::AccessibleTextRole: return versionRowLabel(v, versionAgeOf(v.createdAt));
    // The raw source string; the delegate turns it into the badge's label and colour.
    case Qt::UserRole: return v.changeSource;
    case AgeRole: return versionAgeOf(v.createdAt);
    case FirstRole: return index.row() == 0;
    // True for the bottom row once nothing remains to be fetched, so its value can change without
    // the row itself changing; appendPage() announces that.
    case LastRole: return index.row() == m_versions.size() - 1 && !m_hasMore;
    case VersionRole: return QVariantList{v.version};
    default: break;
    }
    return {};
}

VersionHistorySheet::VersionHistorySheet(Container &container, VersionEntityType kind, QString itemId,
                                         std::function<void()> onRestored, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(kind), m_itemId(std::move(itemId)),
      m_onRestored(std::move(onRestored)), m_watch(container)
{
    setObjectName(QStringLiteral("versionHistorySheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *icon = new feedback::GlyphView(glyph::history, 20, [](const QWidget *w) { return theme::appColorsOf(w).text; });
    column->addWidget(versionSheetHeader(icon, QStringLiteral("Version history"), QString(), this));
    column->addWidget(detailDivider(this));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
    // Comes last because showValue() adds to m_body, which has to exist by the first value. The
    // key joins the kind and the id, so a task and a note have separate histories.
    m_watch.on(versionHistoryProvider(versionHistoryKey(m_kind, m_itemId)),
               [this](const toolkit::state::AsyncValue<repositories::VersionPage> &value) { showValue(value); });
}

// Replaces the whole view for each value and does not patch it: pages loaded by scrolling are
// dropped, and the list starts again from the provider's page.
void VersionHistorySheet::showValue(const toolkit::state::AsyncValue<repositories::VersionPage> &value)
{
    // The model is a child of the list, so it goes with m_current and both pointers must be
    // cleared with it. Renewing m_pagesLifetime marks page requests still under way as belonging
    // to the old model, so loadPage() discards their result.
    if (m_current) {
        m_current->deleteLater();
        m_current = nullptr;
        m_list = nullptr;
        m_model = nullptr;
        m_pagesLifetime.renew();
    }
    // Loading alone is not enough for the skeleton: a reload that still carries the former value
    // goes on to the list, so the rows stay visible meanwhile.
    if (value.isLoading() && !value.hasValue()) {
        m_shown = Shown::loading;
        loading::SkeletonRow row;
        row.titleWidth = 180;
        row.padding = QMarginsF(16, 4, 16, 4);
        m_current = loading::skeletonListView(QStringLiteral("version history"), row, 5);
        m_current->setMinimumHeight(5 * 36);
        m_body->addWidget(m_current, 1);
        return;
    }
    // An error that a running refresh may replace does not take this branch, so the former value
    // stays on screen instead of the message.
    if (value.hasError() && !value.isRefreshing()) {
        showMessage(glyph::loadFailed, QStringLiteral("Failed to load version history"),
                    QStringLiteral("Check your connection and try again."), QStringLiteral("Try again"));
        m_shown = Shown::failed;
        return;
    }
    repositories::VersionPage first = value.value();
    if (first.versions.isEmpty()) {
        showMessage(glyph::history, QStringLiteral("No previous versions"),
                    QStringLiteral("History is saved automatically when edits are made."), QString());
        m_shown = Shown::empty;
        return;
    }
    m_shown = Shown::list;
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("versionList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setSpacing(0);
    m_list->setContentsMargins(0, 12, 0, 12);
    m_list->viewport()->setAutoFillBackground(false);
    // A view does not take ownership of its delegate or its model, so both are given the list as
    // parent and are deleted with it when showValue() replaces the list.
    m_list->setItemDelegate(new VersionRowDelegate(m_list));
    m_model = new VersionListModel;
    m_model->setParent(m_list);
    // Filled before it is given to the view, which then lays out the first page at once. The
    // callback may hold `this` because the model lives inside this sheet.
    m_model->setVersions(std::move(first), [this](qsizetype offset) { loadPage(offset); });
    m_list->setModel(m_model);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openVersion(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { openVersion(index.row()); });
    m_current = m_list;
    m_body->addWidget(m_list, 1);
}

void VersionHistorySheet::loadPage(qsizetype offset)
{
    // The coroutine gets what it needs as parameters and not as captures: parameters are copied
    // into its frame, while captures live in the lambda object, which is gone by the time the
    // coroutine resumes.
    toolkit::async::runDetached(
        [](VersionHistorySheet *self, toolkit::async::Lifetime::Guard alive,
           toolkit::async::Lifetime::Guard sameModel, qsizetype offset) -> QCoro::Task<> {
            // Declared outside the try so that success and failure meet at one guard check below;
            // the catch block only logs and does not touch the sheet.
            std::optional<repositories::VersionPage> page;
            try {
                QCoro::Task<repositories::VersionPage> fetching =
                    versionPageFrom(self->m_container, self->m_kind, self->m_itemId, offset);
                page = co_await std::move(fetching);
            } catch (const std::exception &error) {
                appLog(QStringLiteral("[VersionHistorySheet] Loading more versions failed: ")
                       + QString::fromUtf8(error.what()));
            }
            // A reload meanwhile put another model in place; this page belongs to none.
            if (!alive || !sameModel || !self->m_model)
                co_return;
            // The model has to hear of a failure too: m_fetching is still set, and while it is,
            // canFetchMore() refuses further pages.
            if (page)
                self->m_model->appendPage(*page);
            else
                self->m_model->pageFailed();
        }(this, m_lifetime.guard(), m_pagesLifetime.guard(), offset),
        QStringLiteral("[VersionHistorySheet] more versions"));
}

// Used for the failed and the empty state, after showValue() has cleared m_current. The button
// invalidates the provider, and the new value comes back through m_watch, so nothing is reloaded
// from here directly.
void VersionHistorySheet::showMessage(char32_t glyph, const QString &title, const QString &message,
                                      const QString &action)
{
    m_current = versionMessageView(glyph, title, message, action, [this] {
        m_container.invalidate(versionHistoryProvider(versionHistoryKey(m_kind, m_itemId)));
    });
    m_body->addWidget(m_current, 1);
}

// Ignores a row that is no longer there, for instance when a reload has replaced the model by a
// shorter one.
void VersionHistorySheet::openVersion(int row)
{
    if (!m_model || row < 0 || row >= m_model->versions().size())
        return;
    // A copy, since a reload may delete the model while the preview is open.
    const models::EntityVersion version = m_model->versions()[row];
    toolkit::async::runDetached(
        [](VersionHistorySheet *self, toolkit::async::Lifetime::Guard alive, models::EntityVersion version)
            -> QCoro::Task<> {
            // Shared by the preview's callback and this coroutine, so it stays valid whichever
            // ends first. Going back or dismissing the surface leaves it false, and the list then
            // stays open.
            auto restored = std::make_shared<bool>(false);
            QCoro::Task<overlay::SurfaceResult> showing = overlay::showAdaptiveSurface(
                self,
                [self, version, restored](overlay::Surface &surface) -> QWidget * {
                    auto *frame = new FractionSheetFrame(nullptr, 0.90, 0.50, 0.95, &surface);
                    frame->setContent(new VersionPreviewSheet(
                        self->m_container, self->m_kind, self->m_itemId, version,
                        [&surface, restored] {
                            *restored = true;
                            surface.close(true);
                        },
                        [&surface] { surface.dismiss(); }, frame));
                    return frame;
                },
                overlay::SurfaceIntent::read);
            (void)co_await std::move(showing);
            // The list sheet may have been closed while the preview was up, so the guard is tested
            // before the member is read. The callback comes last because it may close the surface
            // this sheet is in.
            if (*restored && alive && self->m_onRestored)
                self->m_onRestored();
        }(this, m_lifetime.guard(), version),
        QStringLiteral("[VersionPreviewSheet] preview"));
}

// ---- the preview ---------------------------------------------------------------------------------

VersionPreviewSheet::VersionPreviewSheet(Container &container, VersionEntityType kind, QString itemId,
                                         models::EntityVersion version, std::function<void()> onRestored,
                                         std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_container(container), m_onRestored(std::move(onRestored)), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("versionPreviewSheet"));
    m_state.entityType = kind;
    m_state.entityId = std::move(itemId);
    // Copied and not moved, because the header below still reads the version's number and time.
    m_state.entry = version;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *back = detailIconButton(glyph::back, QStringLiteral("Back"), 20);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setMinimumTarget(48);
    back->setOnTap([this] {
        if (m_onBack)
            m_onBack();
    });
    column->addWidget(versionSheetHeader(back, QStringLiteral("Version ") + QString::number(version.version),
                             versionAgeOf(version.createdAt), this));
    column->addWidget(detailDivider(this));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 12, 16, 16);
    m_restore = new QPushButton(QStringLiteral("Restore this version"), footer);
    m_restore->setObjectName(QStringLiteral("restoreVersion"));
    m_restore->setIcon(QIcon());
    m_restore->setMinimumHeight(44);
    m_restore->setAccessibleName(QStringLiteral("Restore this version"));
    theme::setButtonVariant(m_restore, theme::ButtonVariant::filled);
    connect(m_restore, &QPushButton::clicked, this, [this] { confirmAndRestore(); });
    // A child of the button and not part of a layout, so setRestoring() has to place it by hand.
    m_spinner = new loading::LoadingSpinner(16, m_restore);
    m_spinner->setColor(QColor(Qt::white));
    m_spinner->hide();
    footerRow->addWidget(m_restore, 1);
    column->addWidget(footer);
    // Last, because it draws into m_scroll at once and reads the ids set at the top.
    load();
}

VersionPreviewSheet::~VersionPreviewSheet()
{
    // Ended before the members and child widgets are torn down, so a coroutine that resumes from
    // now on sees its guard as expired.
    m_lifetime.end();
}

// Serves both the first load and Retry. The state is set and drawn before the coroutine starts,
// which may reach its own showBody() within this call; the old error is cleared because it would
// otherwise hide a later success.
void VersionPreviewSheet::load()
{
    m_state.loading = true;
    m_state.error.reset();
    showBody();
    toolkit::async::runDetached(loadVersion(), QStringLiteral("VersionPreview: load"));
}

// Fetches the full version, hands it to the prepare function for its kind together with the
// current content if that is at hand, and redraws. Errors from the fetch or from the preparing end
// in the same message.
QCoro::Task<> VersionPreviewSheet::loadVersion()
{
    const auto alive = m_lifetime.guard();
    const QString id = m_state.entityId;
    const QString versionId = m_state.entry.id;
    try {
        if (m_state.entityType == VersionEntityType::note) {
            auto repository = m_container.read(repositories::noteRepositoryProvider);
            QCoro::Task<models::NoteVersionDetail> loading = repository->getNoteVersion(id, versionId);
            const models::NoteVersionDetail version = co_await std::move(loading);
            if (!alive)
                co_return;
            std::optional<models::Note> current;
            // Uses the notes already held and does not start the provider for the preview's sake.
            // If the note is not among them, the preview is prepared without a current version to
            // compare with.
            if (m_container.exists(notes::notesProvider)) {
                for (const models::Note &note : m_container.notifier(notes::notesProvider).current())
                    if (note.id == id)
                        current = note;
            }
            if (!current)
                appLog(QStringLiteral("[VersionPreviewSheet] Full note fetch for diff failed: not loaded"));
            prepareNotePreview(m_state, version, current);
        } else {
            auto repository = m_container.read(repositories::taskRepositoryProvider);
            QCoro::Task<models::TaskVersionDetail> loading = repository->getTaskVersion(id, versionId);
            const models::TaskVersionDetail version = co_await std::move(loading);
            if (!alive)
                co_return;
            const toolkit::state::AsyncValue<QList<Task>> active = m_container.read(tasks::tasksProvider);
            // A task list that has no value yet is passed as absent and not waited for, so the
            // preview does not depend on it.
            prepareTaskPreview(m_state, version, active.hasValue() ? std::optional(active.value()) : std::nullopt);
        }
    } catch (...) {
        // Tested before m_state is written, as the sheet may have closed while the fetch was
        // failing. The exception's text goes to the log; the user sees the fixed sentence.
        if (!alive)
            co_return;
        appLog(QStringLiteral("VersionPreview: load failed: ") + toolkit::async::describeException(std::current_exception()));
        m_state.error = QStringLiteral("Failed to load version. Check your connection and try again.");
    }
    if (!alive)
        co_return;
    m_state.loading = false;
    showBody();
}

QWidget *VersionPreviewSheet::blocksView(bool compact)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // The diff takes precedence; the plain document is drawn when there is none, with its blocks
    // all marked unchanged.
    if (m_state.diff) {
        const services::VersionBlockDiff &diff = *m_state.diff;
        if (diff.versionBlocks.empty() && diff.entries.empty()) {
            column->addWidget(new theme::TextLabel(QStringLiteral("No content in this version"),
                                                   theme::TextStyle{14, 400, 0, 1.4, theme::appColorsOf(this).textMuted}));
            return box;
        }
        // Status i belongs to block i. With two blocks and the statuses unchanged, modified,
        // removed, the loop draws block 0, block 1 and then an empty "removed" mark. The size
        // check skips a status that has no block to go with it.
        for (std::size_t i = 0; i < diff.entries.size(); ++i) {
            if (diff.entries[i] == services::BlockDiffStatus::removed)
                column->addWidget(new editor::DiffBlockView({}, services::BlockDiffStatus::removed));
            else if (i < diff.versionBlocks.size())
                column->addWidget(new editor::DiffBlockView(diff.versionBlocks[i], diff.entries[i]));
        }
        return box;
    }
    Q_UNUSED(compact);
    if (m_state.previewDocument) {
        // Blocks are looked for under "document" and then "children". If either is missing or of
        // another type, the box stays empty and no error is raised.
        const toolkit::json::Json *page = toolkit::json::member(*m_state.previewDocument, "document");
        const toolkit::json::Json *children = page && page->is_object() ? toolkit::json::member(*page, "children") : nullptr;
        if (children && children->is_array())
            for (const toolkit::json::Json &block : *children)
                column->addWidget(new editor::DiffBlockView(block, services::BlockDiffStatus::unchanged));
    }
    return box;
}

namespace {

// A plain label when the title is unchanged, otherwise a diff block. Both carry the same object
// name, so a lookup by name finds the title either way.
QWidget *versionTitleLine(const QString &title, bool changed, QWidget *context)
{
    auto *label = new theme::TextLabel(title, theme::TextStyle{20, 600, 0, 1.3, theme::appColorsOf(context).text});
    label->setObjectName(QStringLiteral("previewTitle"));
    label->setWordWrap(true);
    if (!changed)
        return label;
    // Wraps the title as a heading block so that it gets the same marking as changed body blocks.
    // "Plan" becomes type "heading" with level 2 and a delta of one insert, "Plan".
    toolkit::json::Json block{{"type", "heading"},
                              {"data", toolkit::json::Json{{"level", 2}, {"delta", toolkit::json::Json::array({toolkit::json::Json{{"insert", title.toStdString()}}})}}}};
    delete label;
    auto *marked = new editor::DiffBlockView(block, services::BlockDiffStatus::modified);
    marked->setObjectName(QStringLiteral("previewTitle"));
    return marked;
}

QWidget *versionAttributeRow(const QString &label, QWidget *value, QWidget *context)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *name = new theme::TextLabel(label, theme::TextStyle{13, 500, 0, 1.4, theme::appColorsOf(context).textMuted});
    // A common minimum width puts the values of successive rows in line, as long as a label fits
    // into 80 px.
    name->setMinimumWidth(80);
    layout->addWidget(name);
    layout->addWidget(value, 1);
    return row;
}

} // namespace

QWidget *VersionPreviewSheet::taskView(const models::TaskVersionDetail &version)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(versionTitleLine(version.title.isEmpty() ? QStringLiteral("Untitled") : version.title,
                                m_state.diff && m_state.diff->titleChanged, this));
    column->addSpacing(12);
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::TextStyle valueStyle{13, 400, 0, 1.4, colors.text};
    auto *attributes = new QVBoxLayout;
    attributes->setSpacing(8);
    if (version.priority && *version.priority != QLatin1String("none")) {
        // A word that is not a known priority gives no row at all. A successful match also means
        // the word is not empty, which the access to its first letter below relies on.
        const std::optional<models::TaskPriority> priority = models::enumFromWire<models::TaskPriority>(version.priority->toStdString());
        if (priority && *priority != models::TaskPriority::none) {
            QString word = *version.priority;
            word[0] = word[0].toUpper();
            auto *value = new theme::TextLabel(QStringLiteral("● ") + word,
                                               valueStyle.withColor(colors.priorityColor(*priority).value_or(colors.text)));
            attributes->addWidget(versionAttributeRow(QStringLiteral("Priority"), value, this));
        }
    }
    if (version.dueDate) {
        // Read as a task's due day is: a day without a time by its UTC date, a time by its local day.
        models::Task due;
        due.dueDate = version.dueDate;
        due.hasDueTime = version.hasDueTime;
        // The lambda supplies the local day for a due date with a time: 23:30 UTC on 10 May is
        // shown as 11 May to a user at UTC+2.
        const std::optional<toolkit::time::LocalDate> day = models::taskDueDay(due, [](const toolkit::time::Timestamp &t) {
            return toolkit::time::LocalDate::of(services::toLocalTime(t));
        });
        attributes->addWidget(versionAttributeRow(QStringLiteral("Due date"),
                                           new theme::TextLabel(dates::formatMonthDayYear(*day), valueStyle), this));
    }
    if (version.deadline) {
        // Taken by its UTC date, unlike a due time: midnight UTC on 10 May stays 10 May west of
        // UTC as well, where the local day would be 9 May.
        const auto f = version.deadline->toUtc().fields();
        attributes->addWidget(versionAttributeRow(QStringLiteral("Deadline"),
                                           new theme::TextLabel(dates::formatMonthDayYear({f.year, f.month, f.day}), valueStyle), this));
    }
    column->addLayout(attributes);
    // Decides on the heading alone. A diff without version blocks still goes to blocksView(),
    // which shows the removed marks or the "No content" line without "Description" above it.
    const bool hasBlocks = m_state.diff ? !m_state.diff->versionBlocks.empty() : m_state.previewDocument.has_value();
    if (m_state.diff || m_state.previewDocument) {
        column->addSpacing(16);
        if (hasBlocks) {
            column->addWidget(new theme::TextLabel(QStringLiteral("Description"), theme::TextStyle{13, 600, 0, 1.4, colors.textMuted}));
            column->addSpacing(8);
        }
        column->addWidget(blocksView(true));
    }
    column->addStretch(1);
    return box;
}

// An empty title is left out here, while taskView() puts "Untitled" in its place. With neither a
// diff nor a document, the "No content" line stands in for the body.
QWidget *VersionPreviewSheet::noteView(const models::NoteVersionDetail &version)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    if (!version.title.isEmpty()) {
        column->addWidget(versionTitleLine(version.title, m_state.diff && m_state.diff->titleChanged, this));
        column->addSpacing(12);
    }
    if (m_state.diff || m_state.previewDocument)
        column->addWidget(blocksView(false));
    else
        column->addWidget(new theme::TextLabel(QStringLiteral("No content in this version"),
                                               theme::TextStyle{14, 400, 0, 1.4, theme::appColorsOf(this).textMuted}));
    // Takes up the spare height, since the scroll area stretches its widget, and so keeps short
    // content at the top.
    column->addStretch(1);
    return box;
}

// Draws the body afresh from m_state. The order of the tests matters: a retry after an error shows
// the skeleton, and an error goes before whatever m_state.version holds.
void VersionPreviewSheet::showBody()
{
    QWidget *body = nullptr;
    if (m_state.loading) {
        body = loading::skeletonLinesView(QStringLiteral("this version"), {0.6, 0.9, 0.8, 0.5}, QMarginsF(16, 16, 16, 16));
    } else if (m_state.error) {
        body = versionMessageView(glyph::error, *m_state.error, QStringLiteral("Use Retry below."), QStringLiteral("Retry"),
                           [this] { load(); });
    } else if (const auto *task = std::get_if<models::TaskVersionDetail>(&m_state.version)) {
        body = taskView(*task);
    } else if (const auto *note = std::get_if<models::NoteVersionDetail>(&m_state.version)) {
        body = noteView(*note);
    } else {
        // Nothing to show yet, but the calls below need a widget.
        body = new QWidget;
    }
    body->setAutoFillBackground(false);
    m_scroll->setWidget(body);
}

// Keeps the flag, the button and the spinner in step; confirmAndRestore() tests the flag, so a
// restore under way cannot be started again from there.
void VersionPreviewSheet::setRestoring(bool restoring)
{
    m_restoring = restoring;
    m_restore->setEnabled(!restoring);
    m_restore->setText(restoring ? QStringLiteral("Restoring…") : QStringLiteral("Restore this version"));
    m_restore->setAccessibleName(restoring ? QStringLiteral("Restoring version") : QStringLiteral("Restore this version"));
    m_spinner->setVisible(restoring);
    // Centred anew on each call, because the button's height is known only after layout: at 44 px
    // the spinner sits 14 px from the top.
    m_spinner->move(12, (m_restore->height() - 16) / 2);
}

void VersionPreviewSheet::confirmAndRestore()
{
    if (m_restoring)
        return;
    toolkit::async::runDetached(
        [](VersionPreviewSheet *self, toolkit::async::Lifetime::Guard alive) -> QCoro::Task<> {
            QCoro::Task<bool> asking = overlay::showConfirmDialog(
                self, QStringLiteral("Restore version?"),
                QStringLiteral("This will revert to this version. Your current content will be saved as a snapshot first."),
                QStringLiteral("Restore"));
            const bool confirmed = co_await std::move(asking);
            // The sheet may have been closed while the question was open, so a yes alone is not
            // enough to call into it.
            if (!confirmed || !alive)
                co_return;
            self->restore();
        }(this, m_lifetime.guard()),
        QStringLiteral("VersionPreview: confirm"));
}

// Kept apart from the confirmation so that the retry offered after a failure runs at once, without
// asking again.
void VersionPreviewSheet::restore()
{
    toolkit::async::runDetached(runRestore(), QStringLiteral("VersionPreview: restore"));
}

QCoro::Task<> VersionPreviewSheet::runRestore()
{
    const auto alive = m_lifetime.guard();
    Container *container = &m_container;
    setRestoring(true);
    try {
        QCoro::Task<> restoring =
            restoreEntityVersion(*container, m_state.entityType, m_state.entityId, m_state.entry.id);
        co_await std::move(restoring);
    } catch (...) {
        // Kept as a pointer because it is used twice: for the log, and for the message shown to
        // the user. If the sheet has closed meanwhile, the log entry is all that remains of the
        // failure.
        const std::exception_ptr failure = std::current_exception();
        appLog(QStringLiteral("VersionPreview: restore failed: ") + toolkit::async::describeException(failure));
        if (!alive)
            co_return;
        // Frees the button before the error is shown, so the user can try again from either place.
        setRestoring(false);
        // The notice can outlast the sheet, so its retry carries the guard and does nothing once
        // the sheet is gone.
        feedback::showOperationError(*container, failure, [this, alive] {
            if (alive)
                restore();
        });
        co_return;
    }
    if (!alive)
        co_return;
    // Shown before the callback, which closes the surface that holds this sheet; nothing of the
    // sheet is used after it. The button stays disabled on success, so no second restore can start
    // while the sheet closes.
    feedback::showToast(*container, QStringLiteral("Version restored"));
    if (m_onRestored)
        m_onRestored();
}

// Returns true after a restore and false when the surface is dismissed without a result.
// `container` is held by reference throughout, so it has to outlive the surface.
QCoro::Task<bool> showVersionHistory(QWidget *context, Container &container, VersionEntityType kind, QString itemId)
{
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showAdaptiveSurface(
        context,
        [&container, kind, itemId](overlay::Surface &surface) -> QWidget * {
            auto *frame = new FractionSheetFrame(nullptr, 0.55, 0.30, 0.85, &surface);
            frame->setContent(new VersionHistorySheet(container, kind, itemId, [&surface] { surface.close(true); }, frame));
            return frame;
        },
        overlay::SurfaceIntent::read);
    const overlay::SurfaceResult result = co_await std::move(showing);
    co_return result && result->toBool();
}

} // namespace task_detail
