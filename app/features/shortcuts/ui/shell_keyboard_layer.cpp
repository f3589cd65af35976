/*
 * Turns key presses inside the shell into actions by three routes. Table bindings become
 * QShortcuts that call run(); Escape, toast undo, page keys, "?" and Q come through
 * keyPressEvent() to handleShellKey(). An application-wide event filter covers what those miss:
 * text fields that would claim a binding, and undo while the focus is outside the layer. The first
 * two routes need the focus within the layer, so it accepts focus on a click and takes it when
 * first shown. Callbacks given by the shell come first; quick add, the palette and the sidebar
 * have fallbacks.
 */
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"

#include "app/components/feedback/state/entity_action.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/focus/ui/editing_text.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/search/search_module.h"
#include "app/features/shortcuts/state/shell_shortcuts.h"
#include "toolkit/async/detached.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace shortcuts {

namespace {

constexpr std::chrono::milliseconds kPageScroll{200};

void haptic()
{
    interaction::haptics::selectionClick();
}

} // namespace

// Opens a card with a title, a message and an OK button, and returns without waiting for it to
// close. The texts are passed as coroutine parameters, so the frame owns its copies after the
// caller's strings are gone.
void showUpcomingDialog(QWidget *context, const QString &title, const QString &message)
{
    toolkit::async::runDetached(
        [](QWidget *context, QString title, QString message) -> QCoro::Task<> {
            co_await overlay::showCardDialog(
                context,
                [title, message](overlay::Surface &surface) -> QWidget * {
                    const theme::Tokens &tokens = theme::tokensOf(&surface);
                    auto *body = new QWidget;
                    body->setObjectName(QStringLiteral("upcomingDialog"));
                    auto *column = new QVBoxLayout(body);
                    column->setContentsMargins(tokens.insets.surface, tokens.insets.surface, tokens.insets.surface,
                                               tokens.insets.surface);
                    column->setSpacing(tokens.spacing.lg);
                    column->addWidget(new theme::TextLabel(title, tokens.text.surfaceTitle, body));
                    auto *text = new theme::TextLabel(message, tokens.text.alertBody, body);
                    text->setWordWrap(true);
                    column->addWidget(text);
                    auto *ok = new QPushButton(QStringLiteral("OK"), body);
                    ok->setDefault(true);
                    // The surface is the connection's context object, so Qt drops the connection
                    // when the surface is destroyed and the captured reference is not used after
                    // that.
                    QObject::connect(ok, &QPushButton::clicked, &surface, [&surface] { surface.dismiss(); });
                    column->addWidget(ok, 0, Qt::AlignRight);
                    surface.setInitialFocus(ok);
                    return body;
                },
                420);
        }(context, title, message),
        QStringLiteral("[Shortcuts] upcoming dialog"));
}

// Quick find runs detached, so this returns while it is still open.
void showCommandPalette(QWidget *context, toolkit::state::Container &container)
{
    toolkit::async::runDetached(search::showQuickFind(context, container), QStringLiteral("[Shortcuts] quick find"));
}

// The layout makes the child a descendant of the layer, which holdsFocus() and the shortcut
// context rely on. A null child gives an empty layer.
ShellKeyboardLayer::ShellKeyboardLayer(toolkit::state::Container &container, ShellKeyboardActions actions,
                                       QWidget *child, QWidget *parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions)), m_child(child)
{
    setObjectName(QStringLiteral("shellKeyboardLayer"));
    // A click on a part of the layout that takes no focus brings the focus here.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    bind();
    // The filter sits on the application because the events it needs go to other widgets, some of
    // them outside the layer.
    qApp->installEventFilter(this);
}

// Removing the filter first keeps events from reaching it while the base class destroys the
// children.
ShellKeyboardLayer::~ShellKeyboardLayer()
{
    qApp->removeEventFilter(this);
}

// Makes two shortcuts for a table entry, Control first and then Meta, so 17 bindings give 34
// objects and entry i has positions 2i and 2i+1 in m_shortcuts.
void ShellKeyboardLayer::bind()
{
    const QList<ShellShortcut> &table = shellShortcuts();
    for (int i = 0; i < table.size(); ++i) {
        const ShellShortcut &binding = table[i];
        const Qt::KeyboardModifiers shift = binding.shift ? Qt::ShiftModifier : Qt::NoModifier;
        for (const Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::MetaModifier}) {
            auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(mod | shift, binding.key)), this);
            // The shortcut fires only while the focus is on the layer or a descendant in the same
            // window, so an open dialog window does not trigger it.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            shortcut->setAutoRepeat(true);
            // The index is captured instead of the binding; run() looks it up in the same constant
            // table.
            connect(shortcut, &QShortcut::activated, this, [this, i] { run(i); });
            m_shortcuts.append(shortcut);
        }
    }
}

