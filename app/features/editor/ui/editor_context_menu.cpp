/*
 * Shows the editor's two small menus, the clipboard entries and the actions of a tapped link, as
 * cards on a layer that covers the whole window. The layer is a child widget and not a separate
 * popup window: it takes the focus, closes on Escape or on a press that reaches it, follows the
 * window's size and gives the focus back when it closes. Choosing an action closes the layer first
 * and then runs the action through a guarded pointer to the editor. Editing a link goes on as a
 * coroutine after its menu is gone.
 */
#include "app/features/editor/ui/editor_context_menu.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/clipboard/menu_placement.h"
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/link_dialog.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "toolkit/async/detached.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace editor {

namespace editor_menus_detail {

constexpr int kItemHeight = 34;
// Both menus come in as the editor's other small popups do.
const theme::Motion kMenuEntrance{std::chrono::milliseconds(150), theme::cubicCurve(0.0, 0.0, 0.58, 1.0)};
constexpr int kCardWidth = 180;

void paintCard(QPainter &p, const QRectF &rect, qreal radius, const theme::AppColors &colors)
{
    p.setRenderHint(QPainter::Antialiasing);
    QColor shadow = colors.shadowColor;
    shadow.setAlphaF(shadow.alphaF() * 0.35);
    // The shadow is painted first and reaches the bottom edge, while the card ends 2.5 px above
    // it, so a strip of shadow shows below. The half pixels put the 1 px border on whole pixels.
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(rect.adjusted(1, 2, -1, 0), radius, radius);
    p.setBrush(colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -2.5), radius, radius);
}

// One group of entries, painted: icon, 8 px, label; a hover fill.
class ContextMenuCard final : public QWidget {
public:
    struct Entry {
        QString label;
        QString icon;
        std::function<void()> action;
    };

    ContextMenuCard(std::vector<Entry> entries, QWidget *parent) : QWidget(parent), m_entries(std::move(entries))
    {
        setObjectName(QStringLiteral("editorContextMenu"));
        setMouseTracking(true);
        // Three entries give 3 × 34 + 8 = 110 px. The 8 are 4 px above and 4 below the rows, an
        // offset that paintEvent() and rowAt() repeat and that must change in all three places.
        setFixedSize(kCardWidth, kItemHeight * int(m_entries.size()) + 8);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Called before the chosen entry's action; may be left empty.
    std::function<void()> onChosen;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const theme::AppColors colors = theme::appColorsOf(this);
        paintCard(p, rect(), 8, colors);
        theme::TextStyle label{14, 500, 0, 1.2, colors.text};
        p.setFont(label.font());
        for (int i = 0; i < int(m_entries.size()); ++i) {
            const QRect row(4, 4 + i * kItemHeight, width() - 8, kItemHeight);
            if (i == m_hover) {
                p.setPen(Qt::NoPen);
                // With a fully transparent hover overlay the row would show no change, so the
                // sunken background takes its place.
                p.setBrush(colors.hoverOverlay.alpha() ? colors.hoverOverlay : colors.backgroundSunken);
                p.drawRoundedRect(row, 6, 6);
            }
            p.drawPixmap(row.left() + 12, row.top() + (kItemHeight - 16) / 2,
                         icons::namedPixmap(m_entries[std::size_t(i)].icon, 16, colors.textMuted, devicePixelRatioF()));
            p.setPen(colors.text);
            p.drawText(row.adjusted(12 + 16 + 8, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       m_entries[std::size_t(i)].label);
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int at = rowAt(event->position().y());
        // Mouse tracking delivers moves without a button held, so a repaint is asked for just when
        // the row changes.
        if (at != m_hover) {
            m_hover = at;
            update();
        }
    }
    void leaveEvent(QEvent *) override
    {
        m_hover = -1;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int at = rowAt(event->position().y());
        if (at < 0)
            return;
        // A copy on the stack, so the call below does not depend on the card's entries once
        // onChosen has closed the layer that holds the card.
        auto action = m_entries[std::size_t(at)].action;
        if (onChosen)
            onChosen(); // closes first; the action is not awaited
        action();
    }

private:
    int rowAt(qreal y) const
    {
        // The cast cuts toward zero, so y = 1 would also give row 0; the test y >= 4 keeps the top
        // padding out. Row 0 ends just before y = 38, where row 1 begins, and with three entries y
        // = 106 gives 3, which is no row.
        const int at = int((y - 4) / kItemHeight);
        return y >= 4 && at >= 0 && at < int(m_entries.size()) ? at : -1;
    }

    std::vector<Entry> m_entries;
    int m_hover = -1;
};

// The text in at most two lines of the width, broken anywhere (links have few spaces), the
// second cut with an ellipsis.
QString twoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QString first;
    qsizetype i = 0;
    // The whole prefix is measured at each step, as the width of a string need not be the sum of
    // its characters. If 30 of 50 characters fit, the other 20 go to the second line and are
    // elided there; a text that fits entirely comes back without a line break.
    while (i < text.size() && metrics.horizontalAdvance(first + text[i]) <= width)
        first += text[i++];
    if (i >= text.size())
        return first;
    return first + QLatin1Char('\n') + metrics.elidedText(text.mid(i), Qt::ElideRight, width);
}

QToolButton *iconButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // The button shows an icon alone, so the tooltip text also serves as its name for a screen
    // reader.
    button->setAccessibleName(tip);
    button->setIcon(icons::namedPixmap(icon, 18, theme::appColorsOf(parent).text, parent->devicePixelRatioF()));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(28, 28);
    return button;
}

