/*
 * Edits a habit through one HabitForm, m_form, which is the single source for what the controls
 * show. A control's callback goes through change(), which alters the form and calls sync() to
 * write the result back to the widgets. save() validates the form, sends a copy of it in a
 * detached coroutine and closes the surface on success. m_initial holds the values before any
 * draft and decides what counts as edited, both for the update request and for keeping a draft.
 * showHabitEditor puts the editor on a surface and, when that closes, collects the saved habit or
 * leaves a draft behind.
 */
#include "app/features/habits/ui/habit_editor.h"

#include "app/components/controls/ui/segmented_control.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/icon_picker.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

namespace {

// How long a validation message stays up; the toast takes milliseconds, so it is passed as 4000.
constexpr auto kSnackFor = std::chrono::seconds(4);
const QString kConflictText =
    QStringLiteral("This habit was updated since you opened it, refreshed. Review and save again.");
// Indexed by day number minus one, so index 0 is Monday. T and S each occur twice, which is why
// the buttons also get the full names below as accessible names.
const QStringList kDayLetters = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"),
                                 QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("S")};
const QStringList kDayNames = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                               QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                               QStringLiteral("Sunday")};

// A non-zero code point selects the glyph directly; otherwise the entry is drawn by its icon name.
QPixmap entryPixmap(const pickers::IconCatalogueEntry &entry, int size, const QColor &color)
{
    return entry.codePoint ? icons::pixmap(entry.codePoint, size, color) : icons::namedPixmap(entry.iconName, size, color);
}

// The 52 px disc with the icon or the title's first letter, and the title beside it.
class HabitPreview final : public QWidget {
public:
    explicit HabitPreview(QWidget *parent) : QWidget(parent) { setFixedHeight(56); }
    // Keeps a copy of the form, so painting doesn't depend on the editor's own state. It takes a
    // form and merely hides QWidget::show(), which is a different function.
    void show(const HabitForm &form)
    {
        m_form = form;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A missing or unreadable colour falls back to the default habit colour.
        const QColor color = theme::parseHexColorLoose(m_form.color).value_or(kDefaultHabitColor);
        QColor fill = color;
        fill.setAlphaF(0.16);
        const QRectF disc(0, 2, 52, 52);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(disc);
        if (const auto entry = pickers::iconEntryForStoredValue(m_form.icon)) {
            // The disc's centre is (26, 28), so the 26 px icon starts at (13, 15), half its size
            // up and to the left.
            painter.drawPixmap(QPointF(disc.center().x() - 13, disc.center().y() - 13), entryPixmap(*entry, 26, color));
        } else {
            // Blanks are trimmed for the initial, so a title made of spaces gives "H" here just as
            // an empty one does.
            const QString title = m_form.title.trimmed();
            QFont font = this->font();
            font.setPixelSize(17);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(disc, Qt::AlignCenter, title.isEmpty() ? QStringLiteral("H") : title.left(1).toUpper());
        }
        QFont font = this->font();
        font.setPixelSize(16);
        font.setWeight(QFont::Medium);
        painter.setFont(font);
        const bool empty = m_form.title.isEmpty();
        painter.setPen(empty ? colors.textFaint : colors.text);
        const QRect text(64, 0, width() - 64, height());
        const QFontMetrics metrics(font);
        // The title may wrap, so it is shortened to about two lines of width, less 8 px because
        // wrapping at words leaves line ends unused. In a widget 364 px wide the text area is 300
        // px and the title is cut at 300 * 2 - 8 = 592 px.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         metrics.elidedText(empty ? QStringLiteral("Name it below") : m_form.title, Qt::ElideRight,
                                            text.width() * 2 - 8));
    }

private:
    HabitForm m_form;
};

