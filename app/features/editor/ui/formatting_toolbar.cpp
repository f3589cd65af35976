/*
 * Builds the formatting bar of a note editor, keeps its buttons in step with the caret, and turns
 * presses into edits. Buttons act on the editor's current state and pass the resulting transaction
 * to applyToolEdit; refresh() goes the other way, reading document and selection to light or tint
 * the buttons it finds by tooltip. The two kinds of menu store the selection in m_remembered
 * before they open, since the edit comes later and has to hit the text chosen at that time. The
 * entrance animation drives opacity and position through one value, m_entrance, which placeBar()
 * reads.
 */
#include "app/features/editor/ui/formatting_toolbar.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/features/editor/state/block_edits.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/link_dialog.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "toolkit/async/detached.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace editor {

using document::Json;

namespace {

// Replaces whatever alpha the colour had; it doesn't multiply the two.
QColor atPercent(const QColor &color, double percent)
{
    QColor out = color;
    out.setAlpha(alphaOfPercent(percent));
    return out;
}

// A group's fill: the text colour at 3 %, 8 px corners, 2 px inside.
class ToolbarGroup final : public QWidget {
public:
    explicit ToolbarGroup(QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(0);
    }
    // The cast holds as long as the constructor's row stays the layout of this widget.
    [[nodiscard]] QHBoxLayout *row() const { return static_cast<QHBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(atOpacity(theme::appColorsOf(this).text, 0.03));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// The bar's card: the surface with 10 px corners and the card shadows.
class ToolbarCard final : public QWidget {
public:
    explicit ToolbarCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card is drawn smaller than the widget, leaving 6 px at the sides and bottom and 2 px
        // on top for the shadow. The toolbar's row margins and the -2 in placeBar() repeat these
        // numbers, so they have to change together.
        const QRectF card = QRectF(rect()).adjusted(6, 2, -6, -6);
        overlay::paintShadows(p, card, 10, colors.shadowSmall);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        // Half a pixel inwards puts the 1 px border on whole pixels; on the edge itself it would
        // blur over two.
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// A swatch of a colour menu: a bold "A" on a 28 px square.
class ColorSwatch final : public interaction::Pressable {
public:
    // The label is the colour in its stored form, the same text applyColor() writes into the
    // document.
    ColorSwatch(QColor color, bool highlight, std::function<void()> onTap, QWidget *parent)
        : Pressable(nullptr, parent), m_color(std::move(color)), m_highlight(highlight)
    {
        setFixedSize(28, 28);
        setCornerRadius(6);
        setLabel(storedColorValue(m_color));
        setOnTap(std::move(onTap));
    }
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    void paintBackground(QPainter &p) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        // A highlight swatch shows the colour behind a letter in the text colour; a text swatch
        // shows the letter in that colour on the plain surface.
        p.setBrush(m_highlight ? m_color : colors.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(m_highlight ? colors.text : m_color);
        p.setFont(theme::TextStyle{13, 700, 0, 1.2, {}}.font());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("A"));
    }

private:
    QColor m_color;
    bool m_highlight;
};

// The remove row of a colour menu.
class RemoveColorRow final : public interaction::Pressable {
public:
    RemoveColorRow(QString text, std::function<void()> onTap, QWidget *parent) : Pressable(nullptr, parent), m_text(std::move(text))
    {
        setFixedHeight(40);
        setLabel(m_text);
        setCornerRadius(8);
        setOnTap(std::move(onTap));
    }

protected:
    void paintBackground(QPainter &p) override
    {
        Pressable::paintBackground(p);
        const theme::AppColors colors = theme::appColorsOf(this);
        const QPixmap glyph = icons::namedPixmap(QStringLiteral("format_color_reset"), 18, colors.textMuted, devicePixelRatioF());
        p.drawPixmap(QRectF(10, (height() - 18) / 2.0, 18, 18), glyph, QRectF(glyph.rect()));
        // The text starts at 38, after 10 px of margin, the 18 px glyph and a 10 px gap; taking 48
        // off the width leaves 10 px free on the right.
        const theme::TextBlock text(m_text, theme::TextStyle{14, 500, 0, 1.3, colors.text}, width() - 48, 1, true);
        text.draw(p, QPointF(38, (height() - text.size().height()) / 2), width() - 48, Qt::AlignLeft);
    }

private:
    QString m_text;
};

} // namespace

// Part of the list comes from the theme and part is fixed, so the swatches offered change with the
// theme. openColorMenu() asks for them anew each time.
QList<QColor> textColorSwatches(const theme::AppColors &colors)
{
    return {colors.text,          colors.textMuted,     colors.textSubtle,    QColor(0xE2, 0x72, 0x5B),
            colors.accent,        QColor(0x7A, 0x85, 0x60), QColor(0xC7, 0x94, 0x72), colors.slate,
            QColor(0xD9, 0x9C, 0x3B), QColor(0x8E, 0x6B, 0x8E), QColor(0x5E, 0x8B, 0x86), QColor(0x6B, 0x7D, 0xA3)};
}

// Apart from the theme's tint, the colours get an alpha of 25 to 35 %, so the background shows
// through behind the text.
QList<QColor> highlightColorSwatches(const theme::AppColors &colors)
{
    return {colors.accentTint,
            atPercent(QColor(0xE2, 0x72, 0x5B), 35),
            atPercent(QColor(0xD9, 0x9C, 0x3B), 30),
            atPercent(QColor(0x7A, 0x85, 0x60), 30),
            atPercent(QColor(0xC7, 0x94, 0x72), 30),
            atPercent(QColor(0x3E, 0x57, 0x66), 25),
            atPercent(QColor(0x5E, 0x8B, 0x86), 30),
            atPercent(QColor(0xB5, 0x8A, 0x4C), 30),
            atPercent(QColor(0x6B, 0x7D, 0xA3), 25),
            atPercent(QColor(0x8E, 0x6B, 0x8E), 25),
            atPercent(QColor(0xBC, 0x83, 0x91), 30),
            atPercent(QColor(0x8A, 0x91, 0x99), 25)};
}

// ---- button ----

ToolbarButton::ToolbarButton(QString iconName, QString tooltip, std::function<void()> action, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_icon(std::move(iconName))
{
    setFixedHeight(kSide);
    // Only a minimum, unlike the height: a button with text grows to its size hint.
    setMinimumWidth(kSide);
    setMinimumTarget(kSide);
    setCornerRadius(6);
    setLabel(tooltip);
    setTooltipText(tooltip);
    // The action may be empty; the press then gives the haptic tick and nothing more.
    setOnTap([action = std::move(action)] {
        interaction::haptics::selectionClick();
        if (action)
            action();
    });
}

void ToolbarButton::setActive(bool active)
{
    // refresh() calls this for many buttons on every run, so an unchanged button skips the
    // repaint.
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void ToolbarButton::setText(QString text)
{
    m_text = std::move(text);
    // The size hint depends on the text, so the layout has to be told to ask for it again; a
    // repaint alone would keep the old width.
    updateGeometry();
    update();
}

void ToolbarButton::setTint(std::optional<QColor> tint)
{
    m_tint = std::move(tint);
    update();
}

// Text 40.3 px wide gives 41 + 28 = 69. When painted, it runs from 6 to 47 and the 16 px arrow
// from 49 to 65, with 4 px left over. The nearly endless line width keeps the measuring from
// wrapping or cutting the text.
QSize ToolbarButton::sizeHint() const
{
    if (m_text.isEmpty())
        return {kSide, kSide};
    const theme::TextBlock text(m_text, theme::TextStyle{13, 700, 0, 1.2, {}}, 1e6, 1, false);
    return {int(std::ceil(text.size().width())) + 8 + 16 + 4, kSide};
}

// One fill at most is drawn: a tint wins over the active state, and that over hovering. A button
// with text draws the text and an arrow and returns before the icon.
void ToolbarButton::paintBackground(QPainter &p)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, 0);
    if (m_tint || m_active || isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_tint ? *m_tint : m_active ? colors.backgroundSunken : atOpacity(colors.text, 0.04));
        p.drawRoundedRect(box, 6, 6);
    }
    const QColor ink = m_active || m_tint ? colors.text : atOpacity(colors.text, 0.6);
    if (!m_text.isEmpty()) {
        const theme::TextBlock text(m_text, theme::TextStyle{13, 700, 0, 1.2, ink}, width() - 24, 1, false);
        text.draw(p, QPointF(6, (height() - text.size().height()) / 2), width() - 24, Qt::AlignLeft);
        const QPixmap arrow = icons::namedPixmap(QStringLiteral("arrow_drop_down"), 16, ink, devicePixelRatioF());
        p.drawPixmap(QRectF(width() - 20, (height() - 16) / 2.0, 16, 16), arrow, QRectF(arrow.rect()));
        return;
    }
    const QPixmap glyph = icons::namedPixmap(m_icon, 18, ink, devicePixelRatioF());
    p.drawPixmap(QRectF((width() - 18) / 2.0, (height() - 18) / 2.0, 18, 18), glyph, QRectF(glyph.rect()));
}

// ---- toolbar ----

FormattingToolbar::FormattingToolbar(NoteEditorView &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_bar(new ToolbarCard(this))
{
    setObjectName(QStringLiteral("formattingToolbar"));
    auto *row = new QHBoxLayout(m_bar);
    // The first number of each sum is the room ToolbarCard leaves for its shadow, the second the
    // padding inside the visible card.
    row->setContentsMargins(6 + 4, 2 + 4, 6 + 4, 6 + 4);
    row->setSpacing(2);
    const auto group = [&] {
        auto *g = new ToolbarGroup(m_bar);
        row->addWidget(g);
        return g->row();
    };
    // The button actions keep this pointer, while refresh() and the menus ask the host again; the
    // host must therefore keep the same editor for as long as the toolbar lives.
    BlockEditorView *editor = m_host.editor();
    // The edit builders answer nothing when there is no edit to make, and the press then leaves
    // the document alone.
    const auto apply = [editor](std::optional<document::Transaction> transaction) {
        if (transaction)
            editor->applyToolEdit(std::move(*transaction));
    };
    QHBoxLayout *marks = group();
    const std::pair<const char *, std::pair<const char *, const char *>> inline_[] = {
        {"bold", {"format_bold", "Bold (Ctrl+B)"}},
        {"italic", {"format_italic", "Italic (Ctrl+I)"}},
        {"underline", {"format_underlined", "Underline (Ctrl+U)"}},
        {"strikethrough", {"strikethrough_s", "Strikethrough"}},
        {"code", {"code", "Inline code"}},
    };
    for (const auto &[key, look] : inline_) {
        // Only the pointer is captured. It stays valid after the table is gone, because string
        // literals live as long as the program.
        const char *attribute = key;
        add(marks, QString::fromLatin1(look.first), QString::fromLatin1(look.second),
            [editor, attribute] { editor->toggleInlineStyle(attribute); });
    }
    QHBoxLayout *kinds = group();
    // Made without an icon: refresh() at the end of the constructor gives it its text.
    m_textStyle = add(kinds, QString(), QStringLiteral("Text style"), [this] { openTextStyleMenu(); });
    const auto kindButton = [&](QHBoxLayout *in, TextBlockKind kind) {
        // The label becomes the tooltip, and refresh() looks buttons up by tooltip. If a label no
        // longer matches its name in refresh(), the button still works but never lights up.
        const TextBlockInfo &info = textBlockInfo(kind);
        add(in, info.iconName, info.label, [editor, apply, kind] {
            apply(toggleBlockKind(editor->controller()->state(), kind));
        });
    };
    kindButton(kinds, TextBlockKind::quote);
    // Code block and callout insert a new block at the caret, whereas the buttons made by
    // kindButton toggle the kind of the existing one.
    add(kinds, QStringLiteral("terminal"), QStringLiteral("Code block"), [editor, apply] {
        apply(insertBlockAtCaret(editor->controller()->state(), document::codeBlockNode()));
    });
    add(kinds, QStringLiteral("lightbulb_outline"), QStringLiteral("Callout"), [editor, apply] {
        apply(insertBlockAtCaret(editor->controller()->state(), document::calloutNode()));
    });
    QHBoxLayout *lists = group();
    kindButton(lists, TextBlockKind::bulletedList);
    kindButton(lists, TextBlockKind::numberedList);
    kindButton(lists, TextBlockKind::todoList);
    QHBoxLayout *inserts = group();
    add(inserts, QStringLiteral("link"), QStringLiteral("Add link"), [editor] {
        toolkit::async::runDetached(addLinkToSelection(editor), QStringLiteral("add link"));
    });
    add(inserts, QStringLiteral("image"), QStringLiteral("Insert image"), [editor] { editor->blockTools().pickImage(); });
    add(inserts, QStringLiteral("horizontal_rule"), QStringLiteral("Insert divider"), [editor, apply] {
        apply(insertDividerBelow(editor->controller()->state()));
    });
    QHBoxLayout *colors = group();
    add(colors, QStringLiteral("format_color_text"), QStringLiteral("Text color"), [this] { openColorMenu(false); });
    add(colors, QStringLiteral("border_color"), QStringLiteral("Highlight"), [this] { openColorMenu(true); });
    // Built without add() because it sits in the bar's row directly and not in a group, so it has
    // to be put into m_buttons here. clearFormatting hands its transaction to a callback instead
    // of returning it.
    auto *clear = new ToolbarButton(QStringLiteral("format_clear"), QStringLiteral("Clear formatting"), [editor] {
        clearFormatting(editor->controller()->state(),
                        [editor](document::Transaction transaction) { editor->applyToolEdit(std::move(transaction)); });
    }, m_bar);
    m_buttons.push_back(clear);
    row->addWidget(clear);

    m_fade = new QGraphicsOpacityEffect(m_bar);
    m_fade->setOpacity(1);
    // The bar takes ownership of the effect, so it isn't deleted elsewhere.
    m_bar->setGraphicsEffect(m_fade);
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    // Each animation step sets opacity and place from the same value, so fade and rise can't drift
    // apart.
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_entrance = value.toReal();
        m_fade->setOpacity(m_entrance);
        placeBar();
    });
    // Has to come last, as it needs m_textStyle and the finished list of buttons.
    refresh();
}

