/*
 * Shows the archived habits as painted rows and acts on clicks at their painted buttons. The rows
 * hold no child widgets: the delegate draws "Restore" and "Delete" at rectangles from buttonRect,
 * and the list view asks the page for the same rectangles to turn a click into restore or remove.
 * Both start a detached change through habitMutationsProvider and leave the model alone; the rows
 * change when the watch on archivedHabitsProvider hands over a new list, which also switches
 * between the list and the empty state.
 */
#include "app/features/habits/ui/habit_archive_page.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_rows.h"
#include "toolkit/async/detached.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

namespace {

constexpr int kArchiveRowHeight = 60;
constexpr int kArchiveColumnWidth = 720;
const QString kRestore = QStringLiteral("Restore");
const QString kDelete = QStringLiteral("Delete");

// Measured back from the row's right edge, so Delete stays at the edge and Restore sits 4 px to
// its left. In a row from x 0 to 719, with text widths of 40 for Delete and 50 for Restore, the
// buttons are 64 and 74 px wide and start at 647 and 569. Any part but remove gets the Restore
// rectangle. Painting and hit testing both come here, so a change moves them together.
QRect buttonRect(const QRect &row, HabitArchivePage::Part part, const QFontMetrics &metrics)
{
    const int deleteWidth = metrics.horizontalAdvance(kDelete) + 24;
    const int restoreWidth = metrics.horizontalAdvance(kRestore) + 24;
    const int top = row.center().y() - 16;
    if (part == HabitArchivePage::Part::remove)
        return QRect(row.right() - 8 - deleteWidth, top, deleteWidth, 32);
    return QRect(row.right() - 8 - deleteWidth - 4 - restoreWidth, top, restoreWidth, 32);
}

// The button widths depend on this font, so paint and partRect must both use it, or clicks would
// miss the drawn words.
QFont buttonFont(const QWidget *widget)
{
    QFont font = widget ? widget->font() : QFont();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

class ArchiveDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), kArchiveRowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Another model type, or a row past the end of the habits, leaves the row blank rather
        // than reading outside the list.
        const auto *model = dynamic_cast<const HabitRowsModel *>(index.model());
        if (!model || index.row() >= model->habits().size())
            return;
        const Habit &habit = model->habits().at(index.row());
        const theme::AppColors colors = theme::appColorsOf(option.widget);
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor color = displayColor(habit);
        // A catalogue entry is drawn by code point when it has one and by name otherwise; a stored
        // value without an entry falls back to the check circle.
        const std::optional<pickers::IconCatalogueEntry> icon = pickers::iconEntryForStoredValue(habit.icon);
        const QPixmap glyph = icon ? (icon->codePoint ? icons::pixmap(icon->codePoint, 22, color)
                                                      : icons::namedPixmap(icon->iconName, 22, color))
                                   : icons::namedPixmap(QStringLiteral("check_circle"), 22, color);
        painter->drawPixmap(row.left() + 12, row.center().y() - 11, glyph);
        const QFont buttons = buttonFont(option.widget);
        const QFontMetrics buttonMetrics(buttons);
        const QRect restore = buttonRect(row, HabitArchivePage::Part::restore, buttonMetrics);
        QFont title = option.widget ? option.widget->font() : QFont();
        title.setPixelSize(14);
        title.setWeight(QFont::Medium);
        QFont small = title;
        small.setPixelSize(12);
        small.setWeight(QFont::Normal);
        // The text starts past a 12 px margin, the 22 px icon and another 12 px, and ends 8 px
        // before Restore. With Restore at 569 in a row starting at 0 that leaves 569 - 8 - 46 =
        // 515 px; in a very narrow row the width stops at 0 instead of going negative.
        const int textLeft = row.left() + 46;
        const int textWidth = std::max(0, restore.left() - 8 - textLeft);
        painter->setFont(title);
        painter->setPen(colors.text);
        painter->drawText(QRect(textLeft, row.top() + 10, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(habit.title, Qt::ElideRight, textWidth));
        painter->setFont(small);
        painter->setPen(colors.textMuted);
        painter->drawText(QRect(textLeft, row.top() + 31, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(habitScheduleText(habit), Qt::ElideRight, textWidth));
        painter->setFont(buttons);
        painter->setPen(colors.accent);
        painter->drawText(restore, Qt::AlignCenter, kRestore);
        painter->setPen(QColor(0xB0432A));
        painter->drawText(buttonRect(row, HabitArchivePage::Part::remove, buttonMetrics), Qt::AlignCenter, kDelete);
        painter->setPen(QPen(colors.border, 1));
        painter->drawLine(row.bottomLeft() + QPoint(12, 0), row.bottomRight());
        painter->restore();
    }
};

// The list view whose clicks land on a row's buttons.
class ArchiveList final : public QListView {
public:
    ArchiveList(HabitArchivePage &page, QWidget *parent) : QListView(parent), m_page(page) {}

protected:
    // indexAt, partRect and the event position all use viewport coordinates, so they compare
    // directly, also when the list is scrolled. A release elsewhere on a row, such as in the gap
    // between the buttons, does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !index.isValid())
            return;
        for (const HabitArchivePage::Part part : {HabitArchivePage::Part::restore, HabitArchivePage::Part::remove})
            if (m_page.partRect(index.row(), part).contains(event->position().toPoint())) {
                if (part == HabitArchivePage::Part::restore)
                    m_page.restore(index.row());
                else
                    m_page.remove(index.row());
                return;
            }
    }

private:
    HabitArchivePage &m_page;
};

} // namespace