// A round day toggle of the weekday picker.
class DayButton final : public QToolButton {
public:
    // The button is checkable and so flips itself on a click; sync() then sets the checked state
    // from the form's weekday set, which has the final say.
    DayButton(const QString &letter, const QString &name, QWidget *parent) : QToolButton(parent)
    {
        setText(letter);
        setAccessibleName(name);
        setCheckable(true);
        setFixedSize(38, 38);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        painter.setBrush(on ? colors.surface : colors.backgroundSunken);
        painter.setPen(QPen(on ? colors.borderStrong : colors.border, on ? 1.5 : 1));
        // Drawn 1 px inside the 38 px square, so the outline isn't cut off at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont font = this->font();
        font.setPixelSize(13);
        font.setWeight(on ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(on ? colors.text : colors.textMuted);
        painter.drawText(rect(), Qt::AlignCenter, text());
        // Drawn last, over the normal outline, so that keyboard focus shows on checked and
        // unchecked days alike.
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colors.accent, 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
};

// The text is upper-cased here, so callers pass normal case. The muted colour is read from the
// parent's theme once, at creation.
QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text.toUpper(), parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::appColorsOf(parent).textMuted);
    label->setPalette(palette);
    return label;
}

// "Decrease", the value, "Increase", then the label.
class Stepper final : public QWidget {
public:
    // Neither callback runs during construction. The number and label stay blank until the first
    // setValue, which the editor's sync() makes.
    Stepper(int maximum, std::function<QString(qint64)> label, std::function<void(qint64)> onChanged, QWidget *parent)
        : QWidget(parent), m_maximum(maximum), m_label(std::move(label)), m_onChanged(std::move(onChanged))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_down = roundButton(QStringLiteral("−"), QStringLiteral("Decrease"));
        m_up = roundButton(QStringLiteral("+"), QStringLiteral("Increase"));
        m_value = new QLabel(this);
        QFont font = m_value->font();
        font.setPixelSize(16);
        font.setWeight(QFont::Medium);
        m_value->setFont(font);
        m_value->setContentsMargins(16, 0, 16, 0);
        m_text = new QLabel(this);
        row->addWidget(m_down);
        row->addWidget(m_value);
        row->addWidget(m_up);
        row->addSpacing(12);
        row->addWidget(m_text);
        row->addStretch(1);
        connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
        connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    }
    // Sets what is displayed and doesn't call m_onChanged, so sync() can call it without starting
    // another change. Decrease is off at 1 and Increase at the maximum. A stored value above the
    // maximum is shown as it is, with Increase off.
    void setValue(qint64 value)
    {
        m_current = value;
        m_value->setText(QString::number(value));
        m_text->setText(m_label(value));
        m_down->setEnabled(value > 1);
        m_up->setEnabled(value < m_maximum);
    }
    [[nodiscard]] QToolButton *down() const { return m_down; }
    [[nodiscard]] QToolButton *up() const { return m_up; }
    [[nodiscard]] QString labelText() const { return m_text->text(); }

private:
    QToolButton *roundButton(const QString &glyph, const QString &name)
    {
        auto *button = new QToolButton(this);
        button->setText(glyph);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setFixedSize(38, 38);
        // The object names become "decrease" and "increase", derived from the accessible names.
        button->setObjectName(name.toLower());
        return button;
    }
    void step(int by)
    {
        interaction::haptics::selectionClick();
        // Reports the wanted value without storing it: m_onChanged changes the form, and sync()
        // brings the number back through setValue. The clamp also pulls an outside value into
        // range: with a maximum of 30 and a current value of 45, Decrease asks for clamp(44, 1,
        // 30) = 30. At a limit nothing changes and no callback is made.
        const qint64 next = std::clamp<qint64>(m_current + by, 1, m_maximum);
        if (next != m_current)
            m_onChanged(next);
    }

    int m_maximum;
    std::function<QString(qint64)> m_label;
    std::function<void(qint64)> m_onChanged;
    QToolButton *m_down;
    QToolButton *m_up;
    QLabel *m_value;
    QLabel *m_text;
    // The last value given to setValue, and the base for the next step.
    qint64 m_current = 1;
};

// The label doubles as the object name, and sync() finds several of these controls by that name.
// Renaming one in build() therefore means changing the matching string in sync().
controls::SegmentedControl *segmented(QList<controls::TextSegmentItem> items, const QVariant &value,
                                      const QString &label, std::function<void(const QVariant &)> onChanged,
                                      QWidget *parent)
{
    auto *control = new controls::SegmentedControl(std::move(items), value, label, parent);
    control->setObjectName(label);
    control->setOnChanged(std::move(onChanged));
    return control;
}

} // namespace

