/*
 * Builds the page body that its derived screens share and switches one QStackedWidget between the
 * loading, error, empty, no-match and list pages. A derived class decides in refresh() which page
 * is due and calls the matching show method, which also sets the header line, the action buttons
 * and the "Add" row to fit. Two paths lead to refresh(): a new search text calls it directly,
 * while scheduleRefresh() collects changes into one call on the next turn of the event loop. Since
 * refresh() is pure virtual, the constructor only builds the widgets, and the first page has to be
 * chosen by the derived class.
 */
#include "app/features/people/ui/people_list_page.h"

#include "app/components/add_buttons/ui/add_row.h"
#include "app/components/controls/ui/square_icon_toggle.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/sync/refresh_all.h"
#include "app/features/people/ui/people_list_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr int kPageWidth = 720;
constexpr int kSideInset = 16;
constexpr char32_t kSearchGlyph = 0xE567;
constexpr char32_t kSearchOffGlyph = 0xE568;
constexpr auto kFocusDelay = std::chrono::milliseconds(200);

} // namespace

// texts is moved into m_texts in the initializer list, so the body reads m_texts only. The "Add"
// row comes in ready made and gets its parent further down, while makeSort is called once with the
// action row as parent.
PeopleListPage::PeopleListPage(ts::Container &container, Texts texts, loading::SkeletonRow skeletonRow,
                               std::function<QWidget *(QWidget *parent)> makeSort, add_buttons::AddRow *addRow,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_texts(std::move(texts)), m_addRow(addRow)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_actions = new QWidget;
    auto *actionRow = new QHBoxLayout(m_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    m_toggle = new controls::SquareIconToggle(kSearchGlyph, m_texts.searchLabel, [this] { toggleSearch(); }, false,
                                              m_actions);
    m_toggle->setObjectName(QStringLiteral("peopleSearchToggle"));
    actionRow->addWidget(m_toggle);
    m_sort = makeSort(m_actions);
    actionRow->addWidget(m_sort);

    structure::PageHeader::Inputs header;
    header.title = m_texts.title;
    header.subtitle = m_texts.emptyLine;
    header.trailing = m_actions;
    header.sidebarRoom = true;
    // In line with the rows' avatars.
    header.horizontalPadding = 12;
    m_header = new structure::PageHeader(container, header, column);
    layout->addWidget(m_header);

    overlay::AppSearchFieldOptions search;
    search.hint = m_texts.searchHint;
    search.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(std::move(search), column);
    m_search->setObjectName(QStringLiteral("peopleSearch"));
    m_search->hide();
    layout->addWidget(m_search);

    // Its "+" circle in line with the avatars below.
    auto *addRowBox = new QHBoxLayout;
    addRowBox->setContentsMargins(4, 0, 0, 0);
    m_addRow->setParent(column);
    addRowBox->addWidget(m_addRow);
    layout->addLayout(addRowBox);

    m_stack = new QStackedWidget(column);
    layout->addWidget(m_stack, 1);

    // The placeholder rows stand where the rows will, from the top.
    m_loading = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(loading::skeletonListView(m_texts.loadingLabel, skeletonRow, 5));
    loadingColumn->addStretch(1);
    m_stack->addWidget(m_loading);

    m_errorPage = new QWidget(m_stack);
    // Gives the page an empty layout, which showError() relies on when it adds its view through
    // layout().
    new QVBoxLayout(m_errorPage);
    m_stack->addWidget(m_errorPage);

    // The container's address goes into the coroutine's own frame before the first suspension, and
    // nothing after co_await touches the page. Both pull-to-refresh wrappers below take this same
    // callable.
    const auto refreshAll = [this]() -> QCoro::Task<> {
        ts::Container *held = &m_container;
        QCoro::Task<> refreshing = held->notifier(core::sync::refreshAllProvider).refresh();
        co_await std::move(refreshing);
    };

    // The empty state pulls to refresh too: it scrolls, if only by the pull.
    auto *emptyScroll = new QScrollArea;
    emptyScroll->setFrameShape(QFrame::NoFrame);
    emptyScroll->setWidgetResizable(true);
    // Lets the page's own background show through instead of the scroll area's fill.
    emptyScroll->viewport()->setAutoFillBackground(false);
    logo::EmptyStateOptions empty;
    empty.icon = m_texts.emptyIcon;
    empty.iconSize = m_texts.emptyIconSize;
    empty.title = m_texts.emptyTitle;
    empty.subtitle = m_texts.emptyText;
    m_empty = new logo::EmptyStateView(empty);
    m_empty->setObjectName(QStringLiteral("peopleEmpty"));
    emptyScroll->setWidget(m_empty);
    m_emptyPage = new structure::PullToRefresh(refreshAll, emptyScroll, m_stack);
    m_stack->addWidget(m_emptyPage);

    m_noMatch = new QWidget(m_stack);
    auto *noMatch = new QVBoxLayout(m_noMatch);
    noMatch->addStretch(1);
    noMatch->addWidget(new feedback::GlyphView(kSearchOffGlyph, 48,
                                               [](const QWidget *w) { return theme::appColorsOf(w).textFaint; }, m_noMatch),
                       0, Qt::AlignHCenter);
    noMatch->addSpacing(12);
    theme::TextStyle muted;
    muted.size = 14;
    muted.color = theme::appColorsOf(this).textMuted;
    m_noMatchText = new theme::TextLabel(QString(), muted, m_noMatch);
    m_noMatchText->setObjectName(QStringLiteral("peopleNoMatch"));
    m_noMatchText->setAlignment(Qt::AlignHCenter);
    m_noMatchText->setWordWrap(true);
    noMatch->addWidget(m_noMatchText);
    // With one part of stretch above and two below, the message sits higher than the middle: 300
    // px to spare become 100 above and 200 below.
    noMatch->addStretch(2);
    m_stack->addWidget(m_noMatch);

    m_list = new PeopleListView(container);
    m_listPage = new structure::PullToRefresh(refreshAll, m_list, m_stack);
    m_stack->addWidget(m_listPage);

    m_frame = new structure::PageBodyFrame(container, column, {kPageWidth, kSideInset}, this);
    m_frame->setPageScroll(m_list);
    outer->addWidget(m_frame, 1);
}

PeopleListPage::~PeopleListPage()
{
    // Ended in the destructor's body, before this class's members and the child widgets go. The
    // derived class's own members are already destroyed by then.
    m_lifetime.end();
}

// Flips m_searchShown first, since the button's face, the field's visibility and a refresh set off
// from here go by the new value.
void PeopleListPage::toggleSearch()
{
    m_searchShown = !m_searchShown;
    m_toggle->setFace(m_searchShown ? kSearchOffGlyph : kSearchGlyph,
                      m_searchShown ? QStringLiteral("Hide search") : m_texts.searchLabel, m_searchShown);
    m_search->setVisible(m_searchShown);
    if (m_searchShown) {
        // The timer goes with the screen, so a screen gone by then takes no focus.
        m_focusLater.start(kFocusDelay, [this] {
            if (m_searchShown)
                m_search->lineEdit()->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    m_focusLater.cancel();
    // Hiding the search always shows everything again.
    m_search->setText(QString());
    // Clears the query whether or not setText() has already reported the change; if it has, the
    // texts are equal and this call returns at once.
    setQuery(QString());
}

void PeopleListPage::setQuery(const QString &text)
{
    // An unchanged text causes no refresh, which also ends the round trip when the field reports a
    // text that was set from here.
    if (text == m_query)
        return;
    m_query = text;
    // The refresh below covers a scheduled one too. Its timer still fires, but flushRefresh()
    // finds the flag down and does nothing.
    m_refreshPending = false;
    refresh();
}

// If three watches fire in one turn, the first raises the flag and posts the timer, the other two
// return, and refresh() runs once.
void PeopleListPage::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { flushRefresh(); });
}

void PeopleListPage::flushRefresh()
{
    if (!m_refreshPending)
        return;
    // Lowered before refresh() runs, so a change that arrives during the refresh can schedule
    // another one.
    m_refreshPending = false;
    refresh();
}

// Brings back the subtitle and the "Add" row, which the loading and error pages hide.
void PeopleListPage::setChrome(bool listShown, const QString &line)
{
    m_header->subtitleLabel()->setVisible(true);
    m_header->subtitleLabel()->setText(line);
    m_actions->setVisible(listShown);
    m_addRow->setVisible(true);
    // Without a list its search closes as well. If a text was still typed, clearing it runs
    // refresh() inside this call; m_searchShown is already false by then, so a nested setChrome()
    // does not toggle the search back.
    if (!listShown && m_searchShown)
        toggleSearch();
}

// Leaves the search field and the query alone, so the same search is still in force when rows
// arrive.
void PeopleListPage::showLoading()
{
    m_shown = Shown::loading;
    m_stack->setCurrentWidget(m_loading);
    m_header->subtitleLabel()->setVisible(false);
    m_actions->setVisible(false);
    m_addRow->setVisible(false);
}

void PeopleListPage::showError(const std::exception_ptr &error, std::function<void()> retry)
{
    m_shown = Shown::error;
    // Only one error view is kept. Deleting the old one also takes it out of the layout, and on
    // the first error the pointer is null, which delete accepts.
    delete m_errorContent;
    m_errorContent = new feedback::ErrorView(error, std::move(retry), false, m_errorPage);
    m_errorPage->layout()->addWidget(m_errorContent);
    m_stack->setCurrentWidget(m_errorPage);
    m_header->subtitleLabel()->setVisible(false);
    m_actions->setVisible(false);
    m_addRow->setVisible(false);
}

void PeopleListPage::showEmpty()
{
    m_shown = Shown::empty;
    // The list view and its search go with the last row.
    setChrome(false, m_texts.emptyLine);
    m_stack->setCurrentWidget(m_emptyPage);
}

void PeopleListPage::showNoMatch(const QString &countLine, const QString &text)
{
    m_shown = Shown::noMatch;
    // The actions stay visible although no row is, because the search toggle among them is the way
    // back to the full list.
    setChrome(true, countLine);
    m_noMatchText->setText(text);
    m_stack->setCurrentWidget(m_noMatch);
}

void PeopleListPage::showList(const QString &countLine, QList<PeopleListRow> rows, bool draggable)
{
    m_shown = Shown::list;
    setChrome(true, countLine);
    m_list->setDraggable(draggable);
    // The rows are handed over before the page is raised, so the list does not come up with its
    // previous rows.
    m_list->setRows(std::move(rows));
    m_stack->setCurrentWidget(m_listPage);
}

// Touches only the header and the stack. Rows that differ in content or order have to go through
// showList(), or the old ones stay on screen.
void PeopleListPage::keepList(const QString &countLine)
{
    m_shown = Shown::list;
    setChrome(true, countLine);
    m_stack->setCurrentWidget(m_listPage);
}

} // namespace people
