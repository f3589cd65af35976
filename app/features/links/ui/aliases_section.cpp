/*
 * Shows an item's aliases as wrapping chips, with a row to add one and a button on the removable
 * chips. The section watches entityAliasesProvider for its item, and showAliases rebuilds the
 * chips from that unit or shows a skeleton or a failure line instead. Adding and removing run as
 * detached coroutines through aliasMutationsProvider; neither edits the chips, which follow the
 * watched unit. The adding coroutine returns to the widget and so must check the lifetime guard
 * first, while the removing one uses only the container and its own copies.
 */
#include "app/features/links/ui/aliases_section.h"

#include "app/components/add_buttons/ui/inline_add_row.h"
#include "app/components/display/ui/small_views.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/links/state/alias_state.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace links {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kDerivedMark = 0xE0B7;
constexpr char32_t kRemoveGlyph = 0xE16A;
constexpr auto kUndoFor = std::chrono::seconds(6);

theme::TextStyle textStyle(qreal size, int weight, const QColor &color)
{
    theme::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    style.lineHeight = 1.3;
    return style;
}

// A derived alias (from the item's notes) is muted and carries no remove button; the label is
// one line, cut at the chip's 200 px.
class AliasChip final : public QWidget {
public:
    // An empty remove function means a chip without a button; showAliases passes one for derived
    // aliases.
    AliasChip(const EntityAlias &alias, std::function<void()> remove, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("aliasChip"));
        setMaximumWidth(200);
        setMinimumHeight(32); // chips with and without a button line up
        m_derived = alias.isDerived();
        const theme::AppColors colors = theme::appColorsOf(parent);
        auto *row = new QHBoxLayout(this);
        // The inset is smaller beside an icon: 8 before the mark, 4 after the remove button, and
        // 12 where the text itself meets the rounded end.
        row->setContentsMargins(m_derived ? 8 : 12, 4, remove ? 4 : 12, 4);
        row->setSpacing(4);
        if (m_derived) {
            auto *mark = new QLabel(this);
            mark->setPixmap(icons::pixmap(kDerivedMark, 12, colors.textSubtle, devicePixelRatioF()));
            row->addWidget(mark);
            setToolTip(QStringLiteral("Added automatically from your notes, can’t be removed"));
        }
        auto *text = new theme::TextLabel(alias.alias, textStyle(12, 500, m_derived ? colors.textMuted : colors.text), this);
        text->setMaxLines(1);
        text->setObjectName(QStringLiteral("aliasText"));
        // Ignored lets the layout squeeze the label below its wanted width, so a long alias is cut
        // instead of widening the chip. The minimum below keeps 40 px of it visible, or the full
        // text when that is shorter.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setMinimumWidth(std::min(40, text->sizeHint().width()));
        m_text = text;
        row->addWidget(text, 1);
        if (remove) {
            // remove is moved into the click handler here, so any test of it has to come earlier
            // in the constructor.
            auto *button = new display::IconChipButton(kRemoveGlyph, QStringLiteral("Remove ") + alias.alias,
                                                       [remove = std::move(remove)] {
                                                           interaction::haptics::tap();
                                                           remove();
                                                       },
                                                       14, colors.textSubtle, this);
            button->setSide(interaction::touchTargetSize(parent));
            button->setObjectName(QStringLiteral("aliasRemove"));
            m_button = button;
            row->addWidget(button);
        }
    }

    // The layout's own hint leaves out the width of a label whose policy is Ignored, so the width
    // is added up here. A derived chip with a 100 px label wants 8 + 12 + 100 + 16 = 136; with a
    // 180 px label the sum is 216 and is cut to 200.
    QSize sizeHint() const override
    {
        // As wide as the label wants, within the chip's 200 px.
        const QMargins m = layout()->contentsMargins();
        int width = m.left() + m.right() + m_text->sizeHint().width();
        // The mark's 12 px and the row's spacing of 4. These and the 4 before the button repeat
        // the constructor's numbers and must change together with them.
        if (m_derived)
            width += 12 + 4;
        if (m_button)
            width += 4 + m_button->sizeHint().width();
        return {std::min(width, 200), std::max(32, QWidget::sizeHint().height())};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const theme::AppColors colors = theme::appColorsOf(this);
        painter.setPen(QPen(m_derived ? colors.border : colors.borderStrong, 1));
        painter.setBrush(m_derived ? colors.backgroundSunken : colors.surfaceRaised);
        // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
        // widget. A radius of half the height gives fully round ends.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    bool m_derived = false;
    theme::TextLabel *m_text = nullptr;
    QWidget *m_button = nullptr;
};

} // namespace

