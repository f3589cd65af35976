/*
 * Shows everything that carries one tag as a single flat list of group headers and item rows. Two
 * watches drive the page: the tag list supplies the tag for the title and chip, and the tag's
 * contents fill the model and choose which page of the stack is visible. Both end in refresh(),
 * which brings the header in line with what is known so far. The delegate paints from the model's
 * roles alone, and opening a row reads its route from the same model. A retry only invalidates the
 * contents provider; the page itself changes when the watch reports.
 */
#include "app/features/tags/ui/tag_contents_page.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/features/tags/ui/tag_chips.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/api/api_error.h"
#include "app/features/tags/state/tag_units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tags {

namespace ts = toolkit::state;
using models::TagContentItem;
using models::TagContents;

namespace {

constexpr int kPageColumnWidth = 720;
constexpr int kHeaderPadding = 4; // in line with the groups' icons
constexpr char32_t kChevron = 0xF63B;

// Picks a group's list through a table of member pointers, without copying it. `kind` must be one
// of the keys below, as an unknown one yields a null member pointer that must not be applied. The
// reference points into `contents` and is valid only as long as that is.
const QList<TagContentItem> &itemsOf(const TagContents &contents, const QString &kind)
{
    static const QHash<QString, QList<TagContentItem> TagContents::*> lists{
        {QStringLiteral("task"), &TagContents::tasks},
        {QStringLiteral("note"), &TagContents::notes},
        {QStringLiteral("person"), &TagContents::people},
        {QStringLiteral("organization"), &TagContents::organizations},
        {QStringLiteral("project"), &TagContents::projects},
        {QStringLiteral("goal"), &TagContents::goals},
        {QStringLiteral("area"), &TagContents::areas},
        {QStringLiteral("habit"), &TagContents::habits},
    };
    return contents.*lists.value(kind);
}

} // namespace

// The order here is the order of the rows. Each kind has to be a key in itemsOf() too, and is also
// what the item routes are built from, so a new group needs its entry in both tables.
const QList<TagContentsGroupInfo> &tagContentsGroups()
{
    static const QList<TagContentsGroupInfo> groups{
        {QStringLiteral("Tasks"), QStringLiteral("task"), 0xE158, 0x046F84},
        {QStringLiteral("Notes"), QStringLiteral("note"), 0xEFAE, 0xCD6F03},
        {QStringLiteral("People"), QStringLiteral("person"), 0xF006C, 0x9B8369},
        {QStringLiteral("Organizations"), QStringLiteral("organization"), 0xEF0B, 0x54784A},
        {QStringLiteral("Projects"), QStringLiteral("project"), 0xF091, 0x8B5FAC},
        {QStringLiteral("Goals"), QStringLiteral("goal"), 0xF07B, 0x9A5D00},
        {QStringLiteral("Areas"), QStringLiteral("area"), 0xE6F7, 0x179698},
        {QStringLiteral("Habits"), QStringLiteral("habit"), 0xEEDD, 0x5E87D2},
    };
    return groups;
}

qint64 tagContentsTotalFor(const TagContents &contents, const QString &kind)
{
    // A total in the contents wins over the number of items held, which may be only part of them:
    // 3 items with a total of 12 give 12, and with no entry for the kind they give 3.
    const auto found = contents.totals.constFind(kind);
    return found != contents.totals.constEnd() ? *found : qint64(itemsOf(contents, kind).size());
}

QString tagContentsCountText(qsizetype shown, qint64 total)
{
    // A total equal to or below the shown number gives the plain number, so 5 shown of a stated 4
    // reads "5", not "5 of 4".
    return shown < total ? QString::number(shown) + QStringLiteral(" of ") + QString::number(total)
                         : QString::number(shown);
}

QString tagPageTitle(const std::optional<models::Tag> &tag, const std::optional<TagContents> &contents)
{
    // The tag from the tag list comes first, so a new name there shows even while the loaded
    // contents still hold the earlier one.
    if (tag)
        return QLatin1Char('#') + tag->name;
    if (contents)
        return QLatin1Char('#') + contents->tagName;
    return QStringLiteral("Tag");
}

