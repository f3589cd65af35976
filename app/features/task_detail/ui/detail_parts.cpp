/*
 * Supplies the shared parts of the task detail: popup anchors, the row and the tile for one
 * property, the completion checkbox, title links, the wired description editor and small
 * decorations. Row and tile work alike: setters store the state and refresh the icon, whose colour
 * comes from a callback that reads this state, and setAction arms or disarms the control. An armed
 * control computes its anchor when tapped and hands it to the action. The description editor, its
 * box and their callbacks refer to each other through pointers that turn null, so they can be
 * built and destroyed in turn.
 */
#include "app/features/task_detail/ui/detail_parts.h"

#include "app/components/entities/state/entity_route.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/entities/ui/open_entity.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/editor/editor_module.h"
#include "app/features/search/search_module.h"
#include "app/features/task_lists/task_lists_module.h"

#include <QPointer>

#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QPainterPath>
#include <QVBoxLayout>

namespace task_detail {

// The rectangle is in window coordinates, not screen ones: a 200 by 28 control placed at (100, 40)
// in its window gives (100, 40, 200, 28). A null control, or one without width, has no usable
// place and gives no anchor.
std::optional<QRectF> anchorOf(QWidget *control)
{
    if (!control || !control->window() || control->width() <= 0)
        return std::nullopt;
    QWidget *window = control->window();
    return QRectF(QRectF(control->mapTo(window, QPoint(0, 0)), QSizeF(control->size())));
}

// The anchor is an empty rectangle at the pointer if that lies on the control, else the control's
// bounds, as when the action is started by code or a key while the mouse is elsewhere.
std::optional<QRectF> anchorAtTap(QWidget *control)
{
    if (!control || !control->window())
        return std::nullopt;
    // This is the pointer's position now, not that of an event, so the function has to be called
    // while the tap is being handled.
    const QPoint global = QCursor::pos();
    if (control->rect().contains(control->mapFromGlobal(global)))
        return QRectF(QPointF(control->window()->mapFromGlobal(global)), QSizeF(0, 0));
    return anchorOf(control);
}

QColor toneColor(const QWidget *context, ValueTone tone)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    switch (tone) {
    case ValueTone::placeholder: return colors.textFaint;
    case ValueTone::accent: return colors.accent;
    case ValueTone::amber: return colors.amber;
    case ValueTone::green: return colors.green;
    case ValueTone::muted: return colors.textMuted;
    // The normal tone leaves the switch and shares the return below, which also covers a value
    // outside the enumeration.
    case ValueTone::normal: break;
    }
    return colors.text;
}

// ---- PropertyRow ---------------------------------------------------------------------------