AliasesSection::AliasesSection(ts::Container &container, QString entityType, QString entityId, QWidget *parent)
    : QWidget(parent), m_container(container), m_type(std::move(entityType)), m_id(std::move(entityId)),
      m_watch(container)
{
    setObjectName(QStringLiteral("aliasesSection"));
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new theme::TextLabel(QStringLiteral("Also known as"), textStyle(14, 500, colors.text), this);
    column->addWidget(m_title);
    column->addSpacing(2);
    m_explanation = new theme::TextLabel(
        QStringLiteral("Nicknames and alternate names used to automatically link this in your notes and tasks."),
        textStyle(12, 400, colors.textMuted), this);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);
    column->addSpacing(8);

    // The order in which pages are added matters, as showAliases picks them by index: 0 is the
    // skeleton, 1 the failure line, 2 the chips. The skeleton, added first, is what shows until
    // another page is chosen.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(loading::skeletonLinesView(QStringLiteral("nicknames"), {72, 96}, QMarginsF(0, 8, 0, 8)));
    m_failed = new theme::TextLabel(QStringLiteral("Could not load aliases"), textStyle(12, 400, colors.textMuted), m_stack);
    m_failed->setObjectName(QStringLiteral("aliasesFailed"));
    m_stack->addWidget(m_failed);
    m_chips = new QWidget(m_stack);
    m_chips->setObjectName(QStringLiteral("aliasChips"));
    m_flow = new structure::FlowLayout(m_chips, 8, 8);
    m_flow->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_chips);
    column->addWidget(m_stack);
    column->addSpacing(8);

    add_buttons::InlineAddRowInputs add;
    add.hint = QStringLiteral("Add a nickname or alias");
    add.maxLength = 60;
    add.onSubmit = [this] { submit(); };
    m_add = new add_buttons::InlineAddRow(add, this);
    m_add->setObjectName(QStringLiteral("aliasAdd"));
    column->addWidget(m_add);

    // The callback ignores the value it is given because showAliases reads the unit itself, which
    // lets restyle call it too.
    m_watch.on(entityAliasesProvider(ItemPair{m_type, m_id}), [this](const auto &) { showAliases(); });
}

AliasesSection::~AliasesSection()
{
    // From here on the guard held by an add still under way reads as false, so that coroutine ends
    // without touching the destroyed section.
    m_lifetime.end();
}

void AliasesSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

// The constructor may have taken its colours from the parent, so they are compared with the
// section's own each time it is shown.
void AliasesSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restyle();
}

void AliasesSection::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // Without this check every show would rebuild all chips. The failure line needs no test of its
    // own because it is always given the same colour as the explanation.
    if (m_title->style().color == colors.text && m_explanation->style().color == colors.textMuted)
        return;
    m_title->setStyle(textStyle(14, 500, colors.text));
    m_explanation->setStyle(textStyle(12, 400, colors.textMuted));
    m_failed->setStyle(textStyle(12, 400, colors.textMuted));
    showAliases(); // the chips take their colours when they are made
}

// Returns the labels in layout order. They are found by the object name that AliasChip sets, so
// that name must stay the same in both places.
QStringList AliasesSection::chipTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_flow->count(); ++i)
        if (QWidget *chip = m_flow->itemAt(i)->widget())
            if (auto *text = chip->findChild<theme::TextLabel *>(QStringLiteral("aliasText")))
                texts << text->text();
    return texts;
}

void AliasesSection::showAliases()
{
    const ts::AsyncValue<QList<EntityAlias>> value = m_container.read(entityAliasesProvider(ItemPair{m_type, m_id}));
    const QList<EntityAlias> *aliases = value.valueOrNull();
    // Without a value the error decides between failure line and skeleton; when a value is present
    // the chips are shown, whether or not there is also an error. The stack is made visible again
    // because an earlier empty list may have hidden it.
    if (!aliases) {
        m_stack->setCurrentIndex(value.hasError() ? 1 : 0);
        m_stack->setVisible(true);
        return;
    }
    // takeAt hands over the layout item but not its widget, so both are released here. The widget
    // goes through deleteLater so that a rebuild set off by a chip's own button does not destroy
    // that button during its click. Until then the old chip is still a child of m_chips, but
    // chipTexts no longer counts it, as it walks the layout.
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The handler captures a copy of the alias, since the chip lives on after this list is gone.
    for (const EntityAlias &alias : aliasesForChips(*aliases))
        m_flow->addWidget(new AliasChip(alias, alias.isDerived() ? std::function<void()>() : [this, alias] { removeAlias(alias); },
                                        m_chips));
    m_stack->setCurrentIndex(2);
    // A loaded but empty list hides the whole stack, so no blank page stands between the
    // explanation and the add row.
    m_stack->setVisible(!aliases->isEmpty());
}