HabitEditor::HabitEditor(ts::Container &container, std::optional<Habit> habit, overlay::Surface *surface,
                         QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit)), m_surface(surface)
{
    setObjectName(QStringLiteral("habitEditor"));
    // Existing habits have a draft each under their id, while all new habits share the one under
    // "new".
    m_draftKey = m_habit ? m_habit->id : QStringLiteral("new");
    if (m_habit)
        m_form = formFromHabit(*m_habit);
    // Taken before a stored draft is applied. If it were taken afterwards, a restored draft would
    // equal m_initial, and closing the editor untouched would delete the draft as unedited.
    m_initial = m_form;
    // A stored draft wins over the habit's values.
    if (const std::optional<models::HabitDraft> draft =
            container.notifier(overlay::habitEditorDraftsProvider).draftOf(m_draftKey))
        m_form = *draft;
    // build() creates the widgets that sync() writes to, so this order is fixed. sync() also
    // creates the type control, which build() leaves out.
    build();
    sync();
}

HabitEditor::~HabitEditor()
{
    // Makes the guards held by a running save turn false, so that the coroutine stops using this
    // editor once it is gone. The request itself isn't cancelled here.
    m_lifetime.end();
}

QWidget *HabitEditor::section(const QString &label)
{
    // Parents the label to m_root, so it can be called only once build() has created that widget.
    return sectionLabel(label, m_root);
}