// The link's card: its icon, its text in two lines at most, a divider and the actions.
class LinkMenuCard final : public QWidget {
public:
    LinkMenuCard(const QString &link, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("linkMenu"));
        setMaximumWidth(int(clipboard::kLinkMenuWidth));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 8, 8);
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        icon->setPixmap(icons::namedPixmap(QStringLiteral("link"), 16, theme::appColorsOf(this).textMuted, devicePixelRatioF()));
        row->addWidget(icon);
        auto *text = new QLabel(this);
        text->setObjectName(QStringLiteral("linkMenuText"));
        const theme::AppColors colors = theme::appColorsOf(this);
        text->setFont(theme::TextStyle{12, 400, 0, 1.3, colors.textMuted}.font());
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, colors.textMuted);
        text->setPalette(palette);
        // twoLines() measures with the label's font, so the font has to be set before this. The
        // tooltip keeps the link in full when the second line is cut.
        text->setText(twoLines(link, text->font(), 220));
        text->setToolTip(link);
        row->addWidget(text, 1);
        auto *divider = new QWidget(this);
        divider->setFixedSize(1, 20);
        // A plain QWidget paints no background by itself; with this set, the Window color below
        // fills the 1 px line.
        divider->setAutoFillBackground(true);
        palette = divider->palette();
        palette.setColor(QPalette::Window, colors.border);
        divider->setPalette(palette);
        row->addWidget(divider);
        // Kept so that addAction() can append its buttons after the divider, in the order of the
        // calls.
        m_row = row;
    }

    QToolButton *addAction(const QString &name, const QString &icon, const QString &tip)
    {
        QToolButton *button = iconButton(name, icon, tip, this);
        m_row->addWidget(button);
        return button;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintCard(p, rect(), 12, theme::appColorsOf(this));
    }

private:
    QHBoxLayout *m_row = nullptr;
};

QWidget *windowOf(QWidget &widget)
{
    return widget.window();
}

const QString kLinkMenuLayer = QStringLiteral("linkMenuLayer");

// Starts at the widget itself and climbs its parents; null when the editor does not sit inside a
// note view.
NoteEditorView *noteEditorOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *note = qobject_cast<NoteEditorView *>(at))
            return note;
    return nullptr;
}

// Block, range and link are taken by value, so the coroutine's frame owns them after the click
// handler that started it has returned. The editor is a plain pointer and may be used after the
// wait only once the guard has been tested.
QCoro::Task<> editLink(BlockEditorView *editor, document::Path block, clipboard::LinkRange range, QString link)
{
    const auto guard = editor->lifetime().guard();
    // Selects the link's text while the dialog is open: a range with start 5 and length 4 becomes
    // the selection from 5 to 9 in the same block.
    editor->controller()->setSelection(document::Selection{{block, range.start}, {block, range.start + range.length}});
    // An optional, so that it can span the wait for the dialog and still be released before the
    // answer is applied.
    std::optional<KeepEditorFocus> keep;
    keep.emplace(noteEditorOf(editor));
    auto asking = showLinkDialog(editor, link);
    const std::optional<QString> answer = co_await std::move(asking);
    if (!guard)
        co_return;
    keep.reset();
    // No answer leaves the link as it is. An empty string still counts as an answer and is passed
    // on, the same value "Remove link" uses.
    if (answer)
        applyLinkAnswer(*editor, block, range, *answer);
}

} // namespace editor_menus_detail

