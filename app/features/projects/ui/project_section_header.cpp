/*
 * Paints and drives one foldable section row from a held copy of the section record and its
 * open-task count. Folding, renaming and deleting are handed to the section functions with the
 * container, and a changed record reaches the row through setSection, which also turns the
 * chevron. Mouse, keyboard and menu all end in toggleCollapsed or startRename, and an open
 * m_editor changes what is painted and which clicks count. Drops go through resolveAt, which works
 * out an action, and dropped, which applies that same action.
 */
#include "app/features/projects/ui/project_section_header.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/controls/ui/inline_rename_field.h"
#include "app/components/feedback/state/action_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/section_mutations.h"
#include "app/features/projects/ui/section_actions.h"
#include "toolkit/async/detached.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace projects {

namespace {

// In whole turns, not degrees: paintEvent multiplies by 360, so 0.25 draws the chevron at 90
// degrees.
constexpr qreal kOpenTurn = 0.25;
constexpr int kPadX = 20;
constexpr int kChevron = 16;
constexpr int kGap = 8;
constexpr int kActionsSize = 28;
constexpr char32_t kSectionChevron = 0xE355; // keyboard arrow right
constexpr char32_t kSectionMore = 0xE402;
const QColor kSectionDropTint(0xE2, 0x72, 0x5B);
const theme::TextStyle kSectionName{14, 600, 0, 1.3, {}};
const theme::TextStyle kSectionCount{12, 500, 0, 1.3, {}};

// The colour is taken by value, so the shared tint constant keeps its own alpha.
QColor sectionTint(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Gives null both for a payload of another type and for a drag that carries no task, so a caller
// that gets a pointer may dereference task() without a further check.
const organize::DragPayload *taskPayloadOf(const dragdrop::Payload &payload)
{
    const auto *drag = std::any_cast<organize::DragPayload>(&payload);
    return drag && drag->task() ? drag : nullptr;
}

} // namespace

// m_turn starts at its resting value, so a new header shows its fold at once; only a later
// setSection animates it.
ProjectSectionHeader::ProjectSectionHeader(toolkit::state::Container &container, models::Section section,
                                           int openCount, QWidget *parent)
    : QWidget(parent), DropReceiver(this), m_container(container), m_section(std::move(section)),
      m_openCount(openCount), m_turn(m_section.isCollapsed ? 0 : kOpenTurn)
{
    setObjectName(QStringLiteral("projectSectionHeader"));
    // Strong focus takes both Tab and clicks, and keyPressEvent depends on it for F2, Enter, Space
    // and the menu key.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_section.name);
    m_chevron = new QVariantAnimation(this);
    connect(m_chevron, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toReal();
        update();
    });
    // Started by a left release and stopped by a double click. Only when the whole double-click
    // interval passes undisturbed does the section fold.
    m_clickWait = new QTimer(this);
    m_clickWait->setSingleShot(true);
    m_clickWait->setInterval(QApplication::doubleClickInterval());
    connect(m_clickWait, &QTimer::timeout, this, [this] { toggleCollapsed(); });
    m_actions = new controls::GlyphButton(kSectionMore, 18, QStringLiteral("Section actions"), [this] {
        // With a width of 400 and a height of 40 the menu hangs from (360, 40), under the button
        // that spans 352 to 380.
        showMenu(mapToGlobal(QPoint(width() - 40, height())));
    }, this);
    m_actions->setObjectName(QStringLiteral("sectionActionsButton"));
    m_actions->setLabel(QStringLiteral("Section actions"));
    // The button's focus changes arrive at the button, not at this widget, so the filter is what
    // lets updateActions follow them.
    m_actions->installEventFilter(this);
    m_actionsFade = new QGraphicsOpacityEffect(m_actions);
    m_actions->setGraphicsEffect(m_actionsFade);
    // Needs both the button and its fade effect, so it comes after they are made; it hides the
    // button until hover or focus.
    updateActions();
}

// The animation and the timer are children, deleted by the QWidget base only after this class's
// own members are gone. Stopping them here keeps either from running into that stretch.
ProjectSectionHeader::~ProjectSectionHeader()
{
    m_chevron->stop();
    m_clickWait->stop();
}