// Lays out all the controls one time, including those for schedules and types not chosen at the
// moment; sync() just shows or hides them. The callbacks don't touch other widgets themselves but
// edit the form through change().
void HabitEditor::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_root = new QWidget;
    scroll->setWidget(m_root);
    auto *column = new QVBoxLayout(m_root);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(8);

    auto *preview = new HabitPreview(m_root);
    m_preview = preview;
    column->addWidget(preview);

    column->addSpacing(4);
    column->addWidget(section(m_habit ? QStringLiteral("Apply a template") : QStringLiteral("Start from a template")));
    auto *templates = new QScrollArea(m_root);
    templates->setFrameShape(QFrame::NoFrame);
    templates->setWidgetResizable(true);
    // Both bars are off, so they take no space from the 40 px strip that holds chips of at least
    // 36 px.
    templates->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    templates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    templates->setFixedHeight(40);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (const HabitTemplate &pick : habitTemplates()) {
        auto *chip = new QPushButton(pick.name, chips);
        chip->setObjectName(QStringLiteral("template-") + pick.name);
        chip->setAccessibleName(pick.name);
        theme::setButtonVariant(chip, theme::ButtonVariant::outlined);
        if (const auto entry = pickers::habitIconByName(pick.icon))
            chip->setIcon(QIcon(entryPixmap(*entry, 16, pick.color)));
        chip->setMinimumHeight(36);
        // Captures the name by copy, not the loop's reference, and the template is looked up again
        // at the click.
        connect(chip, &QPushButton::clicked, this, [this, name = pick.name] { applyTemplateNamed(name); });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    templates->setWidget(chips);
    templates->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which switches the widget's background fill on. Turned off, the
    // editor's own background shows behind the chips.
    chips->setAutoFillBackground(false);
    column->addWidget(templates);

    m_title = new QLineEdit(m_form.title, m_root);
    m_title->setObjectName(QStringLiteral("habitTitle"));
    m_title->setPlaceholderText(QStringLiteral("e.g. Meditate, Drink water"));
    // textEdited fires for typing and not for setText, so sync() can write the title back without
    // causing another change.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) { change([&](HabitForm &f) { f.title = text; }); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] { save(); });
    column->addWidget(m_title);

    column->addSpacing(4);
    column->addWidget(section(QStringLiteral("Appearance")));
    pickers::ColourSwatchRow::Inputs colours;
    colours.value = m_form.color;
    colours.onChanged = [this](const std::optional<QString> &color) {
        // The picked colour goes through QColor and back to hex, so the form holds one spelling
        // whatever the picker delivers. No colour clears the field.
        change([&](HabitForm &f) { f.color = color ? std::optional<QString>(theme::colorToHexString(QColor(*color))) : std::nullopt; });
    };
    colours.gap = 10;
    m_colours = new pickers::ColourSwatchRow(colours, m_root);
    column->addWidget(m_colours);
    column->addSpacing(4);
    pickers::IconPicker::Inputs icon;
    icon.value = m_form.icon;
    icon.name = m_form.title;
    icon.accent = theme::parseHexColorLoose(m_form.color);
    icon.onSelected = [this](const std::optional<QString> &id) { change([&](HabitForm &f) { f.icon = id; }); };
    m_iconPicker = new pickers::IconPicker(icon, m_root);
    column->addWidget(m_iconPicker);

    column->addSpacing(4);
    column->addWidget(section(QStringLiteral("Goal")));
    column->addWidget(segmented({{QStringLiteral("build"), QStringLiteral("Build")}, {QStringLiteral("quit"), QStringLiteral("Quit / limit")}},
                                m_form.isQuit ? QStringLiteral("quit") : QStringLiteral("build"), QStringLiteral("Goal"),
                                [this](const QVariant &v) { change([&](HabitForm &f) { f.isQuit = v.toString() == QStringLiteral("quit"); }); },
                                m_root));
    column->addWidget(section(QStringLiteral("Type")));
    // Left empty here, because the words on the type control depend on the goal; sync() puts the
    // control in.
    m_typeSlot = new QVBoxLayout;
    m_typeSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_typeSlot);

    // The target and unit are kept in the form as typed text. The input hint merely suggests a
    // number keyboard and rejects nothing, so the text is checked when saving.
    m_amountRow = new QWidget(m_root);
    auto *amount = new QHBoxLayout(m_amountRow);
    amount->setContentsMargins(0, 4, 0, 0);
    amount->setSpacing(12);
    m_target = new QLineEdit(m_form.target, m_amountRow);
    m_target->setObjectName(QStringLiteral("habitTarget"));
    m_target->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_unit = new QLineEdit(m_form.unit, m_amountRow);
    m_unit->setObjectName(QStringLiteral("habitUnit"));
    m_unit->setPlaceholderText(QStringLiteral("Unit (glasses)"));
    amount->addWidget(m_target, 1);
    amount->addWidget(m_unit, 1);
    connect(m_target, &QLineEdit::textEdited, this, [this](const QString &text) { change([&](HabitForm &f) { f.target = text; }); });
    connect(m_unit, &QLineEdit::textEdited, this, [this](const QString &text) { change([&](HabitForm &f) { f.unit = text; }); });
    connect(m_target, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(m_unit, &QLineEdit::returnPressed, this, [this] { save(); });
    column->addWidget(m_amountRow);

    column->addSpacing(4);
    column->addWidget(section(QStringLiteral("Schedule")));
    column->addWidget(segmented({{QStringLiteral("daily"), QStringLiteral("Daily")}, {QStringLiteral("weekdays"), QStringLiteral("Weekdays")},
                                 {QStringLiteral("times"), QStringLiteral("Times")}, {QStringLiteral("every"), QStringLiteral("Interval")}},
                                m_form.scheduleChoice, QStringLiteral("Schedule"),
                                [this](const QVariant &v) { change([&](HabitForm &f) { f.scheduleChoice = v.toString(); }); },
                                m_root));

    m_weekdays = new QWidget(m_root);
    m_weekdays->setObjectName(QStringLiteral("weekdayPicker"));
    auto *days = new QHBoxLayout(m_weekdays);
    days->setContentsMargins(0, 4, 0, 0);
    // Days are numbered 1 for Monday to 7 for Sunday in the form, one more than their index in the
    // letter and name lists.
    for (int day = 1; day <= 7; ++day) {
        auto *button = new DayButton(kDayLetters.at(day - 1), kDayNames.at(day - 1), m_weekdays);
        connect(button, &QToolButton::clicked, this, [this, day] {
            interaction::haptics::selectionClick();
            change([&](HabitForm &f) {
                // remove() returns false when the day wasn't in the set, and only then is it
                // inserted. From {1, 3}, a click on Wednesday leaves {1}, and a click on Friday
                // gives {1, 3, 5}.
                if (!f.weekdays.remove(day))
                    f.weekdays.insert(day);
            });
        });
        days->addWidget(button);
        // Stretches go between the days but not after Sunday, so the row fills the full width from
        // edge to edge.
        if (day < 7)
            days->addStretch(1);
    }
    column->addWidget(m_weekdays);

    m_times = new QWidget(m_root);
    auto *times = new QVBoxLayout(m_times);
    times->setContentsMargins(0, 4, 0, 0);
    times->setSpacing(8);
    times->addWidget(segmented({{QStringLiteral("week"), QStringLiteral("Per week")}, {QStringLiteral("month"), QStringLiteral("Per month")}},
                               m_form.period, QStringLiteral("Period"),
                               [this](const QVariant &v) { change([&](HabitForm &f) { f.period = v.toString(); }); }, m_times));
    // The label ignores the number and reads the period from the form. It changes from "times per
    // week" to "times per month" because sync() calls setValue after each change, even when the
    // number is the same. The maximum of 30 applies to both periods.
    m_timesStepper = new Stepper(
        30, [this](qint64) { return QStringLiteral("times per ") + m_form.period; },
        [this](qint64 value) { change([&](HabitForm &f) { f.timesPerPeriod = value; }); }, m_times);
    m_timesStepper->setObjectName(QStringLiteral("timesStepper"));
    times->addWidget(m_timesStepper);
    m_counting = new QWidget(m_times);
    auto *counting = new QVBoxLayout(m_counting);
    counting->setContentsMargins(0, 0, 0, 0);
    counting->addWidget(sectionLabel(QStringLiteral("Counting"), m_counting));
    counting->addWidget(segmented({{QStringLiteral("separate"), QStringLiteral("Separate days")}, {QStringLiteral("multi"), QStringLiteral("Same day OK")}},
                                  m_form.allowMultiplePerDay ? QStringLiteral("multi") : QStringLiteral("separate"), QStringLiteral("Counting"),
                                  [this](const QVariant &v) { change([&](HabitForm &f) { f.allowMultiplePerDay = v.toString() == QStringLiteral("multi"); }); },
                                  m_counting));
    times->addWidget(m_counting);
    column->addWidget(m_times);

    m_every = new QWidget(m_root);
    auto *every = new QVBoxLayout(m_every);
    every->setContentsMargins(0, 4, 0, 0);
    every->setSpacing(12);
    // Runs from 1 to 90, and the label is singular only at 1.
    auto *interval = new Stepper(
        90, [](qint64 value) { return value == 1 ? QStringLiteral("day") : QStringLiteral("days"); },
        [this](qint64 value) { change([&](HabitForm &f) { f.intervalDays = value; }); }, m_every);
    interval->setObjectName(QStringLiteral("intervalStepper"));
    every->addWidget(interval);
    every->addWidget(segmented({{QStringLiteral("fixed"), QStringLiteral("On schedule")}, {QStringLiteral("after"), QStringLiteral("After completion")}},
                               m_form.afterCompletion ? QStringLiteral("after") : QStringLiteral("fixed"), QStringLiteral("Timing"),
                               [this](const QVariant &v) { change([&](HabitForm &f) { f.afterCompletion = v.toString() == QStringLiteral("after"); }); },
                               m_every));
    column->addWidget(m_every);

    column->addSpacing(4);
    auto *card = new QFrame(m_root);
    card->setObjectName(QStringLiteral("habitSummary"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 10, 12, 10);
    auto *info = new QLabel(card);
    info->setPixmap(icons::namedPixmap(QStringLiteral("info"), 16, theme::appColorsOf(this).textMuted));
    cardRow->addWidget(info, 0, Qt::AlignTop);
    m_summary = new QLabel(card);
    m_summary->setWordWrap(true);
    QFont small = m_summary->font();
    small.setPixelSize(12);
    m_summary->setFont(small);
    cardRow->addWidget(m_summary, 1);
    column->addWidget(card);

    column->addSpacing(8);
    m_save = new QPushButton(m_habit ? QStringLiteral("Save changes") : QStringLiteral("Create habit"), m_root);
    m_save->setObjectName(QStringLiteral("habitSave"));
    theme::setButtonVariant(m_save, theme::ButtonVariant::filled);
    m_save->setMinimumHeight(44);
    // The button carries a layout of its own so that the spinner sits centred on it; sync() blanks
    // the button's text while the spinner shows.
    auto *spinnerRow = new QHBoxLayout(m_save);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_spinner = new loading::LoadingSpinner(18, m_save);
    m_spinner->setColor(QColor(Qt::white));
    m_spinner->hide();
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);
    column->addStretch(1);

    // Only a new habit starts with the cursor in the title. The surface pointer is optional, so it
    // is checked first.
    if (!m_habit && m_surface)
        m_surface->setInitialFocus(m_title);
}