using namespace editor_menus_detail;

// The focus widget is read in the initializer list, before setCard() moves the focus to the layer;
// read any later it could be the layer itself.
EditorMenuLayer::EditorMenuLayer(QWidget *window) : QWidget(window), m_focusBefore(QApplication::focusWidget())
{
    setObjectName(QStringLiteral("editorMenuLayer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(window->rect());
    setFocusPolicy(Qt::StrongFocus);
    // The layer is not in a layout, so it watches the window's resize events to keep covering it.
    window->installEventFilter(this);
}

// Takes the card over as a child and shows it at a point in the layer's coordinates, which are
// also the window's because the layer starts at the window's origin. The focus goes to the layer
// so that Escape reaches keyPressEvent().
void EditorMenuLayer::setCard(QWidget *card, QPoint at)
{
    m_card = card;
    m_rest = at;
    card->setParent(this);
    card->move(at);
    card->show();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { applyEntrance(value.toReal()); });
    connect(m_motion, &QVariantAnimation::finished, this, [this] { applyEntrance(1); });
    // Sets the starting state before the first paint, or the card could flash opaque at its rest
    // position. It comes before playback, since afterwards it could overwrite a later state.
    applyEntrance(0);
    lifecycle::playOrSettle(*m_motion, kMenuEntrance);
}

// Derives opacity and offset from one progress value. The fade effect is created at the first
// value below 1 and dropped at 1, and calling this again with 1 changes nothing further.
void EditorMenuLayer::applyEntrance(qreal progress)
{
    m_entrance = progress;
    if (!m_card)
        return;
    if (progress >= 1) {
        // The effect renders the card off screen: gone once it is opaque.
        m_card->setGraphicsEffect(nullptr);
        // Clearing the effect on the widget deletes it, so the pointer is reset too, or the
        // opacity call below would reach a deleted object.
        m_fade = nullptr;
    } else if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_card);
        m_card->setGraphicsEffect(m_fade);
    }
    if (m_fade)
        m_fade->setOpacity(progress);
    // The card rises into place: kRise px below m_rest at 0, half of that at 0.5 and exactly at
    // m_rest at 1.
    m_card->move(m_rest + QPoint(0, int(std::lround((1 - progress) * kRise))));
}

void EditorMenuLayer::mousePressEvent(QMouseEvent *)
{
    close();
}

void EditorMenuLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EditorMenuLayer::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Focus that has moved on elsewhere stays where it went.
    QWidget *now = QApplication::focusWidget();
    // The focus goes back just when nothing has it or when it is still on the layer or inside it.
    // The remembered widget may be gone by now, hence the first test.
    if (m_focusBefore && (!now || now == this || isAncestorOf(now)))
        m_focusBefore->setFocus(Qt::PopupFocusReason);
}

bool EditorMenuLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed; the event still goes on to the window.
    return QWidget::eventFilter(watched, event);
}

EditorMenuLayer *showEditorContextMenu(BlockEditorView &editor, QPoint globalPos)
{
    const auto &selection = editor.controller()->state().selection();
    // A missing selection and a collapsed one both count as no range.
    const bool range = selection && !selection->isCollapsed();
    const QStringList entries = clipboard::contextMenuEntries(!editor.isReadOnly(), range);
    if (entries.isEmpty())
        return nullptr; // an empty menu never shows
    // The entries' actions run later, when the editor may already be gone, so they hold a guarded
    // pointer and do nothing once it is null.
    QPointer<BlockEditorView> target(&editor);
    std::vector<ContextMenuCard::Entry> items;
    for (const QString &label : entries) {
        // The label doubles as the key for both icon and action; a label other than "Cut" and
        // "Copy" is treated as paste in both places.
        const QString icon = label == u"Cut" ? QStringLiteral("content_cut")
                             : label == u"Copy" ? QStringLiteral("content_copy")
                                                : QStringLiteral("content_paste");
        items.push_back({label, icon, [target, label] {
                             if (!target)
                                 return;
                             if (label == u"Cut")
                                 target->cutSelection();
                             else if (label == u"Copy")
                                 target->copySelection();
                             else
                                 target->pasteFromClipboard();
                         }});
    }
    QWidget *window = windowOf(editor);
    auto *layer = new EditorMenuLayer(window);
    auto *card = new ContextMenuCard(std::move(items), layer);
    // The plain pointer is enough here: the card is a child of the layer, so the callback cannot
    // outlive it.
    card->onChosen = [layer] { layer->close(); };
    const QPointF at = clipboard::contextMenuPosition(window->mapFromGlobal(globalPos), window->size(),
                                                      int(entries.size()), 0);
    layer->setCard(card, at.toPoint());
    return layer;
}