void AliasesSection::submit()
{
    QLineEdit *field = m_add->field();
    const QString text = field->text().trimmed();
    // Only one add runs at a time. A submit during a running add is dropped, and its text stays in
    // the field.
    if (text.isEmpty() || m_busy)
        return;
    const ts::AsyncValue<QList<EntityAlias>> value = m_container.read(entityAliasesProvider(ItemPair{m_type, m_id}));
    // The duplicate check needs a loaded list. While aliases are still loading or have failed to
    // load, the add goes ahead without it.
    if (const QList<EntityAlias> *aliases = value.valueOrNull(); aliases && aliasListed(*aliases, text)) {
        feedback::showToast(m_container, QLatin1Char('"') + text + QStringLiteral("\" is already listed"),
                            feedback::ToastTone::info);
        field->clear();
        return;
    }
    m_busy = true;
    // The lambda captures nothing on purpose of lifetime: it is destroyed when submit returns,
    // while the coroutine may still be suspended. Parameters are kept in the coroutine's frame;
    // captures would be left dangling.
    const auto run = [](AliasesSection *section, ts::Container &container, toolkit::async::Lifetime::Guard alive,
                        QString type, QString id, QString text) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            QCoro::Task<> adding = container.notifier(aliasMutationsProvider).add(type, id, text);
            co_await std::move(adding);
        } catch (...) {
            // The failure is kept rather than reported here, so that the single guard check below
            // covers both outcomes. If the section is gone, the error is not shown.
            failure = std::current_exception();
        }
        // section may point to a destroyed widget after the await, so nothing may use it above
        // this check.
        if (!alive)
            co_return;
        // Reset on failure as well; otherwise one failed add would block all later ones. The typed
        // text is still in the field for another try.
        section->m_busy = false;
        if (failure) {
            feedback::showOperationError(container, failure);
            co_return;
        }
        // Cleared only once the alias is kept, and only when nothing else was typed meanwhile.
        if (section->m_add->field()->text().trimmed() == text)
            section->m_add->field()->clear();
    };
    toolkit::async::runDetached(run(this, m_container, m_lifetime.guard(), m_type, m_id, text),
                                QStringLiteral("[AliasesSection] Add"));
}

// The alias is copied into the coroutine because the reference belongs to the chip's handler, and
// the chip can be deleted during the await. No guard is needed, since the section is never
// touched, so the toast appears even if the section has closed meanwhile.
void AliasesSection::removeAlias(const EntityAlias &alias)
{
    const auto run = [](ts::Container &container, QString type, QString id, EntityAlias alias) -> QCoro::Task<> {
        feedback::ToastNotifier &toasts = container.notifier(feedback::currentToastProvider);
        try {
            QCoro::Task<> removing = container.notifier(aliasMutationsProvider).remove(type, id, alias.id);
            co_await std::move(removing);
        } catch (...) {
            feedback::showFailureToast(toasts, std::current_exception());
            co_return;
        }
        // Undo adds the text as a new alias and does not pass the removed id. It captures the
        // container by reference and the strings by value, so it works without the section, but
        // the container must outlive the toast.
        auto undo = [&container, type, id, text = alias.alias]() -> QCoro::Task<> {
            return container.notifier(aliasMutationsProvider).add(type, id, text);
        };
        // Presented only after the removal has succeeded; a failure has already returned with its
        // own toast and offers no undo.
        toasts.present(feedback::ToastMessage(QStringLiteral("Removed \"") + alias.alias + QLatin1Char('"'),
                                              feedback::ToastTone::destructive,
                                              feedback::ToastAction::undoWith(std::move(undo)), kUndoFor));
    };
    toolkit::async::runDetached(run(m_container, m_type, m_id, alias), QStringLiteral("[AliasesSection] Remove"));
}

} // namespace links