// Writes the form out to the widgets and derives from it what is visible. It runs after each
// change and when a save starts or fails, so it must cope with being called repeatedly.
void HabitEditor::sync()
{
    static_cast<HabitPreview *>(m_preview)->show(m_form);
    // The type choice's words follow the goal.
    const bool quit = m_form.isQuit;
    // Built on the first call and again when the goal flips, since "Yes / No" and "Amount" become
    // "Avoid" and "Limit". The "quit" property records which wording the present control has. The
    // type control's own callback leaves the goal alone, so this never deletes the control that is
    // in the middle of reporting a click.
    if (!m_type || m_type->property("quit").toBool() != quit) {
        delete m_type;
        m_type = segmented(quit ? QList<controls::TextSegmentItem>{{QStringLiteral("boolean"), QStringLiteral("Avoid")},
                                                                   {QStringLiteral("measurable"), QStringLiteral("Limit")}}
                                : QList<controls::TextSegmentItem>{{QStringLiteral("boolean"), QStringLiteral("Yes / No")},
                                                                   {QStringLiteral("measurable"), QStringLiteral("Amount")}},
                           m_form.isMeasurable ? QStringLiteral("measurable") : QStringLiteral("boolean"),
                           QStringLiteral("Type"),
                           [this](const QVariant &v) { change([&](HabitForm &f) { f.isMeasurable = v.toString() == QStringLiteral("measurable"); }); },
                           m_root);
        m_type->setProperty("quit", quit);
        m_typeSlot->addWidget(m_type);
    }
    m_amountRow->setVisible(m_form.isMeasurable);
    m_target->setPlaceholderText(quit ? QStringLiteral("Limit (e.g. 5)") : QStringLiteral("Target (e.g. 8)"));
    // Compared first because setText moves the cursor to the end. While someone types in the
    // middle of the title, the form already equals the field and the cursor stays put. The same
    // goes for the target and unit below.
    if (m_title->text() != m_form.title)
        m_title->setText(m_form.title);
    if (m_target->text() != m_form.target)
        m_target->setText(m_form.target);
    if (m_unit->text() != m_form.unit)
        m_unit->setText(m_form.unit);
    // The controls aren't kept in members, so they are found by the object name that segmented()
    // gave them.
    for (QObject *child : m_root->findChildren<controls::SegmentedControl *>()) {
        auto *control = static_cast<controls::SegmentedControl *>(child);
        const QString name = control->objectName();
        if (name == QStringLiteral("Goal"))
            control->setValue(quit ? QStringLiteral("quit") : QStringLiteral("build"));
        else if (name == QStringLiteral("Schedule"))
            control->setValue(m_form.scheduleChoice);
        else if (name == QStringLiteral("Period"))
            control->setValue(m_form.period);
        else if (name == QStringLiteral("Counting"))
            control->setValue(m_form.allowMultiplePerDay ? QStringLiteral("multi") : QStringLiteral("separate"));
        else if (name == QStringLiteral("Timing"))
            control->setValue(m_form.afterCompletion ? QStringLiteral("after") : QStringLiteral("fixed"));
    }
    // The inputs are handed over as a whole, so the callback has to be supplied again along with
    // the new colour.
    static_cast<pickers::ColourSwatchRow *>(m_colours)->setInputs({m_form.color,
        [this](const std::optional<QString> &color) {
            change([&](HabitForm &f) { f.color = color ? std::optional<QString>(theme::colorToHexString(QColor(*color))) : std::nullopt; });
        }, 10, 28});
    pickers::IconPicker::Inputs icon;
    icon.value = m_form.icon;
    // The title is passed on at each sync, so the picker gets the name as it is being typed.
    icon.name = m_form.title;
    icon.accent = theme::parseHexColorLoose(m_form.color);
    icon.onSelected = [this](const std::optional<QString> &id) { change([&](HabitForm &f) { f.icon = id; }); };
    static_cast<pickers::IconPicker *>(m_iconPicker)->setInputs(icon);
    // The buttons come back in the order they were created, Monday first, so index i stands for
    // day i + 1. setChecked doesn't emit clicked, so the weekday set isn't toggled a second time.
    const QList<DayButton *> days = m_weekdays->findChildren<DayButton *>();
    for (int i = 0; i < days.size(); ++i)
        days.at(i)->setChecked(m_form.weekdays.contains(i + 1));
    m_weekdays->setVisible(m_form.scheduleChoice == QStringLiteral("weekdays"));
    m_times->setVisible(m_form.scheduleChoice == QStringLiteral("times"));
    // A measurable habit with a "times" schedule keeps the period choice but hides the count. The
    // hidden value stays in the form and is there again when the type changes back.
    m_timesStepper->setVisible(!m_form.isMeasurable);
    static_cast<Stepper *>(m_timesStepper)->setValue(m_form.timesPerPeriod);
    // Whether several check-ins on one day count is asked only for a yes/no habit that is being
    // built up.
    m_counting->setVisible(!m_form.isMeasurable && !quit);
    m_every->setVisible(m_form.scheduleChoice == QStringLiteral("every"));
    m_every->findChild<Stepper *>()->setValue(m_form.intervalDays);
    m_summary->setText(habitEditorSummary(m_form));
    // Blocks clicks during a save; Enter in a text field doesn't go through the button and is
    // stopped by the check in save().
    m_save->setEnabled(!m_saving);
    m_spinner->setVisible(m_saving);
    m_save->setText(m_saving ? QString() : (m_habit ? QStringLiteral("Save changes") : QStringLiteral("Create habit")));
}