EditorMenuLayer *showLinkMenu(BlockEditorView &editor, QPoint globalTap, const document::Path &block,
                              clipboard::LinkRange range, const QString &link)
{
    // Closes a link menu that is still open, so a second tap replaces the menu instead of stacking
    // another on top.
    hideLinkMenu(editor);
    QWidget *window = windowOf(editor);
    auto *layer = new EditorMenuLayer(window);
    auto *card = new LinkMenuCard(link, layer);
    QPointer<BlockEditorView> target(&editor);
    // The layer deletes itself after closing, so the button handlers and the focus handler below
    // check this pointer before they use it.
    QPointer<EditorMenuLayer> open(layer);
    // Run at the start of each button's handler: closing hands the focus back before the action
    // begins, so the link dialog does not open with the menu still up.
    const auto first = [open] {
        if (open)
            open->close();
    };
    // The handlers capture link, block and range by value, because the references end with this
    // function while the menu stays open. With the card as context, the connections end when it is
    // destroyed.
    QObject::connect(card->addAction(QStringLiteral("linkMenuOpen"), QStringLiteral("open_in_new"), QStringLiteral("Open link")),
                     &QToolButton::clicked, card, [target, link, first] {
                         first();
                         if (target)
                             target->openLink(link);
                     });
    // A read-only editor offers only "Open link"; the two actions that change the document are
    // left out.
    if (!editor.isReadOnly()) {
        QObject::connect(card->addAction(QStringLiteral("linkMenuEdit"), QStringLiteral("edit"), QStringLiteral("Edit link")),
                         &QToolButton::clicked, card, [target, block, range, link, first] {
                             first();
                             if (target)
                                 toolkit::async::runDetached(editLink(target.data(), block, range, link),
                                                             QStringLiteral("[Editor] edit link"));
                         });
        QObject::connect(card->addAction(QStringLiteral("linkMenuRemove"), QStringLiteral("link_off"),
                                         QStringLiteral("Remove link")),
                         &QToolButton::clicked, card, [target, block, range, first] {
                             first();
                             // The empty string stands for "no link" and goes through the same
                             // function as the dialog's answer.
                             if (target)
                                 applyLinkAnswer(*target, block, range, QString());
                         });
    }
    card->adjustSize();
    const QPointF at = clipboard::linkMenuPosition(window->mapFromGlobal(globalTap), window->size());
    // Replaces the name given in the constructor, so hideLinkMenu() finds link menus and leaves an
    // open context menu alone.
    layer->setObjectName(kLinkMenuLayer);
    layer->setCard(card, at.toPoint());
    // The menu goes when the focus leaves the editor for anything but the menu itself (a window
    // put behind another keeps it).
    QObject::connect(qApp, &QApplication::focusChanged, layer, [open, target](QWidget *, QWidget *now) {
        // A null widget means that no widget of the application has the focus, as when another
        // program comes to the front; the menu stays. Focus on the layer or inside it is the
        // menu's own.
        if (!open || !now || now == open || open->isAncestorOf(now))
            return;
        // Focus returning to the editor or one of its children keeps the menu open; focus anywhere
        // else, or an editor that is gone, closes it.
        if (!target || (now != target && !target->isAncestorOf(now)))
            open->close();
    });
    return layer;
}

// Searches just the window's direct children, since that is where a layer is created. A closed
// layer can stay among them until its deferred deletion, so the visibility test keeps it from
// being closed twice.
void hideLinkMenu(BlockEditorView &editor)
{
    // One link menu per window: the editor that opened it is the only one tapped.
    for (auto *open : windowOf(editor)->findChildren<EditorMenuLayer *>(kLinkMenuLayer, Qt::FindDirectChildrenOnly))
        if (open->isVisible())
            open->close();
}

} // namespace editor