// Besides placing the button it enters it in m_buttons; a button left out of that list can't be
// found by button() and would not be refreshed.
ToolbarButton *FormattingToolbar::add(QHBoxLayout *group, const QString &icon, const QString &tooltip,
                                      std::function<void()> action)
{
    auto *button = new ToolbarButton(icon, tooltip, std::move(action), m_bar);
    group->addWidget(button);
    m_buttons.push_back(button);
    return button;
}

// Compares the accessible name, which the button gets from its tooltip by way of setLabel.
// Tooltips must therefore be unique in the bar: the first match wins. Null when none matches.
ToolbarButton *FormattingToolbar::button(const QString &tooltip) const
{
    for (ToolbarButton *each : m_buttons)
        if (each->accessibleName() == tooltip)
            return each;
    return nullptr;
}

// Keeps nothing from earlier runs: every state is worked out from the document, the selection and
// the editor's pending style, so it can be called at any time once the constructor has built the
// buttons.
void FormattingToolbar::refresh()
{
    BlockEditorView *editor = m_host.editor();
    const auto &state = editor->controller()->state();
    const auto &document = state.document();
    const auto &selection = state.selection();
    for (const char *key : {"bold", "italic", "underline", "strikethrough", "code"}) {
        static const std::pair<const char *, const char *> names[] = {{"bold", "Bold (Ctrl+B)"},
                                                                      {"italic", "Italic (Ctrl+I)"},
                                                                      {"underline", "Underline (Ctrl+U)"},
                                                                      {"strikethrough", "Strikethrough"},
                                                                      {"code", "Inline code"}};
        for (const auto &[attribute, tooltip] : names)
            if (qstrcmp(attribute, key) == 0)
                if (ToolbarButton *b = button(QString::fromLatin1(tooltip)))
                    b->setActive(selectionHasAttribute(document, selection, editor->pendingStyle(), key));
    }
    // Left the tooltip, right the block type in the document. The left side has to match the
    // constructor's texts letter for letter; a miss is passed over silently.
    const std::pair<const char *, const char *> kinds[] = {{"Quote", "quote"},
                                                           {"Code block", "code"},
                                                           {"Callout", "callout"},
                                                           {"Bullet list", "bulleted_list"},
                                                           {"Numbered list", "numbered_list"},
                                                           {"To-do list", "todo_list"}};
    for (const auto &[tooltip, type] : kinds)
        if (ToolbarButton *b = button(QString::fromLatin1(tooltip)))
            b->setActive(caretBlockHasType(document, selection, type));
    const theme::AppColors colors = theme::appColorsOf(this);
    m_textStyle->setText(textStyleButtonText(document, selection));
    // A heading is marked by a tint, while the button's text tells which one it is; both must be
    // renewed together.
    m_textStyle->setTint(caretBlockHasType(document, selection, "heading")
                             ? std::optional<QColor>(atOpacity(colors.text, 0.15))
                             : std::nullopt);
    if (ToolbarButton *link = button(QStringLiteral("Add link")))
        link->setActive(selectionHasColor(document, selection, "href"));
    for (const auto &[tooltip, key] : {std::pair("Text color", "font_color"), std::pair("Highlight", "bg_color")})
        if (ToolbarButton *b = button(QString::fromLatin1(tooltip)))
            b->setTint(selectionHasColor(document, selection, key) ? std::optional<QColor>(atOpacity(colors.text, 0.12))
                                                                   : std::nullopt);
    // A new text on the style button, say a longer heading name, changes the bar's width, so it is
    // measured and centred again.
    m_bar->adjustSize();
    placeBar();
}