// ---- model ---------------------------------------------------------------------------------

void TagContentsModel::setContents(const TagContents &contents)
{
    // All rows are replaced in one reset, which also ends the view's current item and selection.
    // Row numbers and indexes taken before this call must not be used after it.
    beginResetModel();
    m_rows.clear();
    for (const TagContentsGroupInfo &group : tagContentsGroups()) {
        const QList<TagContentItem> &items = itemsOf(contents, group.kind);
        // A group without items gets no header either, so each header is followed by at least one
        // item row.
        if (items.isEmpty())
            continue;
        // The group colours are written without alpha; this QColor constructor ignores the alpha
        // part and makes them opaque.
        const QColor color(group.color);
        m_rows.append({true, group.label, {}, tagContentsCountText(items.size(), tagContentsTotalFor(contents, group.kind)),
                       color, group.icon, {}});
        // Items take their group's colour and leave the count empty. An item whose kind and id
        // give no path gets "/" as its route, so RouteRole is empty for headers only where a path
        // is found or replaced.
        for (const TagContentItem &item : items)
            m_rows.append({false, item.name, item.subtitle.value_or(QString()), {}, color, 0,
                           entities::entityRoutePath(group.kind, item.id).value_or(QStringLiteral("/"))});
    }
    endResetModel();
}

int TagContentsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has children only under the invalid root index; rows themselves report none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TagContentsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::AccessibleTextRole:
        // Joins what is painted as separate texts, so a header is read as "Tasks, 3 of 12" and an
        // item as its name, then its subtitle if it has one.
        return row.header ? row.text + QStringLiteral(", ") + row.count
                          : (row.subtitle.isEmpty() ? row.text : row.text + QStringLiteral(", ") + row.subtitle);
    case HeaderRole:
        return row.header;
    case SubtitleRole:
        return row.subtitle;
    case ColorRole:
        return row.color;
    case IconRole:
        return quint32(row.icon);
    case CountRole:
        return row.count;
    case RouteRole:
        return row.route;
    default:
        return {};
    }
}

// ---- delegate ------------------------------------------------------------------------------

QSize TagContentsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Later headers carry the 16 px gap to the group before inside their own height, 56 px against
    // 40 for the first row. Items take 52 px with a subtitle and 44 without. paint() relies on
    // these heights, so the two change together.
    if (index.data(TagContentsModel::HeaderRole).toBool())
        return {option.rect.width(), index.row() == 0 ? kHeaderHeight : kHeaderHeight + 16};
    return {option.rect.width(),
            index.data(TagContentsModel::SubtitleRole).toString().isEmpty() ? kRowHeight - 8 : kRowHeight};
}

void TagContentsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const theme::AppColors colors = theme::appColorsOf(option.widget);
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QColor color = index.data(TagContentsModel::ColorRole).value<QColor>();
    // The view uses one painter for all rows, so both ways out of this method, the header's early
    // return and the end, must restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The header band is measured from the row's bottom, so it is 24 px high in both sizes: from 8
    // to 32 in a 40 px row, from 24 to 48 in a 56 px one.
    if (index.data(TagContentsModel::HeaderRole).toBool()) {
        // The 16 px under the group before sits above this header.
        const QRect row = option.rect.adjusted(4, option.rect.height() - kHeaderHeight + 8, -4, -8);
        painter->drawPixmap(QPoint(row.left(), row.center().y() - 8),
                            icons::pixmap(index.data(TagContentsModel::IconRole).toUInt(), 16, color, dpr));
        const QFont labelFont = theme::TextStyle{14, 700, 0.3}.font();
        painter->setFont(labelFont);
        painter->setPen(colors.text);
        const QString label = index.data(Qt::DisplayRole).toString();
        const int labelX = row.left() + 16 + 4;
        // The label's measured width places the count 8 px after it, so the count follows the
        // label instead of standing in a fixed column.
        const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(label);
        painter->drawText(QRect(labelX, row.top(), labelWidth + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        painter->setFont(theme::TextStyle{11, 500}.font());
        painter->setPen(colors.textMuted);
        painter->drawText(QRect(labelX + labelWidth + 8, row.top(), 120, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(TagContentsModel::CountRole).toString());
        painter->restore();
        return;
    }
    const QRect row = option.rect;
    // Keyboard focus gets the same tint as the pointer, so the row that would open is visible
    // either way.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QColor hover = colors.text;
        hover.setAlphaF(0.03);
        painter->setPen(Qt::NoPen);
        painter->setBrush(hover);
        painter->drawRoundedRect(QRectF(row), 6, 6);
    }
    const QRect inner = row.adjusted(8, 8, -8, -8);
    QColor bar = color;
    bar.setAlphaF(0.8);
    painter->setPen(Qt::NoPen);
    painter->setBrush(bar);
    // The bar is 28 px high and centred, which just fits the 28 px that a 44 px row keeps inside
    // its 8 px margins.
    painter->drawRoundedRect(QRectF(inner.left(), inner.center().y() - 14, 4, 28), 2, 2);
    const int textLeft = inner.left() + 4 + 8;
    // Leaves 18 px for the chevron and 8 px before it, so long names and subtitles are elided
    // before they reach the glyph.
    const int textRight = inner.right() - 18 - 8;
    const QString subtitle = index.data(TagContentsModel::SubtitleRole).toString();
    const QFont nameFont = theme::TextStyle{14, 400, 0.25}.font();
    const QFontMetrics nameMetrics(nameFont);
    painter->setFont(nameFont);
    painter->setPen(colors.text);
    // A lone name is centred in the row; with a subtitle it moves to the top edge and the subtitle
    // follows 2 px below it.
    const int nameTop = subtitle.isEmpty() ? inner.center().y() - nameMetrics.height() / 2 : inner.top();
    painter->drawText(QRect(textLeft, nameTop, textRight - textLeft, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRight - textLeft));
    if (!subtitle.isEmpty()) {
        const QFont subFont = theme::TextStyle{12, 400}.font();
        QColor muted = colors.text;
        muted.setAlphaF(0.7);
        painter->setFont(subFont);
        painter->setPen(muted);
        painter->drawText(QRect(textLeft, nameTop + nameMetrics.height() + 2, textRight - textLeft, QFontMetrics(subFont).height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(subFont).elidedText(subtitle, Qt::ElideRight, textRight - textLeft));
    }
    QColor chevron = colors.text;
    chevron.setAlphaF(0.4);
    QPixmap glyph = icons::pixmap(kChevron, 18, chevron, dpr);
    // Mirrored in right-to-left layouts, so that the chevron points along the reading direction.
    if (option.direction == Qt::RightToLeft)
        glyph = glyph.transformed(QTransform::fromScale(-1, 1));
    painter->drawPixmap(QPoint(inner.right() - 18, inner.center().y() - 9), glyph);
    painter->restore();
}

// ---- page ----------------------------------------------------------------------------------

TagContentsPage::TagContentsPage(ts::Container &container, QString tagId, QWidget *parent)
    : QWidget(parent), m_container(container), m_tagId(std::move(tagId)), m_watch(container)
{
    setObjectName(QStringLiteral("tagContentsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    structure::PageHeader::Inputs header;
    // Neither the tag nor its contents are known yet, so this gives the plain "Tag" until
    // refresh() sets a better title.
    header.title = tagPageTitle(std::nullopt, std::nullopt);
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/tasks/today"), false};
    header.sidebarRoom = true;
    header.horizontalPadding = kHeaderPadding;

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    // The header stands in the groups' column, as on the other pages of one column.
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);
    m_stack = new QStackedWidget(column);
    columnLayout->addWidget(m_stack);

    loading::SkeletonRow skeletonRow;
    skeletonRow.subtitleWidth = 120;
    skeletonRow.padding = QMarginsF(0, 8, 0, 8);
    m_loading = loading::skeletonListView(QStringLiteral("content"), skeletonRow, 6);
    m_stack->addWidget(m_loading);

    m_errorPage = new QWidget(m_stack);
    m_errorPage->setObjectName(QStringLiteral("tagContentsError"));
    auto *errorColumn = new QVBoxLayout(m_errorPage);
    errorColumn->addStretch(1);
    // The theme is looked up from the parent when there is one, and the light theme stands in when
    // none is found, so the icon has a colour in either case.
    const theme::Theme *themed = theme::themeOf(parent ? parent : this);
    auto *icon = new QLabel(m_errorPage);
    icon->setPixmap(icons::pixmap(0xF712, 40, (themed ? *themed : theme::buildLightTheme()).scheme.error, devicePixelRatioF()));
    errorColumn->addWidget(icon, 0, Qt::AlignHCenter);
    errorColumn->addSpacing(8);
    auto *title = new theme::TextLabel(QStringLiteral("Could not load tag"), theme::TextStyle{16, 500}, m_errorPage);
    errorColumn->addWidget(title, 0, Qt::AlignHCenter);
    errorColumn->addSpacing(4);
    theme::TextStyle messageStyle{12, 400};
    QColor muted = theme::appColorsOf(parent ? parent : this).text;
    muted.setAlphaF(0.7);
    messageStyle.color = muted;
    // Empty until showError() fills in the failure's own message.
    m_errorMessage = new theme::TextLabel(QString(), messageStyle, m_errorPage);
    m_errorMessage->setObjectName(QStringLiteral("tagContentsErrorMessage"));
    m_errorMessage->setAlignment(Qt::AlignCenter);
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setContentsMargins(16, 0, 16, 0);
    errorColumn->addWidget(m_errorMessage);
    errorColumn->addSpacing(12);
    auto *retryButton = new QPushButton(QStringLiteral("Retry"), m_errorPage);
    retryButton->setObjectName(QStringLiteral("tagContentsRetry"));
    theme::setButtonVariant(retryButton, theme::ButtonVariant::outlined);
    connect(retryButton, &QPushButton::clicked, this, [this] { retry(); });
    errorColumn->addWidget(retryButton, 0, Qt::AlignHCenter);
    errorColumn->addStretch(2);
    m_stack->addWidget(m_errorPage);

    logo::EmptyStateOptions empty;
    empty.icon = 0xF14C;
    empty.iconSize = 64;
    empty.title = QStringLiteral("No tagged items");
    empty.subtitle = QStringLiteral("Nothing in your workspace carries this tag yet. Apply the tag to tasks, notes, "
                                    "people, or organizations to see them here.");
    m_empty = new logo::EmptyStateView(empty, m_stack);
    m_empty->setObjectName(QStringLiteral("tagContentsEmpty"));
    m_stack->addWidget(m_empty);

    m_model = new TagContentsModel(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("tagContentsList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TagContentsDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    // Neither the list nor its viewport fills its background, so the page's own surface shows
    // between and behind the painted rows.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { openRow(index.row()); });
    m_stack->addWidget(m_list);

    auto *frame = new structure::PageBodyFrame(container, column, {kPageColumnWidth, 16}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);

    // The watches come after all widgets and the model, because their callbacks use m_header,
    // m_stack and m_model without checking them.
    m_watch.on(tagsProvider, [this](const ts::AsyncValue<QList<models::Tag>> &value) {
        // Cleared first, so a tag missing from the new list, or a list without a value, leaves no
        // stale tag behind; refresh() then takes the chip away.
        m_tag.reset();
        if (const QList<models::Tag> *list = value.valueOrNull())
            for (const models::Tag &tag : *list)
                if (tag.id == m_tagId) {
                    m_tag = tag;
                    break;
                }
        refresh();
    });
    m_watch.on(tagContentsProvider(m_tagId), [this](const ts::AsyncValue<TagContents> &value) {
        // A reload keeps the contents it had, unless the tag is gone (merged away or deleted).
        const bool gone = value.hasError() && !value.isLoading()
                          && api::AppFailure::from(value.error()->exception).kind() == api::FailureKind::notFound;
        // Has to come before the test for a value, because a failed reload can still carry the
        // earlier contents. With any other failure those contents win and the list stays; the
        // error branch further down is reached only when there are none.
        if (gone) {
            showError(value.error()->exception);
        } else if (const TagContents *contents = value.valueOrNull()) {
            // Kept for the title. Later errors and reloads do not clear it, so the header can
            // still name the tag while the error page shows.
            m_contents = *contents;
            m_model->setContents(*contents);
            // Counts the items held, not the totals. The model skips groups without items in the
            // same way, so a total of 12 with no items leads to the empty page, not to a blank
            // list.
            qsizetype count = 0;
            for (const TagContentsGroupInfo &group : tagContentsGroups())
                count += itemsOf(*contents, group.kind).size();
            m_shown = count == 0 ? Shown::empty : Shown::list;
            m_stack->setCurrentWidget(count == 0 ? m_empty : static_cast<QWidget *>(m_list));
        } else if (value.hasError()) {
            showError(value.error()->exception);
        } else {
            // Neither contents nor an error: the first load is still running.
            m_shown = Shown::loading;
            m_stack->setCurrentWidget(m_loading);
        }
        // Needed in every branch, since the title falls back to the contents' name while the tag
        // itself is unknown.
        refresh();
    });
}

// m_watch is the last member and so is destroyed first, before m_tag, m_contents and the other
// members its callbacks use. Members added later belong above it.
TagContentsPage::~TagContentsPage() = default;

// Brings the header in line with m_tag and m_contents, in three cases. With a tag and a chip, the
// chip is updated in place; with only one of the two, the header is given new inputs; with
// neither, only the title changes.
void TagContentsPage::refresh()
{
    const QString title = tagPageTitle(m_tag, m_contents);
    if (m_tag && m_chip) {
        m_chip->setTag(*m_tag);
    } else if (m_tag.has_value() != (m_chip != nullptr)) {
        // The chip comes and goes with the tag: the header takes its views anew.
        structure::PageHeader::Inputs header;
        // The inputs are handed over as a whole, so the back target, sidebar room and padding
        // repeat the constructor's values. Changing them in one place only would make the header
        // shift when the chip appears or goes.
        header.title = title;
        header.back = structure::PageHeader::BackConfig{QStringLiteral("/tasks/today"), false};
        header.sidebarRoom = true;
        header.horizontalPadding = kHeaderPadding;
        // Also resets m_chip to null when the tag is gone, so the next call does not try to update
        // a chip that the header no longer shows.
        m_chip = m_tag ? new TagChip(*m_tag, false) : nullptr;
        header.leading = m_chip;
        m_header->setInputs(header);
    }
    // Set in all cases, as updating the chip in place does not touch the header's title.
    m_header->titleLabel()->setText(title);
}

void TagContentsPage::showError(const std::exception_ptr &error)
{
    // The model keeps its rows behind the error page; the next contents replace them.
    m_errorMessage->setText(api::AppFailure::from(error).message());
    m_shown = Shown::error;
    m_stack->setCurrentWidget(m_errorPage);
}

void TagContentsPage::openRow(int row)
{
    const QModelIndex index = m_model->index(row);
    // A row outside the model gives an invalid index, so any number may be passed in. Headers have
    // no page to open.
    if (!index.isValid() || index.data(TagContentsModel::HeaderRole).toBool())
        return;
    const auto navigator = m_container.read(entities::entityNavigatorProvider);
    // Without a navigator, or with one that has no push function, opening a row does nothing.
    if (navigator && navigator->push)
        navigator->push(index.data(TagContentsModel::RouteRole).toString());
}

void TagContentsPage::retry()
{
    m_container.invalidate(tagContentsProvider(m_tagId));
}

} // namespace tags