QString HabitEditor::summaryText() const
{
    return m_summary->text();
}

// The way for callbacks to alter the form. Writing to m_form directly would leave the preview, the
// summary and the visible rows behind.
void HabitEditor::change(const std::function<void(HabitForm &)> &edit)
{
    edit(m_form);
    sync();
}

void HabitEditor::applyTemplateNamed(const QString &name)
{
    for (const HabitTemplate &pick : habitTemplates())
        if (pick.name == name) {
            // The last argument is true for a new habit and false for an existing one. An unknown
            // name matches nothing and leaves the form as it is.
            change([&](HabitForm &f) { applyTemplate(f, pick, !m_habit); });
            return;
        }
}

void HabitEditor::save()
{
    // One save at a time: Enter during a save does nothing.
    if (m_saving)
        return;
    // Checked before m_saving is set, so a rejected form leaves the editor ready for another try.
    if (const std::optional<QString> error = validateHabitForm(m_form)) {
        feedback::showErrorToast(m_container, *error, {}, std::chrono::duration_cast<std::chrono::milliseconds>(kSnackFor));
        return;
    }
    // Set before sync(), which turns it into a disabled button with a spinner.
    m_saving = true;
    interaction::haptics::selectionClick();
    sync();
    // The lambda captures nothing and takes its data as parameters, because those are kept in the
    // coroutine while captures would go with the temporary lambda. The form is copied too, so
    // typing during the save doesn't change what is sent. Any use of self after a co_await needs a
    // look at the guard first.
    toolkit::async::runDetached(
        [](HabitEditor *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           std::optional<Habit> habit, HabitForm form, HabitForm initial, QString key) -> QCoro::Task<> {
            std::optional<Habit> saved;
            std::exception_ptr failure;
            try {
                HabitMutations &mutations = container.notifier(habitMutationsProvider);
                if (habit) {
                    saved = co_await mutations.update(habit->id, updateRequestOf(form, initial, *habit), habit);
                    // An update may return no habit. The list's current copy is taken then, or
                    // failing that the one the editor was opened with, so a successful edit has a
                    // habit to report.
                    if (!saved)
                        saved = container.notifier(habitsProvider).find(habit->id).value_or(*habit);
                } else {
                    saved = co_await mutations.create(createRequestOf(form));
                }
            } catch (...) {
                // co_await isn't allowed inside a catch block, and the conflict path below has to
                // wait for a refresh, so the exception is kept and dealt with afterwards.
                failure = std::current_exception();
            }
            if (!failure) {
                // Comes before the guard check because it doesn't need the editor. If the surface
                // was closed during the save, keepDraftAfterClose may have stored this form as a
                // draft, which is out of date once the save succeeds.
                container.notifier(overlay::habitEditorDraftsProvider).removeDraft(key);
                if (!guard)
                    co_return;
                // Set before the surface closes, because the closed handler reads saved() and
                // keepDraftAfterClose() skips storing a draft when a habit is there.
                self->m_saved = saved;
                self->m_saving = false;
                if (self->m_surface)
                    self->m_surface->close(QVariant(saved ? saved->id : QString()));
                co_return;
            }
            if (!guard)
                co_return;
            self->m_saving = false;
            const std::optional<api::ApiRequestError> record = edits::apiRequestErrorOf(failure);
            // HTTP 409 reports a conflict, which is handled as such only for an existing habit.
            // Other failures, and a 409 while creating, get the general error message.
            if (record && record->statusCode() == 409 && habit) {
                const bool refreshed = co_await container.notifier(habitsProvider).refreshSilently();
                // The refresh was another wait, so the editor may have gone in the meantime and
                // the guard is checked again.
                if (!guard)
                    co_return;
                // The next save goes out on the server's version; what was typed stays.
                if (const std::optional<Habit> current = container.notifier(habitsProvider).find(habit->id))
                    self->m_habit = current;
                Q_UNUSED(refreshed);
                feedback::showErrorToast(container, kConflictText);
            } else {
                feedback::showOperationError(container, failure);
            }
            // Reached after a failure only: it brings back the button's text and hides the
            // spinner, with the form as it was.
            self->sync();
        }(this, m_lifetime.guard(), m_container, m_habit, m_form, m_initial, m_draftKey),
        QStringLiteral("[HabitEditor] save"));
}

