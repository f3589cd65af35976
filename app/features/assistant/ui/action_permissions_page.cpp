/*
 * Builds the page that lists the assistant's actions with their permission levels. The constructor
 * lays out a header over a stack of three views, fills the rows from the action catalogue, then
 * watches the permissions provider. Levels travel one way in a circle: a row's change goes to the
 * provider's notifier, and the provider's next state comes back through the watch, which sets the
 * rows and picks the view. The rows therefore have to exist before the watch is set up.
 */
#include "app/features/assistant/ui/action_permissions_page.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/menus/ui/action_permission_row.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/centred_page.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/assistant/state/action_permissions.h"
#include "app/features/assistant/state/tool_words.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace assistant {

namespace ts = toolkit::state;

namespace {

constexpr int kMaxWidth = 720;
constexpr int kSide = 20;

// The wrapping label shared by the intro, the group headings and the error text. The colour is
// passed as a field of AppColors and not as a value, so that followAppColor can look it up in the
// theme.
theme::TextLabel *text(const QString &content, const theme::TextStyle &style, structure::AppColorField color,
                       QWidget *parent)
{
    auto *label = new theme::TextLabel(content, style, parent);
    label->setWordWrap(true);
    structure::followAppColor(label, color);
    return label;
}

} // namespace

ActionPermissionsPage::ActionPermissionsPage(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("actionPermissionsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("actionPermissionsColumn"));
    m_column->setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Action permissions");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    header.sidebarRoom = true;
    m_header = new structure::PageHeader(container, header, m_column);
    column->addWidget(m_header);

    m_stack = new QStackedWidget(m_column);
    auto *loadingRows = new loading::ListLoadingPlaceholder({std::nullopt, std::nullopt, QStringLiteral("permissions")});
    loadingRows->setObjectName(QStringLiteral("actionPermissionsLoading"));
    // The order of the three addWidget calls is the order of Shown: the loading rows are index 0,
    // the error text 1 and the list 2. The watch and shown() cast between the two, so a view added
    // or moved here needs the same change in the enum.
    m_stack->addWidget(loadingRows);
    auto *failed = text(QStringLiteral("Could not load permissions."), theme::TextStyle{14, 400, 0, 1.43, {}},
                        &theme::AppColors::textMuted, m_stack);
    failed->setObjectName(QStringLiteral("actionPermissionsError"));
    failed->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(failed);
    m_stack->addWidget(buildList());
    column->addWidget(m_stack, 1);
    outer->addWidget(structure::centredPage(m_column), 1);

    // A list that could not be read is asked for again each time the page opens.
    if (container.exists(actionPermissionsProvider) && container.read(actionPermissionsProvider).hasError())
        container.invalidate(actionPermissionsProvider);
    m_watch.on(actionPermissionsProvider, [this](const ts::AsyncValue<QList<ActionPermission>> &permissions) {
        // Loading is tested before the error and the value, so a reload shows the loading rows
        // even if the state also carries something from the read before it.
        if (permissions.isLoading()) {
            m_stack->setCurrentIndex(int(Shown::loading));
            return;
        }
        if (permissions.hasError()) {
            m_stack->setCurrentIndex(int(Shown::error));
            return;
        }
        // Rows are set from the whole list on every new value, before the list is brought to the
        // front, so it does not appear with the levels of an earlier state.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            it.value()->setLevel(permissionLevelOf(permissions.value(), it.key()));
        m_stack->setCurrentIndex(int(Shown::data));
    });
}

ActionPermissionsPage::Shown ActionPermissionsPage::shown() const
{
    // The cast holds because the stack's pages were added in the order of the enum.
    return Shown(m_stack->currentIndex());
}

// Makes the scrolling list and fills m_rows as it goes, keyed by action type, which is how the
// watch and row() find a row later.
QWidget *ActionPermissionsPage::buildList()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("actionPermissionsList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(kSide, 12, kSide, 12);
    list->setSpacing(0);
    list->addWidget(text(QStringLiteral("Choose how the assistant handles each action. \"Ask each time\" pauses for your "
                                        "confirmation in chat before it runs."),
                         theme::TextStyle{12, 400, 0, 1.45, {}}, &theme::AppColors::textMuted, body));
    list->addSpacing(12);
    QString group;
    for (const PermissionAction &action : actionPermissionCatalogue()) {
        // A heading is written whenever the group differs from the one before, so the catalogue
        // has to keep a group's actions together: groups A, A, B give two headings, while A, B, A
        // would give three. With the 12 px after the intro, the first heading stands 24 px below
        // it and later ones 12 px below the last row.
        if (action.group != group) {
            group = action.group;
            list->addSpacing(12);
            auto *heading = text(group, theme::TextStyle{11, 700, 0, 1.3, {}}, &theme::AppColors::textSubtle, body);
            heading->setObjectName(QStringLiteral("actionPermissionGroup"));
            list->addWidget(heading);
            list->addSpacing(4);
        }
        const QString type = action.actionType;
        // A row starts at "ask" as a placeholder; the watch replaces it with the level read from
        // the provider before the list is shown.
        auto *row = new menus::ActionPermissionRow(
            type, toolActionLabel(type), models::ActionPermissionLevel::ask,
            [this, type](models::ActionPermissionLevel level) {
                interaction::haptics::tap();
                // The change runs detached, so the tap returns at once. Nothing is written to the
                // row here: the level it shows afterwards is the one the provider reports.
                toolkit::async::runDetached(m_container.notifier(actionPermissionsProvider).setPermission(type, level),
                                            QStringLiteral("[ActionPermissions] Change"));
            },
            body);
        m_rows.insert(type, row);
        list->addWidget(row);
    }
    list->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

void ActionPermissionsPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace assistant