// In a width of 600 a bar of 400 starts at x 100; in a width of 300 it starts at 0 and is squeezed
// to 300. The top goes from 2 at entrance 0 to -2 at entrance 1, where the card's own 2 px inset
// brings its visible edge to 0.
void FormattingToolbar::placeBar()
{
    const QSize size = m_bar->sizeHint();
    const int rise = int(std::lround((1 - m_entrance) * 4));
    m_bar->setGeometry(std::max(0, (width() - size.width()) / 2), rise - 2, std::min(width(), size.width()),
                       size.height());
}

void FormattingToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBar();
}

void FormattingToolbar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The document or selection may have changed while the bar was hidden.
    refresh();
    m_motion.stop();
    m_motion.setDuration(kEntranceMillis);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // An ease-out curve: it sets off quickly and slows down into the resting place.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_motion.setEasingCurve(curve);
    m_entrance = 0;
    lifecycle::playOrSettle(m_motion);
    // When playOrSettle leaves the animation not running, as with animations off, the end state is
    // set by hand. The entrance was just put to 0, and the bar could otherwise stay low and
    // invisible.
    if (m_motion.state() != QAbstractAnimation::Running) {
        m_entrance = 1;
        m_fade->setOpacity(1);
        placeBar();
    }
}

void FormattingToolbar::openTextStyleMenu()
{
    BlockEditorView *editor = m_host.editor();
    // Kept for the moment of choice: the edit applies to this selection, even if the editor's own
    // has changed while the menu was open.
    m_remembered = editor->controller()->state().selection();
    QList<overlay::MenuOption> options{{QStringLiteral("text"), QChar(), QStringLiteral("Normal")}};
    // Levels above 0 are the headings, with ids such as "heading2"; the close handler builds the
    // same ids to find the kind again.
    for (const TextBlockInfo &info : editorTextBlocks())
        if (info.level > 0)
            options.push_back({QStringLiteral("heading%1").arg(info.level), QChar(), info.label});
    const auto &document = editor->controller()->state().document();
    // With several blocks selected, the first one decides which entry is marked. Null when there
    // is no selection or the path leads to no node.
    const document::Node *caret = m_remembered ? document.nodeAt(m_remembered->start().path) : nullptr;
    std::optional<QString> selected;
    if (!caret || caret->type != "heading")
        selected = QStringLiteral("text");
    else if (const auto kind = currentTurnIntoKind(*caret))
        selected = QStringLiteral("heading%1").arg(textBlockInfo(*kind).level);
    QWidget *window = m_textStyle->window();
    // The anchor is given in window coordinates, hence the mapping from the button's own.
    const QRectF anchor(QRectF(m_textStyle->mapTo(window, QPoint(0, 0)), QSizeF(m_textStyle->size())));
    // Shared because the close handler must be copyable to be stored. The handler's copy keeps the
    // hold until the menu closes; if no menu opens, it ends with this method.
    auto hold = std::make_shared<KeepEditorFocus>(&m_host);
    QPointer<FormattingToolbar> self(this);
    overlay::Surface *menu = overlay::openAnchoredMenu(anchor, &m_host, options, selected);
    if (!menu)
        return;
    menu->onClosed([self, hold](const overlay::SurfaceResult &result) mutable {
        // Released before anything else, so the hold ends even when the toolbar is gone or nothing
        // was chosen.
        hold.reset();
        if (!self)
            return;
        // Taken and cleared in one step, so a dismissed menu leaves no old selection behind for a
        // later edit.
        const auto remembered = std::exchange(self->m_remembered, std::nullopt);
        if (!result || !remembered)
            return;
        const QString key = result->toString();
        // "heading2" finds the entry of level 2; "text" matches no heading and leaves the
        // paragraph.
        TextBlockKind kind = TextBlockKind::paragraph;
        for (const TextBlockInfo &info : editorTextBlocks())
            if (info.level > 0 && key == QStringLiteral("heading%1").arg(info.level))
                kind = info.kind;
        interaction::haptics::selectionClick();
        BlockEditorView *editor = self->m_host.editor();
        if (auto transaction = turnSelectionInto(editor->controller()->state().document(), *remembered, kind))
            editor->applyToolEdit(std::move(*transaction));
    });
}