// Stores unsaved input when the surface closes. A form equal to m_initial removes the draft
// instead, so undoing all edits leaves nothing to restore; a draft that is already stored in the
// same form isn't written again.
void HabitEditor::keepDraftAfterClose()
{
    if (m_saved)
        return;
    // Copies, because the editor may be destroyed before the timer fires. For the same reason the
    // timer's context is qApp: with the editor as context, its destruction would cancel the
    // callback. The container is held by pointer and has to be alive on that next pass of the
    // event loop.
    const HabitForm draft = m_form;
    const HabitForm initial = m_initial;
    const QString key = m_draftKey;
    ts::Container *container = &m_container;
    // Not while the surface is being torn down.
    QTimer::singleShot(0, qApp, [container, draft, initial, key] {
        overlay::HabitEditorDrafts &drafts = container->notifier(overlay::habitEditorDraftsProvider);
        if (draft == initial)
            drafts.removeDraft(key);
        else if (drafts.draftOf(key) != draft)
            drafts.putDraft(key, draft);
    });
}

QCoro::Task<std::optional<Habit>> showHabitEditor(ts::Container &container, QWidget *context,
                                                  std::optional<Habit> habit)
{
    // Shared between this coroutine and the closed handler, which fills it. It stays empty when
    // the editor is closed without saving, and the caller gets no habit.
    auto saved = std::make_shared<std::optional<Habit>>();
    const QString title = habit ? QStringLiteral("Edit habit") : QStringLiteral("New habit");
    overlay::TitledOptions options;
    options.height = 720;
    options.dialogMaxWidth = 560;
    auto showing = overlay::showTitledSurface(
        [&container, habit, saved](overlay::Surface &surface) {
            auto *editor = new HabitEditor(container, habit, &surface);
            // The editor is the connection's context, so the handler can't run on one already
            // destroyed. It reads the result first and then lets the editor keep its draft.
            QObject::connect(&surface, &overlay::Surface::closed, editor, [editor, saved] {
                *saved = editor->saved();
                editor->keepDraftAfterClose();
            });
            return editor;
        },
        context, overlay::SurfaceIntent::compose, title, options);
    (void)co_await std::move(showing);
    co_return *saved;
}

void showHabitEditorDetached(ts::Container &container, QWidget *context, std::optional<Habit> habit)
{
    // Starts the editor without a caller waiting for the saved habit. The context travels as a
    // QPointer, so a null or already destroyed widget opens nothing.
    toolkit::async::runDetached(
        [](ts::Container &container, QPointer<QWidget> context, std::optional<Habit> habit) -> QCoro::Task<> {
            if (!context)
                co_return;
            (void)co_await showHabitEditor(container, context, std::move(habit));
        }(container, QPointer<QWidget>(context), std::move(habit)),
        QStringLiteral("[HabitEditor] open"));
}

} // namespace habits