// isAncestorOf() is false for the widget itself, hence the separate comparison. It is also false
// for a widget in another window, and a null focus counts as outside.
bool ShellKeyboardLayer::holdsFocus(const QWidget *focus) const
{
    return focus && (focus == this || isAncestorOf(focus));
}

bool ShellKeyboardLayer::eventFilter(QObject *watched, QEvent *event)
{
    // A text field would keep some of the bindings for itself (Ctrl+K deletes to the end of the
    // line); inside the layer the bindings win, except over keys an editor binds itself.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride before it tries shortcuts. A widget that accepts it gets the
        // key as ordinary input, and the shortcut does not fire.
        auto *key = static_cast<QKeyEvent *>(event);
        auto *focus = qobject_cast<QWidget *>(watched);
        // An application filter sees events for objects that are not widgets too, for which the
        // cast gives null. Comparing with the focus widget leaves out parents that the same event
        // may be passed up to.
        if (focus && focus == QApplication::focusWidget() && holdsFocus(focus) && focus::isEditingTextAt(focus)
            && shellShortcutFor(key->key(), key->modifiers())
            && !focus::claimsKey(focus, QKeyCombination(key->modifiers(), Qt::Key(key->key())))) {
            // Ignoring the event leaves the key unclaimed, and returning true keeps it from the
            // editor, so the shortcut goes ahead.
            event->ignore();
            return true;
        }
    }
    // The toast's Ctrl+Z answers wherever the focus went when a dialog closed: to the window or
    // to no widget at all, when the control that opened the dialog went with what it deleted.
    // Keys inside the layer reach keyPressEvent; an open dialog keeps its own keys.
    if (event->type() == QEvent::KeyPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // The chord test lets nothing but undo through from outside the layer. When
        // handleShellKey() finds no toast to undo it returns false, and the key goes on to its
        // target as usual.
        if (target && target->window() == window() && !holdsFocus(target) && !overlay::Surface::of(target)
            && feedback::isUndoChord(key->key(), key->modifiers()) && handleShellKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Carries out the table entry at this index, which must be a valid one; bind() supplies it. The
// reference into the static table stays valid whatever the action does.
void ShellKeyboardLayer::run(int index)
{
    const ShellShortcut &binding = shellShortcuts().at(index);
    switch (binding.intent) {
    case ShellIntent::quickFind:
    case ShellIntent::quickFindAlt:
        haptic();
        if (m_actions.openCommandPalette)
            m_actions.openCommandPalette();
        else
            showCommandPalette(this, m_container);
        return;
    case ShellIntent::createTask:
        haptic();
        quickAdd();
        return;
    case ShellIntent::goToRoute:
        haptic();
        // Without a router the key does nothing further.
        if (toolkit::router::Router *router = navigation::appRouterOf(m_container))
            router->go(binding.route);
        return;
    case ShellIntent::toggleDarkMode: {
        haptic();
        // Dark becomes light, and any other mode becomes dark.
        const theme::ThemeMode next = m_container.read(theme::themeModeProvider) == theme::ThemeMode::dark
                                          ? theme::ThemeMode::light
                                          : theme::ThemeMode::dark;
        toolkit::async::runDetached(m_container.notifier(theme::themeModeProvider).set(next),
                                    QStringLiteral("[Shortcuts] theme"));
        return;
    }
    case ShellIntent::toggleSidebar:
        // At compact width the key has no effect, so it returns before the haptic.
        if (overlay::isCompactWidth(this))
            return;
        haptic();
        if (m_actions.toggleSidebar)
            m_actions.toggleSidebar();
        else
            m_container.notifier(structure::sidebarStateProvider).toggle();
        return;
    case ShellIntent::toggleDetailPanel: {
        // The layout is read before the coordinator changes it, and the choice between hiding and
        // showing rests on that reading.
        const panels::PanelLayout layout = m_container.read(panels::panelLayoutCoordinatorProvider);
        auto &coordinator = m_container.notifier(panels::panelLayoutCoordinatorProvider);
        if (layout.detailShown)
            coordinator.hideDetailPanel(true);
        else
            coordinator.showDetailPanel();
        return;
    }
    case ShellIntent::toggleAssistantPanel: panels::toggleAssistantPanel(m_container); return;
    }
}

// Tries the keys that are not in the shortcut table and returns true once one is used up. False
// means that the caller should let the event travel on.
bool ShellKeyboardLayer::handleShellKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Typing comes first: with the focus in a text field, Q, "?", the page keys and Escape are
    // left to that field. The layer itself is exempt from the test.
    if (focus && focus != this && focus::isEditingTextAt(focus))
        return false;
    const int key = event->key();
    // The keypad flag would make the exact comparisons below fail, such as Shift alone with a
    // keypad slash.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;

    if (key == Qt::Key_Escape) {
        // An open dialog or popup closes itself.
        if (focus && overlay::Surface::of(focus))
            return false;
        const panels::PanelLayout layout = m_container.read(panels::panelLayoutCoordinatorProvider);
        auto &coordinator = m_container.notifier(panels::panelLayoutCoordinatorProvider);
        // One press closes one panel: with both open, the first Escape hides the detail panel and
        // the second closes the assistant. With neither open the key is not used.
        if (layout.detailShown) {
            coordinator.hideDetailPanel(false);
            return true;
        }
        if (layout.assistantOpen) {
            coordinator.closeAssistant();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Z && (mods & (Qt::ControlModifier | Qt::MetaModifier))
        && !(mods & (Qt::ShiftModifier | Qt::AltModifier))) {
        const std::optional<feedback::ToastMessage> &toast = m_container.read(feedback::currentToastProvider);
        // Undo is taken only when the current toast offers it and a callback is set; otherwise
        // Ctrl+Z stays free for other handlers.
        if (!toast || toast->action().kind != feedback::ToastActionKind::undo || !m_actions.undoFromToast)
            return false;
        haptic();
        m_actions.undoFromToast();
        return true;
    }
    // Shift is not excluded, so Shift+Page Down scrolls as well.
    if (pageKeyOf(key) && !(mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)))
        return scrollPage(key);
    // Depending on the keyboard layout, the question mark arrives as its own key or as a slash
    // with Shift. The first form may carry Shift too, so only Control, Meta and Alt are refused.
    if (key == Qt::Key_Question || (key == Qt::Key_Slash && mods == Qt::ShiftModifier)) {
        if (mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            return false;
        haptic();
        // The key counts as used even when no help callback is set.
        if (m_actions.openShortcutsHelp)
            m_actions.openShortcutsHelp();
        return true;
    }
    // The comparison is exact, so Shift+Q is not taken and Ctrl+Q stays free.
    if (key == Qt::Key_Q && mods == Qt::NoModifier) {
        haptic();
        quickAdd();
        return true;
    }
    return false;
}

// Serves both the createTask binding and the plain Q key, so the two cannot drift apart. Without a
// callback it shows a placeholder dialog.
void ShellKeyboardLayer::quickAdd()
{
    if (m_actions.openQuickAdd)
        m_actions.openQuickAdd();
    else
        showUpcomingDialog(this, QStringLiteral("Quick Add"),
                           QStringLiteral("The quick-add composer will open here, preset from the page you "
                                          "are on."));
}

// Scrolls the nearest scroll area round the focus, or the page on top of the scroll stack if there
// is none. The key must be one that pageKeyOf() knows, because its result is used unchecked below;
// handleShellKey() tests that first.
bool ShellKeyboardLayer::scrollPage(int key)
{
    QScrollBar *bar = nullptr;
    // The walk goes up from the focus and stops on leaving the layer, so a list inside a page is
    // scrolled before the page.
    for (QWidget *w = QApplication::focusWidget(); w && holdsFocus(w); w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            bar = area->verticalScrollBar();
            break;
        }
    if (!bar)
        bar = m_container.read(lifecycle::pageScrollStack()).top();
    // With nothing to scroll the key is reported as unused.
    if (!bar)
        return false;
    // pageStep() stands in for the viewport height: from 300 with a step of 600, Page Down aims at
    // 810, or at the bar's maximum if that is lower.
    const int target = pageScrollTarget(*pageKeyOf(key), bar->value(), bar->pageStep(), bar->minimum(), bar->maximum());
    lifecycle::scrollSmoothlyTo(*bar, target, kPageScroll, theme::cubicCurve(0.2, 0.8, 0.2, 1.0));
    return true;
}

// An ignored key event is passed on to the parent widget, so keys the layer does not use still
// reach the widgets round it.
void ShellKeyboardLayer::keyPressEvent(QKeyEvent *event)
{
    if (handleShellKey(event))
        event->accept();
    else
        event->ignore();
}

void ShellKeyboardLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is cleared on the first show, so hiding and showing the layer later never moves the
    // focus. On that first show, a focus already inside this window is kept.
    if (!std::exchange(m_firstShow, false))
        return;
    // The shortcuts work right after start-up, before any click.
    if (!QApplication::focusWidget() || !window()->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

} // namespace shortcuts