// The one flag picks the button, the swatches, the wording of the remove row and, in applyColor(),
// the attribute written.
void FormattingToolbar::openColorMenu(bool highlight)
{
    BlockEditorView *editor = m_host.editor();
    m_remembered = editor->controller()->state().selection();
    // Used without a null test, so these two names must stay equal to the tooltips given in the
    // constructor.
    ToolbarButton *at = button(highlight ? QStringLiteral("Highlight") : QStringLiteral("Text color"));
    QWidget *window = at->window();
    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::popover;
    setup.options.width = 232;
    // Adds up what the builder lays out: the remove row of 40, the line of 1, two gaps of 8, room
    // for three rows of swatches with their gaps, and the margins of 8 above and below, 169 in
    // all.
    setup.options.height = 40 + 1 + 16 + 3 * 28 + 2 * 6 + 16;
    setup.options.anchorRect = QRectF(QRectF(at->mapTo(window, QPoint(0, 0)), QSizeF(at->size())));
    auto hold = std::make_shared<KeepEditorFocus>(&m_host);
    QPointer<FormattingToolbar> self(this);
    const QList<QColor> swatches = highlight ? highlightColorSwatches(theme::appColorsOf(this))
                                             : textColorSwatches(theme::appColorsOf(this));
    overlay::Surface *menu = overlay::Surface::open(&m_host, setup, [self, highlight, swatches](overlay::Surface &surface) {
        QPointer<overlay::Surface> open(&surface);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        // The colour goes in before the surface closes, because the close handler clears
        // m_remembered; the other way round the edit could miss the remembered selection.
        const auto choose = [self, open, highlight](std::optional<QColor> color) {
            if (self)
                self->applyColor(highlight, color);
            if (open)
                open->close(QVariant(true));
        };
        column->addWidget(new RemoveColorRow(highlight ? QStringLiteral("Remove highlight") : QStringLiteral("Remove color"),
                                             [choose] { choose(std::nullopt); }, content));
        auto *line = new QWidget(content);
        line->setFixedHeight(1);
        // A bare QWidget paints no background of its own, so the line shows through its palette's
        // window colour.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, theme::appColorsOf(&surface).border);
        line->setPalette(palette);
        column->addWidget(line);
        auto *wrap = new QWidget(content);
        // Six swatches fit into one row: 6 × 28 plus 5 gaps of 6 is 198.
        wrap->setFixedWidth(200);
        auto *flow = new structure::FlowLayout(wrap, 6, 6);
        for (const QColor &color : swatches)
            flow->addWidget(new ColorSwatch(color, highlight, [choose, color] { choose(color); }, wrap));
        column->addWidget(wrap, 0, Qt::AlignLeft);
        // The menu holds the keys without drawing an outline on its first row at rest.
        content->setFocusPolicy(Qt::StrongFocus);
        surface.setInitialFocus(content);
        return content;
    });
    if (!menu)
        return;
    // Needed when the menu is dismissed without a choice; after a choice applyColor() has already
    // cleared the selection.
    menu->onClosed([self, hold](const overlay::SurfaceResult &) mutable {
        hold.reset();
        if (self)
            self->m_remembered.reset();
    });
}

void FormattingToolbar::applyColor(bool highlight, std::optional<QColor> color)
{
    interaction::haptics::selectionClick();
    BlockEditorView *editor = m_host.editor();
    // Falls back to the current selection when none was remembered. Clearing it right after the
    // copy means the early return below leaves nothing behind either.
    const auto selection = m_remembered ? m_remembered : editor->controller()->state().selection();
    m_remembered.reset();
    // A bare caret has no text to colour, so nothing is written.
    if (!selection || selection->isCollapsed())
        return;
    // No colour becomes a JSON null, the value the remove row sends to take the attribute off.
    const Json value = color ? Json(storedColorValue(*color).toStdString()) : Json(nullptr);
    if (auto transaction = formatSelection(editor->controller()->state().document(), *selection,
                                           highlight ? "bg_color" : "font_color", value))
        editor->applyToolEdit(std::move(*transaction));
}

} // namespace editor