void ProjectSectionHeader::setSection(models::Section section, int openCount)
{
    // Compared before the move, since afterwards m_section already holds the new fold.
    const bool foldChanged = section.isCollapsed != m_section.isCollapsed;
    m_section = std::move(section);
    m_openCount = openCount;
    setAccessibleName(m_section.name);
    if (foldChanged) {
        m_chevron->stop();
        // Starts from the angle now on screen, not from the opposite end. A section folded again
        // at 0.1 of a turn runs from 0.1 back to 0, without a jump to 0.25.
        m_chevron->setStartValue(m_turn);
        m_chevron->setEndValue(m_section.isCollapsed ? 0.0 : kOpenTurn);
        lifecycle::playOrSettle(*m_chevron, theme::tokensOf(this).motion.chevron);
    }
    // A rename in progress keeps what the user typed.
    update();
}

bool ProjectSectionHeader::showsCount() const
{
    // An open section shows its tasks, so the count appears only when folded, and zero is left
    // out.
    return m_section.isCollapsed && m_openCount > 0;
}

QString ProjectSectionHeader::countText() const
{
    return showsCount() ? QString::number(m_openCount) : QString();
}

bool ProjectSectionHeader::actionsShown() const
{
    // The mouse attribute doubles as the stored shown state; updateActions sets it together with
    // the opacity, so the two agree.
    return !m_actions->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProjectSectionHeader::updateActions()
{
    // Faded out it takes no clicks, but stays in the focus chain so that Tab still reaches it.
    const bool shown = m_hovered || m_actions->hasFocus();
    m_actions->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_actionsFade->setOpacity(shown ? 1.0 : 0.0);
}

QSize ProjectSectionHeader::sizeHint() const
{
    return {400, kHeight};
}

QRectF ProjectSectionHeader::nameRect() const
{
    // At a width of 400 the left edge is 20 + 16 + 8 = 44 and the width 400 - 44 - 20 - 28 - 8 =
    // 300, which ends at 344, 8 before the actions button. A very narrow header gives a width of
    // 0, never a negative one.
    const qreal left = kPadX + kChevron + kGap;
    return {left, 0, std::max<qreal>(0, width() - left - kPadX - kActionsSize - kGap), qreal(height())};
}

void ProjectSectionHeader::placeChildren()
{
    // Runs on each resize and again when a rename starts, because a field created between resizes
    // would otherwise have no geometry.
    m_actions->setGeometry(width() - kPadX - kActionsSize, (height() - kActionsSize) / 2, kActionsSize,
                           kActionsSize);
    if (m_editor) {
        const QRectF name = nameRect();
        // The field begins 4 to the left of the name and keeps its right edge: for a name at 44
        // and 300 wide it takes 40 to 344.
        m_editor->setGeometry(QRect(int(name.left()) - 4, 6, int(name.width()) + 4, height() - 12));
    }
}

void ProjectSectionHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ProjectSectionHeader::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dropHovered) {
        const QRectF box = QRectF(rect()).adjusted(kPadX / 2.0, 2.5, -kPadX / 2.0, -2.5);
        p.setPen(QPen(sectionTint(kSectionDropTint, 0.4), 1));
        p.setBrush(sectionTint(kSectionDropTint, 0.08));
        p.drawRoundedRect(box, 8, 8);
    }
    // The chevron points right when folded and a quarter turn down when open.
    p.save();
    // The origin moves to the chevron's centre before rotating, so the icon turns in place instead
    // of swinging round the widget's corner. save and restore keep this transform away from the
    // rest of the painting.
    p.translate(kPadX + kChevron / 2.0, height() / 2.0);
    p.rotate(m_turn * 360);
    p.drawPixmap(QPointF(-kChevron / 2.0, -kChevron / 2.0),
                 icons::pixmap(kSectionChevron, kChevron, colors.textMuted, devicePixelRatioF()));
    p.restore();

    const QRectF name = nameRect();
    qreal x = name.left();
    if (!m_editor) {
        const QFont font = kSectionName.font();
        p.setFont(font);
        p.setPen(colors.text);
        const QFontMetricsF metrics(font);
        const qreal countRoom = showsCount() ? metrics.horizontalAdvance(countText()) + 2 * kGap : 0;
        // The 24 held back leave room for the gap of 8 and a short line. In a name area 300 wide
        // with no count, the text gets at most 276, so the line still has about 16.
        const QString shown = metrics.elidedText(m_section.name, Qt::ElideRight, std::max<qreal>(0, name.width() - countRoom - 24));
        p.drawText(QRectF(x, 0, name.width(), height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += metrics.horizontalAdvance(shown) + kGap;
    } else {
        // While renaming, x sits at the right edge, so the lineEnd > x test below fails and no
        // line runs behind the field.
        x = name.right();
    }
    qreal lineEnd = name.right();
    if (showsCount()) {
        const QFont font = kSectionCount.font();
        p.setFont(font);
        const qreal w = QFontMetricsF(font).horizontalAdvance(countText());
        p.setPen(colors.textMuted);
        p.drawText(QRectF(name.right() - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter, countText());
        lineEnd = name.right() - w - kGap;
    }
    if (lineEnd > x) {
        p.setPen(QPen(colors.border, 1));
        // The half pixel centres the 1-wide pen on one pixel row: at a height of 40 it draws at
        // 20.5, where 20 would smear over two rows with antialiasing.
        p.drawLine(QPointF(x, height() / 2.0 + 0.5), QPointF(lineEnd, height() / 2.0 + 0.5));
    }
    if (hasFocus())
        if (const auto outline = interaction::focusOutlineDecoration(this, true, 8))
            interaction::paintOutline(p, QRectF(rect()).adjusted(kPadX / 2.0, 2, -kPadX / 2.0, -2), *outline);
}

void ProjectSectionHeader::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateActions();
    QWidget::enterEvent(event);
}

void ProjectSectionHeader::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateActions();
    QWidget::leaveEvent(event);
}

void ProjectSectionHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends press, release, double click, release. The first release starts the wait, the
    // double click stops it and opens the editor, and the m_editor test keeps the last release
    // from starting it again. A release outside the row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_editor)
        m_clickWait->start();
    QWidget::mouseReleaseEvent(event);
}

void ProjectSectionHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_clickWait->stop();
        startRename();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ProjectSectionHeader::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(event->globalPos());
}

void ProjectSectionHeader::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        startRename();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Keys have no double-click to tell apart, so they fold at once without the timer.
        toggleCollapsed();
        return;
    case Qt::Key_Menu:
        showMenu(mapToGlobal(QPoint(width() - 40, height())));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool ProjectSectionHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already moved the focus when these events are sent, so hasFocus() in updateActions
    // gives the new state. The event is then passed on, not swallowed.
    if (watched == m_actions && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateActions();
    return QWidget::eventFilter(watched, event);
}

void ProjectSectionHeader::toggleCollapsed()
{
    // Only the id is passed on and m_section stays untouched here; the row changes its look when
    // setSection brings a record with the other fold.
    toggleSectionCollapsedWithToast(m_container, m_section.id);
}

void ProjectSectionHeader::startRename()
{
    if (m_editor)
        return;
    // A click just before F2 may still be waiting, and its timeout would fold the section in the
    // middle of the rename.
    m_clickWait->stop();
    // Tapping outside saves.
    controls::InlineRenameFieldInputs inputs;
    inputs.initialText = m_section.name;
    // The text argument is ignored because commitRename reads the field itself, so a direct call
    // and the callback take the same path.
    inputs.onCommit = [this](const QString &) { commitRename(); };
    inputs.onCancel = [this] { cancelRename(); };
    inputs.outside = models::InlineRenameOutside::save;
    auto *editor = new controls::InlineRenameField(std::move(inputs), this);
    editor->setObjectName(QStringLiteral("sectionRenameField"));
    editor->setFont(kSectionName.font());
    editor->setFrame(false);
    editor->selectAll();
    // Set before placeChildren, which positions the field only when m_editor is there. The
    // explicit show is needed because a child added to a visible parent stays hidden.
    m_editor = editor;
    placeChildren();
    editor->show();
    // After the frame, so that the click that started it does not take the focus back.
    const QPointer<QLineEdit> held = editor;
    QTimer::singleShot(0, editor, [held] {
        if (held)
            held->setFocus(Qt::OtherFocusReason);
    });
    update();
}