PropertyRow::PropertyRow(char32_t glyph, const QString &label, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_glyph(glyph)
{
    setObjectName(QStringLiteral("propertyRow"));
    setCornerRadius(6);
    setMinimumTarget(28);
    auto *body = new QWidget;
    m_row = new QHBoxLayout(body);
    m_row->setContentsMargins(8, 6, 8, 6);
    m_row->setSpacing(0);
    // The colour is looked up through the row instead of being fixed here, so setIconColor only
    // has to store a value and ask for a repaint.
    m_icon = new feedback::GlyphView(glyph, 16, [this](const QWidget *w) {
        return m_iconColor.value_or(theme::appColorsOf(w).textSubtle);
    });
    m_row->addWidget(m_icon, 0, Qt::AlignTop);
    m_row->addSpacing(8);
    auto *name = new theme::TextLabel(label, theme::TextStyle{12, 500, 0, 1.35, theme::appColorsOf(parent).textSubtle});
    name->setObjectName(QStringLiteral("propertyLabel"));
    m_row->addWidget(name, 0, Qt::AlignTop);
    m_row->addSpacing(12);
    m_value = new theme::TextLabel(QString(), theme::TextStyle{12, 500, 0, 1.35, {}});
    m_value->setObjectName(QStringLiteral("propertyValue"));
    m_value->setWordWrap(true);
    m_value->setMaxLines(2);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_row->addWidget(m_value, 1);
    setChild(body);
    setLabel(label);
    // The row stays out of the tab order and does not take the focus for itself when clicked.
    setFocusPolicy(Qt::NoFocus);
}

void PropertyRow::setValue(const ToneText &value, int maxLines)
{
    // The value widget is removed first so that text and widget do not appear together.
    showValueWidget(nullptr);
    m_tone = value.tone;
    m_value->setStyle(theme::TextStyle{12, 500, 0, 1.35, toneColor(this, value.tone)});
    m_value->setMaxLines(maxLines);
    m_value->setText(value.text);
    // The part before the first colon is kept and the rest replaced, so repeated calls do not pile
    // up: "Goal: Run" becomes "Goal: Read". A label must therefore contain no colon of its own.
    setAccessibleName(accessibleName().section(QLatin1Char(':'), 0, 0) + QStringLiteral(": ") + value.text);
}

void PropertyRow::setValueWidget(QWidget *widget)
{
    showValueWidget(widget);
}

// Null brings the text label back. The row takes over the widget passed in and deletes it at the
// next change, so the caller must not delete it or pass the one already shown, which would be put
// back while due for deletion.
void PropertyRow::showValueWidget(QWidget *widget)
{
    if (m_valueWidget) {
        // Deletion waits for the event loop, in case the call comes from the widget's own handler.
        // The member is cleared at once so that nothing here reads the outgoing widget.
        m_valueWidget->deleteLater();
        m_valueWidget = nullptr;
    }
    m_value->setVisible(widget == nullptr);
    if (widget) {
        m_valueWidget = widget;
        m_row->addWidget(widget, 1, Qt::AlignRight | Qt::AlignTop);
    }
}

void PropertyRow::setIconColor(std::optional<QColor> color)
{
    m_iconColor = color;
    m_icon->update();
}

void PropertyRow::setGlyph(char32_t glyph)
{
    // Fills call this repeatedly with the same glyph, and the early return spares them building a
    // new icon.
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    auto *icon = new feedback::GlyphView(glyph, 16, [this](const QWidget *w) {
        return m_iconColor.value_or(theme::appColorsOf(w).textSubtle);
    });
    // The new icon takes the old one's place in the layout. replaceWidget neither deletes the old
    // widget nor keeps its layout item, so both are freed here.
    delete m_row->replaceWidget(m_icon, icon); // the old item is ours to free
    m_icon->deleteLater();
    m_icon = icon;
}

void PropertyRow::setAction(PropertyAction action)
{
    // An empty action leaves the row visible but inert. Cursor and hover are changed as well, so
    // that it does not look tappable.
    if (!action) {
        setOnTap({});
        setCursor(Qt::ArrowCursor);
        setHoverColor(Qt::transparent);
        return;
    }
    // This lifts the transparent hover colour that an earlier empty action may have set.
    setHoverColor(std::nullopt);
    setCursor(Qt::PointingHandCursor);
    // The anchor is computed inside the handler, at the tap, because the row may have moved or
    // been resized since the action was set.
    setOnTap([this, action = std::move(action)] { action(anchorAtTap(this)); });
}

QString PropertyRow::valueText() const
{
    // isVisible() is also false while the row itself is not on screen. The second test makes sure
    // that a row without a value widget still reports its text then.
    return m_value->isVisible() || !m_valueWidget ? m_value->text() : m_valueWidget->accessibleName();
}

// ---- PropertyTile --------------------------------------------------------------------------

PropertyTile::PropertyTile(char32_t glyph, const QString &label, const QString &placeholder, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_glyph(glyph), m_placeholder(placeholder)
{
    setObjectName(QStringLiteral("propertyTile"));
    setCornerRadius(8);
    setMinimumTarget(28);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    m_icon = new feedback::GlyphView(glyph, 18, [this](const QWidget *w) {
        // A shown placeholder mutes the icon whatever colours were given. Otherwise the icon's own
        // colour comes first, then the value's colour, then the normal text colour.
        if (m_placeholderShown || !m_iconColor)
            return m_placeholderShown ? theme::appColorsOf(w).textMuted
                                      : m_valueColor.value_or(theme::appColorsOf(w).text);
        return *m_iconColor;
    });
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 0);
    auto *name = new theme::TextLabel(label, theme::TextStyle{11, 500, 0, 1.3, theme::appColorsOf(parent).textMuted});
    name->setObjectName(QStringLiteral("tileLabel"));
    column->addWidget(name);
    m_value = new theme::TextLabel(placeholder, theme::TextStyle{14, 400, 0.25, 1.43, {}});
    m_value->setObjectName(QStringLiteral("tileValue"));
    m_value->setWordWrap(true);
    m_value->setMaxLines(2);
    column->addWidget(m_value);
    row->addLayout(column, 1);
    setChild(body);
    setLabel(label);
    setFocusPolicy(Qt::NoFocus);
    // This applies the placeholder's style and must come last, as it uses both the icon and the
    // value label.
    setValue(std::nullopt);
}

// Only nullopt brings up the placeholder; an empty string counts as a value and shows as blank.
// Both colours are replaced on each call, so passing nullopt drops an earlier one.
void PropertyTile::setValue(const std::optional<QString> &value, std::optional<QColor> valueColor,
                            std::optional<QColor> iconColor)
{
    m_placeholderShown = !value;
    m_valueColor = valueColor;
    m_iconColor = iconColor;
    const theme::AppColors colors = theme::appColorsOf(this);
    m_value->setStyle(theme::TextStyle{14, 400, 0.25, 1.43,
                                       m_placeholderShown ? colors.textFaint : valueColor.value_or(colors.text)});
    m_value->setText(value.value_or(m_placeholder));
    m_icon->update();
}

void PropertyTile::setGlyph(char32_t glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    auto *icon = new feedback::GlyphView(glyph, 18, [this](const QWidget *w) {
        if (m_placeholderShown || !m_iconColor)
            return m_placeholderShown ? theme::appColorsOf(w).textMuted
                                      : m_valueColor.value_or(theme::appColorsOf(w).text);
        return *m_iconColor;
    });
    // The tile keeps no pointer to its row layout, so it is reached through the icon's parent.
    // That works as long as the icon sits directly in the layout of the body widget.
    delete m_icon->parentWidget()->layout()->replaceWidget(m_icon, icon); // the old item is ours to free
    m_icon->deleteLater();
    m_icon = icon;
}

void PropertyTile::setMaxLines(int lines)
{
    m_value->setMaxLines(lines);
}

void PropertyTile::setAction(PropertyAction action)
{
    if (!action) {
        setOnTap({});
        setCursor(Qt::ArrowCursor);
        setHoverColor(Qt::transparent);
        return;
    }
    setHoverColor(std::nullopt);
    setCursor(Qt::PointingHandCursor);
    // As in PropertyRow, the anchor is taken at the moment of the tap.
    setOnTap([this, action = std::move(action)] { action(anchorAtTap(this)); });
}

QString PropertyTile::valueText() const
{
    return m_value->text();
}

// ---- DetailCheckbox ------------------------------------------------------------------------

DetailCheckbox::DetailCheckbox(QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_motion(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("detailCheckbox"));
    setCornerRadius(14);
    setMinimumTarget(28);
    setFixedSize(44, 28);
    setCursor(Qt::PointingHandCursor);
    setHoverColor(Qt::transparent);
    // The animation runs over a plain 0 to 1; checkPainter splits that progress into the filling
    // and the drawing of the check.
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    // The checkbox is not visible yet, so this sets the first look and label without starting the
    // animation.
    setState(false, models::TaskPriority::none);
}

void DetailCheckbox::setState(bool checked, models::TaskPriority priority)
{
    // The animation is for a change from open to completed on a visible checkbox. A task that
    // arrives completed, or one that is reopened, goes straight to its final look. The test needs
    // the old m_checked and so comes before the assignment.
    const bool completing = checked && !m_checked && isVisible();
    m_checked = checked;
    m_priority = priority;
    setLabel(checked ? QStringLiteral("Completed task. Tap to reopen")
                     : QStringLiteral("Not completed task. Tap to complete"));
    setSelected(checked);
    // Without the stop, a running animation would go on writing m_progress and paint over the
    // state set below. A second call with checked still true therefore ends the animation at its
    // final look.
    m_motion->stop();
    if (completing) {
        // The ring fills, then the check draws itself.
        m_progress = 0;
        m_motion->setDuration(420);
        lifecycle::playOrSettle(*m_motion);
    } else {
        m_progress = checked ? 1 : 0;
    }
    update();
}

MarkCompleteCheckPainter DetailCheckbox::checkPainter() const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // A priority without a colour falls back to kFill, which then is also the ring's colour while
    // hovered.
    const QColor priority = colors.priorityColor(m_priority).value_or(MarkCompleteCheckPainter::kFill);
    MarkCompleteCheckPainter look;
    // The two phases overlap: the fill is complete at 0.45, but the check already starts at 0.35.
    // At progress 0.4 the fill stands at 0.4 / 0.45 = 0.89 and the check at 0.05 / 0.65 = 0.08.
    // The clamps hold each at its end outside its own phase.
    look.fillProgress = std::clamp(m_progress / 0.45, 0.0, 1.0);
    look.checkProgress = std::clamp((m_progress - 0.35) / 0.65, 0.0, 1.0);
    // Hovered, the open ring takes the task's colour.
    look.borderColor = isHovered() || m_priority != models::TaskPriority::none ? priority : colors.textFaint;
    return look;
}