HabitArchivePage::HabitArchivePage(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("habitArchivePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Archived habits");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    columnLayout->addWidget(new structure::PageHeader(container, header, column));
    m_stack = new QStackedWidget(column);
    columnLayout->addWidget(m_stack, 1);
    logo::EmptyStateOptions empty;
    empty.icon = char32_t(0xF134);
    empty.title = QStringLiteral("No archived habits");
    m_empty = new logo::EmptyStateView(empty, m_stack);
    // The first page added to a stack becomes the current one, so the empty state shows until the
    // watch delivers a list.
    m_stack->addWidget(m_empty);
    m_list = new ArchiveList(*this, m_stack);
    m_list->setObjectName(QStringLiteral("archivedHabitsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setAutoFillBackground(false);
    // A view does not take ownership of its model or delegate; the parent given here and below
    // frees them with the list.
    m_model = new HabitRowsModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ArchiveDelegate(m_list));
    m_stack->addWidget(m_list);
    auto *frame = new structure::PageBodyFrame(container, column, {kArchiveColumnWidth, 16}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);
    // Comes after the widgets, as the callback uses the model, the stack and both of its pages.
    m_watch.on(archivedHabitsProvider, [this](const QList<Habit> &archived) {
        m_model->setHabits(archived);
        m_stack->setCurrentWidget(archived.isEmpty() ? m_empty : static_cast<QWidget *>(m_list));
    });
}

// m_watch is declared last and so destroyed first, ahead of the child widgets its callback uses,
// which ~QWidget deletes.
HabitArchivePage::~HabitArchivePage()
{
    m_lifetime.end();
}

QStringList HabitArchivePage::shownTitles() const
{
    QStringList titles;
    for (const Habit &habit : m_model->habits())
        titles << habit.title;
    return titles;
}

// visualRect tells where the row is now, so the result holds only until the next scroll, resize or
// change of the list.
QRect HabitArchivePage::partRect(int row, Part part) const
{
    return buttonRect(m_list->visualRect(m_model->index(row)), part, QFontMetrics(buttonFont(m_list)));
}

// A row outside the list is ignored. The call does not wait for the change; the row goes once the
// watch delivers a list without it.
void HabitArchivePage::restore(int row)
{
    if (row < 0 || row >= m_model->habits().size())
        return;
    toolkit::async::runDetached(
        m_container.notifier(habitMutationsProvider).setArchived(m_model->habits().at(row).id, false),
        QStringLiteral("[HabitArchivePage] restore"));
}

void HabitArchivePage::remove(int row)
{
    if (row < 0 || row >= m_model->habits().size())
        return;
    // The coroutine takes what it needs as parameters, which live in its frame, because captures
    // would die with the temporary lambda while the dialog is still open. The id is read before
    // the question is asked, so rows that shift meanwhile cannot redirect the delete: if row 0
    // goes while the dialog is about row 2, row 2 is then another habit, yet the id still names
    // the one asked about. The container is held by reference and must outlive the dialog and the
    // delete.
    toolkit::async::runDetached(
        [](QPointer<QWidget> self, ts::Container &container, QString id) -> QCoro::Task<> {
            const bool confirmed = co_await overlay::showConfirmDialog(
                self, QStringLiteral("Delete habit?"),
                QStringLiteral("This removes the habit and all its check-in history for good."), kDelete, true);
            if (!confirmed)
                co_return;
            // Needs nothing of the page, just the container and the id.
            co_await container.notifier(habitMutationsProvider).remove(id);
        }(QPointer<QWidget>(this), m_container, m_model->habits().at(row).id),
        QStringLiteral("[HabitArchivePage] delete"));
}

} // namespace habits