void ProjectSectionHeader::commitRename()
{
    if (!m_editor)
        return;
    const QString typed = m_editor->text().trimmed();
    QLineEdit *editor = m_editor;
    // Cleared before the field is hidden, because hiding a focused field makes it lose focus and
    // may ask for a commit again; that second call then stops at the check above.
    m_editor = nullptr;
    editor->hide();
    // Deletion waits for the event loop, since this method can be running inside the field's own
    // callback.
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
    update();
    renameSectionWithToast(m_container, m_section, typed);
}

void ProjectSectionHeader::cancelRename()
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    // Cleared first here too: a focus loss caused by hide would otherwise save the text that the
    // user has just discarded.
    m_editor = nullptr;
    editor->hide();
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
    update();
}

void ProjectSectionHeader::showMenu(QPoint globalPos)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QList<overlay::PopupMenuItem> items;
    items.append({QStringLiteral("rename"), QStringLiteral("Rename")});
    overlay::PopupMenuItem remove{QStringLiteral("delete"), QStringLiteral("Delete")};
    remove.color = colors.accent;
    items.append(remove);
    toolkit::state::Container *container = &m_container;
    // A copy, so that Delete acts on the record the menu was opened for even if setSection
    // replaces m_section meanwhile.
    const models::Section section = m_section;
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its frame, while captures would vanish with the lambda when showMenu
    // returns.
    auto run = [](ProjectSectionHeader *self, toolkit::async::Lifetime::Guard guard,
                  toolkit::state::Container *container, models::Section section, QList<overlay::PopupMenuItem> items,
                  QPoint at) -> QCoro::Task<> {
        QCoro::Task<std::optional<QVariant>> showing =
            overlay::showAppPopupMenu(self, items, overlay::anchorRectOf(self, at));
        const std::optional<QVariant> chosen = co_await std::move(showing);
        // The header may be destroyed while the menu is open. The guard is tested before self is
        // used again, and a menu closed without a choice ends here as well.
        if (!chosen || !guard)
            co_return;
        if (chosen->toString() == QLatin1String("rename")) {
            self->startRename();
            co_return;
        }
        QCoro::Task<bool> deleting = confirmDeleteSection(self, *container, section);
        (void)co_await std::move(deleting);
    };
    toolkit::async::runDetached(run(this, m_lifetime.guard(), container, section, items, globalPos),
                                QStringLiteral("[Projects] Section menu"));
}

// ---- drops ------------------------------------------------------------------------------------

std::optional<dragdrop::DropHit> ProjectSectionHeader::resolveAt(const dragdrop::Payload &payload, QPoint)
{
    // The position is ignored: the whole row is one target. An empty result refuses the payload,
    // either because it holds no task or because the coordinator finds no action for this section.
    const organize::DragPayload *drag = taskPayloadOf(payload);
    if (!drag)
        return std::nullopt;
    const organize::TargetSite site{models::DropTarget::Section{m_section.projectId, m_section.id}, std::nullopt,
                                    std::nullopt, std::nullopt};
    const std::optional<organize::DropAction> action = organize::DropCoordinator::resolveTaskDrop(*drag, site);
    if (!action)
        return std::nullopt;
    // The action travels inside the hit, and dropped casts it back to exactly
    // organize::DropAction; storing another type here would make that cast give null and the drop
    // do nothing.
    return dragdrop::DropHit{0, dragdrop::Change(*action)};
}

void ProjectSectionHeader::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    m_dropHovered = hit.has_value();
    update();
}

void ProjectSectionHeader::dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit)
{
    // Cleared before the payload checks, so the highlight goes even when the drop is then turned
    // down.
    m_dropHovered = false;
    update();
    const organize::DragPayload *drag = taskPayloadOf(payload);
    const auto *action = std::any_cast<organize::DropAction>(&hit.change);
    if (!drag || !action)
        return;
    organize::applyProjectTaskDrop(this, m_container, *action, *drag->task(), std::nullopt, {});
}

} // namespace projects
