/*
 * Builds the quick-add composer and keeps it in step with the bar: values come in through
 * TaskComposer::show() and edits leave through the ComposerActions callbacks. The constructor
 * makes the fields, toggles and buttons once; show() then updates them in place and lays a chip
 * row out again only when its attribute list differs from the one last shown. ModeToggle and
 * SubmitButton paint through a nested Face widget that reads the button's own fields, so a state
 * change writes the fields first and then asks the Face to repaint.
 */
#include "app/features/quick_add/ui/task_composer.h"

#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quick_add_ui {

namespace {


// Only size and weight differ from TextStyle's defaults; a caller that needs a colour sets it on
// the result, as the cancel label does.
theme::TextStyle textStyle(qreal size, int weight)
{
    theme::TextStyle s;
    s.size = size;
    s.weight = weight;
    return s;
}

} // namespace

// ---- mode toggle ----

class ModeToggle::Face final : public QWidget {
public:
    explicit Face(ModeToggle *toggle) : QWidget(toggle), m_toggle(toggle) {}
    QSize sizeHint() const override
    {
        // The width is measured in the bold font even while the toggle is off, so checking it
        // doesn't shift the toggle beside it. With a 30 px label that is 15 + 6 + 30 + 4 = 55.
        const QFontMetrics fm(font(true));
        return QSize(15 + 6 + fm.horizontalAdvance(m_toggle->m_text) + 4, 26);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const bool on = m_toggle->m_checked;
        const QColor color = on ? colors.text : colors.textMuted;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPixmap icon = icons::pixmap(m_toggle->m_glyph, 15, color, devicePixelRatioF());
        // Only the note glyph is mirrored for right-to-left layouts; the task glyph is drawn as it
        // is.
        if (m_toggle->m_glyph == glyph::note && layoutDirection() == Qt::RightToLeft)
            icon = icon.transformed(QTransform().scale(-1, 1));
        p.drawPixmap(QPointF(0, 4.5), icon);
        p.setFont(font(on));
        p.setPen(color);
        // The text starts at 21, the 15 px icon plus the 6 px gap that sizeHint() counts, and
        // stays in the top 23 px, clear of the line drawn at 24.5.
        p.drawText(QRectF(21, 0, width() - 21, 23), Qt::AlignVCenter | Qt::AlignLeft, m_toggle->m_text);
        if (on)
            p.fillRect(QRectF(0, 24.5, width(), 1.5), colors.text);
    }

private:
    QFont font(bool bold) const { return textStyle(12, bold ? 700 : 400).font(); }
    ModeToggle *m_toggle;
};

ModeToggle::ModeToggle(char32_t glyph, const QString &label, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_glyph(glyph), m_text(label)
{
    // The Face measures and paints from m_glyph and m_text, so it is made here, after the
    // initializer list has set them, and Pressable starts without a child.
    setChild(new Face(this));
    setLabel(label);
    setCursor(Qt::PointingHandCursor);
    // A click switches the mode without leaving a focus outline on the toggle.
    setFocusPolicy(Qt::TabFocus);
    setCornerRadius(4);
    setMinimumTarget(26);
    setHoverColor(QColor(Qt::transparent));
}

// A repaint is enough, with no updateGeometry(), because the size hint is the same whether the
// toggle is checked or not.
void ModeToggle::setChecked(bool checked)
{
    m_checked = checked;
    setSelected(checked);
    if (child())
        child()->update();
}

// ---- submit button ----

class SubmitButton::Face final : public QWidget {
public:
    explicit Face(SubmitButton *button) : QWidget(button), m_button(button) {}
    QSize sizeHint() const override
    {
        // The label's width plus 32 px, but at least 96: a 50 px label gives 96, since 82 falls
        // short, and a 90 px label gives 122.
        const QFontMetrics fm(textStyle(14, 700).font());
        return QSize(std::max(96, fm.horizontalAdvance(m_button->m_text) + 32), 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Busy counts as live although canPress() is false then, so the white spinner keeps the
        // accent fill behind it. The muted fill is for a button that is disabled and idle.
        const bool live = m_button->canPress() || m_button->m_busy;
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), 8, 8);
        QColor fill = colors.accent;
        if (!live) {
            fill = colors.textMuted;
            fill.setAlphaF(0.12);
        }
        p.fillPath(pill, fill);
        if (m_button->m_busy) {
            const QRectF ring(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            // drawArc() takes sixteenths of a degree and counts anticlockwise, so the negative
            // start turns the arc clockwise. Each step of m_turn is 12 degrees: 30 steps make a
            // full circle, about one second at the timer's 33 ms. The span of 270 degrees leaves a
            // quarter open.
            p.drawArc(ring, -m_button->m_turn * 16 * 12, 270 * 16);
            return;
        }
        p.setFont(textStyle(14, 700).font());
        p.setPen(live ? QColor(Qt::white) : colors.textMuted);
        p.drawText(rect(), Qt::AlignCenter, m_button->m_text);
    }

private:
    SubmitButton *m_button;
};

SubmitButton::SubmitButton(QWidget *parent) : interaction::Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("composerSubmit"));
    setChild(new Face(this));
    setCornerRadius(8);
    setHoverColor(QColor(Qt::transparent));
    // The timer isn't started here. setState() runs it only while busy, so an idle button causes
    // no repaints.
    m_spin = new QTimer(this);
    m_spin->setInterval(33);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // The count isn't reset between submits, so the next spinner starts at the angle where the
        // last one stopped.
        ++m_turn;
        if (this->child())
            this->child()->update();
    });
}