void DetailCheckbox::paintBackground(QPainter &p)
{
    const qreal side = 24;
    p.save();
    // The 24 square is centred in the 44 by 28 control: the centre (22, 14) less 12 each way puts
    // its corner at (10, 2). The translation is undone afterwards because the caller goes on using
    // the painter.
    p.translate(QRectF(rect()).center() - QPointF(side / 2, side / 2));
    checkPainter().paint(p, QSizeF(side, side));
    p.restore();
}

// Each span keeps its place and order in the result; an entity without a route path of its own
// leads to "/".
QList<std::tuple<int, int, QString>> titleLinkRoutes(const QList<mention_text::MentionSpan> &spans)
{
    QList<std::tuple<int, int, QString>> out;
    for (const mention_text::MentionSpan &span : spans)
        out.append({int(span.start), int(span.end),
                    entities::entityRoutePath(span.entityType, span.entityId).value_or(QStringLiteral("/"))});
    return out;
}

QList<quick_add_ui::TapHighlight> titleLinkHighlights(toolkit::state::Container &container,
                                                     const QList<mention_text::MentionSpan> &spans,
                                                     const QColor &color)
{
    QList<quick_add_ui::TapHighlight> links;
    // The tap handlers keep this pointer, so the container must outlive the highlights returned.
    toolkit::state::Container *target = &container;
    // The list of routes is a temporary that ends with the loop, which is why each handler
    // captures its own copy of the route.
    for (const auto &[start, end, route] : titleLinkRoutes(spans))
        links.append({start, end, color, [target, route = route] { task_lists::openRoute(*target, route); }});
    return links;
}

DescriptionEditing makeDescriptionEditing(toolkit::state::Container &container,
                                          std::shared_ptr<editor::UnifiedEditorController> controller,
                                          const QString &objectName, std::function<void()> onEdited)
{
    // Without a controller the result is empty, so callers have to check its pointers before use.
    if (!controller)
        return {};
    // The box is built after the view: the view tells it of each edit through this pointer.
    auto box = std::make_shared<QPointer<task_elements::TaskDescriptionBox>>();
    editor::BlockEditorView::Options options;
    options.mode = editor::EditorMode::compact;
    // Edits reported before the box exists, or after it has been deleted, are ignored: the shared
    // QPointer is null in both cases. As it does not own the box, the callback does not keep it
    // alive either.
    options.onChanged = [box] {
        if (*box)
            (*box)->contentChanged();
    };
    // The mention callback needs the view as its context, but is part of the options the view is
    // built from. The slot is therefore created empty and filled once the view exists.
    auto editorSlot = std::make_shared<QPointer<QWidget>>();
    options.onMentionTapped = [editorSlot, target = &container](const mention_text::MentionSpan &span) {
        if (*editorSlot)
            entities::openEntityRoute(*editorSlot, *target, span.entityType, span.entityId);
    };
    auto *blocks = new editor::BlockEditorView(controller, std::move(options));
    new editor::MentionTrigger(blocks, {search::mentionSearchOf(container), {}});
    *editorSlot = blocks;
    blocks->setObjectName(objectName);
    task_elements::DescriptionEditorHooks hooks;
    // A weak reference keeps this hook from prolonging the controller's life. A controller that is
    // gone and one that is disposed both give an empty list.
    hooks.blocks = [weak = std::weak_ptr(controller)] {
        const auto held = weak.lock();
        return !held || held->isDisposed() ? QStringList() : held->documentBlockTexts();
    };
    // The guard becomes null with the editor's deletion, and a late call then does nothing.
    hooks.setReadOnly = [editor = QPointer<QWidget>(blocks)](bool readOnly) {
        if (editor)
            static_cast<editor::BlockEditorView *>(editor.data())->setReadOnly(readOnly);
    };
    *box = new task_elements::TaskDescriptionBox(blocks, hooks, std::move(onEdited));
    return {blocks, *box};
}

// Without textAlpha the line has the theme's border colour; with it, the text colour at that
// opacity, for example 0.1 for a faint line.
QWidget *detailDivider(QWidget *parent, std::optional<qreal> textAlpha)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("detailDivider"));
    line->setFixedHeight(1);
    // A plain QWidget paints its palette's Window colour only with this switched on; the colour
    // set below would not show otherwise.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    QColor color = textAlpha ? theme::appColorsOf(parent).text : theme::appColorsOf(parent).border;
    if (textAlpha)
        color.setAlphaF(*textAlpha);
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

// The label serves as both the name and the tooltip. The button does nothing until the caller sets
// a tap handler; without a parent here, it gets one when its layout is put on a widget.
interaction::Pressable *detailIconButton(char32_t glyph, const QString &label, int iconSize, QWidget *parent)
{
    auto *icon = new feedback::GlyphView(glyph, iconSize, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    auto *button = new interaction::Pressable(icon, parent);
    button->setLabel(label);
    button->setTooltipText(label);
    button->setCornerRadius(6);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace task_detail