// Busy overrides enabled: with both true the button is disabled and the spinner runs. The fields
// are written first because the Face paints from them and canPress() answers from them.
void SubmitButton::setState(const QString &label, bool enabled, bool busy)
{
    m_text = label;
    m_enabled = enabled;
    m_busy = busy;
    // The spinner takes the place of the painted text, so the Pressable's label says "Adding" for
    // that time, while m_text keeps the real label.
    setLabel(busy ? QStringLiteral("Adding") : label);
    setEnabled(enabled && !busy);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    if (child()) {
        // A new label can change the size hint, so the layout has to hear of it as well as the
        // painter.
        child()->updateGeometry();
        child()->update();
    }
}

// ---- composer ----

TaskComposer::TaskComposer(toolkit::state::Container &container, ComposerActions actions, QWidget *parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("taskComposer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Body: mode row, title, notice, description.
    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    auto *modes = new QHBoxLayout();
    modes->setContentsMargins(20, 16, 20, 8);
    modes->setSpacing(8);
    m_taskToggle = new ModeToggle(glyph::task, QStringLiteral("Task"), body);
    m_taskToggle->setObjectName(QStringLiteral("composerTaskToggle"));
    m_noteToggle = new ModeToggle(glyph::note, QStringLiteral("Note"), body);
    m_noteToggle->setObjectName(QStringLiteral("composerNoteToggle"));
    // The toggles only report a tap. Their checked look changes in show(), once a view arrives
    // with the new type.
    m_taskToggle->setOnTap([this] { m_actions.setItemType(models::QuickAddItemType::task); });
    m_noteToggle->setOnTap([this] { m_actions.setItemType(models::QuickAddItemType::note); });
    modes->addWidget(m_taskToggle);
    modes->addWidget(m_noteToggle);
    modes->addStretch();
    bodyColumn->addLayout(modes);

    // The triggers set here hold until the first show(), which sets them again for the item type
    // and the project. The callbacks reach m_description through this when they run, so they can
    // name it although it is created further down.
    MentionTextField::Settings title;
    title.hint = QStringLiteral("Task name");
    title.style = textStyle(16, 500);
    title.maxLines = 2;
    title.triggers.hash = true;
    title.triggers.priority = true;
    title.triggers.location = true;
    title.onChanged = [this](const QString &text) { m_actions.titleChanged(text); };
    // Enter in a note's title moves on to the description; in a task's title it submits. Before
    // the first show() m_shownType is empty, which doesn't equal note, so Enter submits then too.
    title.onSubmitted = [this](const QString &) {
        if (m_shownType == models::QuickAddItemType::note)
            m_description->setFocus();
        else
            m_actions.submit();
    };
    title.onShiftEnter = [this] { m_description->setFocus(); };
    title.onMentionsChanged = [this](const QList<mention_text::MentionSpan> &m) { m_actions.titleMentions(m); };
    title.onTagPicked = [this](const models::Tag &tag) { m_actions.tagPicked(tag); };
    title.onPriorityPicked = [this](models::TaskPriority p) { m_actions.priorityPicked(p); };
    title.onLocationPicked = [this](std::optional<QString> a, std::optional<QString> p) {
        m_actions.placePicked(std::move(a), std::move(p));
    };
    title.onSectionPicked = [this](std::optional<QString> s) { m_actions.sectionPicked(std::move(s)); };
    m_title = new MentionTextField(container, std::move(title), body);
    m_title->setObjectName(QStringLiteral("composerTitle"));
    m_title->setAccessibleName(QStringLiteral("Task name"));
    auto *titleBox = new QHBoxLayout();
    titleBox->setContentsMargins(20, 0, 20, 0);
    titleBox->addWidget(m_title);
    bodyColumn->addLayout(titleBox);

    m_notice = new ParseNotice(body);
    bodyColumn->addWidget(m_notice);

    // The description reports only its text and its mentions. Triggers, pick callbacks and the
    // submit callback stay at the defaults of Settings.
    MentionTextField::Settings description;
    description.hint = QStringLiteral("Description");
    description.style = textStyle(14, 400);
    description.maxLines = 10;
    description.minLines = 4;
    description.onChanged = [this](const QString &text) { m_actions.descriptionChanged(text); };
    description.onMentionsChanged = [this](const QList<mention_text::MentionSpan> &m) {
        m_actions.descriptionMentions(m);
    };
    m_description = new MentionTextField(container, std::move(description), body);
    m_description->setObjectName(QStringLiteral("composerDescription"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    auto *descriptionBox = new QHBoxLayout();
    descriptionBox->setContentsMargins(20, 10, 20, 20);
    descriptionBox->addWidget(m_description);
    bodyColumn->addLayout(descriptionBox);

    auto *scroll = new QScrollArea(this);
    // show() needs both later: the body for the height it wants, the scroll area to apply it to.
    m_scroll = scroll;
    m_body = body;
    // The body already has its layout here, as QScrollArea expects, and the scroll area becomes
    // its owner.
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches auto-fill on for the widget it takes, so switching it off has to come
    // after that call or it would be undone. The chip row below follows the same order.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("composerDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    // The divider has no paint code of its own: auto-fill paints it in the palette's Window
    // colour.
    line.setColor(QPalette::Window, theme::appColorsOf(parent ? parent : this).border);
    divider->setPalette(line);
    column->addWidget(divider);

    // Footer: the attribute row, then the action row.
    auto *attributes = new QWidget(this);
    m_attributeRow = new QHBoxLayout(attributes);
    m_attributeRow->setContentsMargins(12, 6, 12, 2);
    m_attributeRow->setSpacing(4);
    auto *chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("composerAttributeRow"));
    chipScroll->setWidget(attributes);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, a row of chips wider than the window can still scroll but shows no bar.
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->viewport()->setAutoFillBackground(false);
    attributes->setAutoFillBackground(false);
    // show() counts this height in its footer sum, so the two numbers must change together.
    chipScroll->setFixedHeight(44);
    column->addWidget(chipScroll);

    auto *actionsRow = new QHBoxLayout();
    actionsRow->setContentsMargins(12, 4, 12, 6);
    actionsRow->setSpacing(0);
    // This stretch stands before the chips and pushes them, "Cancel" and the submit button to the
    // trailing edge, which is why layoutChips() adds no stretch to the action row.
    actionsRow->addStretch();
    m_actionChips = new QHBoxLayout();
    m_actionChips->setSpacing(16);
    actionsRow->addLayout(m_actionChips);
    actionsRow->addSpacing(16);
    theme::TextStyle cancelStyle = textStyle(14, 500);
    cancelStyle.color = theme::appColorsOf(parent ? parent : this).textMuted;
    auto *cancelLabel = new theme::TextLabel(QStringLiteral("Cancel"), cancelStyle);
    cancelLabel->setContentsMargins(16, 8, 16, 8);
    auto *cancel = new interaction::Pressable(cancelLabel, this);
    cancel->setObjectName(QStringLiteral("composerCancel"));
    cancel->setLabel(QStringLiteral("Cancel"));
    cancel->setCornerRadius(6);
    cancel->setOnTap([this] { m_actions.cancel(); });
    actionsRow->addWidget(cancel);
    actionsRow->addSpacing(8);
    m_submit = new SubmitButton(this);
    m_submit->setOnTap([this] {
        // Asked at the moment of the tap, so a tap that arrives while the button is disabled or
        // busy calls nothing.
        if (m_submit->canPress())
            m_actions.submit();
    });
    actionsRow->addWidget(m_submit);
    column->addLayout(actionsRow);
}

ComposerChip *TaskComposer::chip(QuickAddAttribute attribute) const
{
    const auto it = m_chips.find(attribute);
    return it == m_chips.end() ? nullptr : it->second;
}

// Empties the row and fills it again in the order given. A chip is made the first time its
// attribute is asked for and comes from m_chips after that, so it can also move from one row to
// the other.
void TaskComposer::layoutChips(QHBoxLayout *row, const QList<QuickAddAttribute> &attributes, bool actionRow)
{
    // The chips stay for the bar's life, so a popover keeps its anchor; rows only show or hide.
    while (QLayoutItem *item = row->takeAt(0)) {
        // The trailing stretch is a layout item without a widget.
        if (QWidget *w = item->widget())
            w->hide();
        // takeAt() hands the item over to the caller, so it is deleted here. That leaves the chip
        // alive, since its parent widget owns it.
        delete item;
    }
    for (const QuickAddAttribute attribute : attributes) {
        ComposerChip *c = chip(attribute);
        if (!c) {
            c = new ComposerChip(attribute, this);
            // The anchor is read at each tap because the chip may have moved since it was made.
            c->setOnTap([this, c] { m_actions.openAttribute(c->attribute(), c->anchorRect()); });
            m_chips[attribute] = c;
        }
        row->addWidget(c);
        // Must follow addWidget(): the loop above hid a reused chip, and Qt also hides a widget
        // when it gets a new parent.
        c->show();
    }
    if (!actionRow)
        row->addStretch();
}

void TaskComposer::show(const View &view)
{
    const bool task = view.itemType == models::QuickAddItemType::task;
    // m_shownType starts empty, so the first call enters here even for a task. Later calls leave
    // the toggles and hints alone until the type changes.
    if (m_shownType != view.itemType) {
        m_shownType = view.itemType;
        m_taskToggle->setChecked(task);
        m_noteToggle->setChecked(!task);
        m_title->setHint(task ? QStringLiteral("Task name") : QStringLiteral("Note title"));
        m_title->setAccessibleName(task ? QStringLiteral("Task name") : QStringLiteral("Note title"));
        m_description->setHint(task ? QStringLiteral("Description") : QStringLiteral("Start writing…"));
    }
    mention_text::TriggerSwitches triggers;
    triggers.hash = true;
    triggers.priority = task;
    triggers.location = task;
    // A note keeps only the hash trigger. A task also gets priority and location, and sections
    // join once the view has a project.
    triggers.section = task && view.values.projectId.has_value();
    m_title->setTriggers(triggers, view.values.projectId);
    m_title->setText(view.title);
    // Mentions are written only when they differ, so a change that the field reported and the view
    // merely repeats isn't written back.
    if (m_title->mentions() != view.titleMentions)
        m_title->setMentions(view.titleMentions);
    m_title->setHighlights(view.highlights);
    m_description->setText(view.description);
    if (m_description->mentions() != view.descriptionMentions)
        m_description->setMentions(view.descriptionMentions);
    m_notice->setLines(view.noticeLines);

    // Only the attributes and their order are compared; new values alone don't lay the row out
    // again.
    if (view.attributeRow != m_shownAttributes) {
        m_shownAttributes = view.attributeRow;
        layoutChips(m_attributeRow, view.attributeRow, false);
    }
    if (view.actionRow != m_shownActions) {
        m_shownActions = view.actionRow;
        layoutChips(m_actionChips, view.actionRow, true);
    }
    const theme::AppColors colors = theme::appColorsOf(this);
    // Runs on each call, even when the rows stay the same, because the chips' content depends on
    // the values and on view.today. It comes after the layout, which makes the chips that chip()
    // looks up.
    for (const QuickAddAttribute attribute : m_shownAttributes + m_shownActions)
        if (ComposerChip *c = chip(attribute))
            c->setContent(composerAttributeSummary(attribute, view.values, m_container, colors, view.today));
    m_submit->setState(view.submitLabel, view.canSubmit, view.submitting);
    // The body shows whole while the window has room; the bar stays 48 px short of its height.
    const int footer = 44 + 1 + 50;
    // In an 800 px window this is 800 - 48 - 95 - 48 = 609. The 44 and the 1 in the footer repeat
    // the fixed heights of the chip row and the divider.
    const int room = window() ? window()->height() - 48 - footer - 48 : 400;
    // With 609 px of room, a body that wants 300 gets 300, and one that wants 700 gets 609 and can
    // scroll. A 300 px window leaves 109, so max() raises the upper bound to 120; std::clamp() is
    // undefined when its upper bound is below the lower one.
    m_scroll->setMinimumHeight(std::clamp(m_body->sizeHint().height(), 120, std::max(120, room)));
}

} // namespace quick_add_ui
