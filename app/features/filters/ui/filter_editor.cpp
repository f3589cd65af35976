/*
 * Builds the form for a new or existing filter and shows it in a sheet on compact widths or a
 * titled dialog otherwise. m_fields is the single working state: the text fields write to it
 * directly and the chips and swatches through change(), and each edit is passed on to the draft
 * store and the bar. rebuildChips brings the chips in line with m_fields and the loaded areas,
 * projects and tags, and also runs when one of those providers changes. apply() and save() leave
 * their outcome in m_result before closing the surface, whose closed signal hands it to
 * openFilterEditor.
 */
#include "app/features/filters/ui/filter_editor.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/area_project_filter_field.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/storage/list_units.h"
#include "app/features/filters/state/filter_labels.h"
#include "app/features/filters/state/filter_mutations.h"
#include "app/features/organize/organize_module.h"
#include "app/features/tags/tags_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace filters {

namespace ts = toolkit::state;
using models::CompletionStatus;
using models::DueDatePreset;

namespace {

// Used for the dialog alone: the upper limit of its width, and less 40 the editor's minimum, 520.
constexpr int kDialogWidth = 560;
constexpr char32_t kSearchGlyph = icons::glyphs::search;
constexpr char32_t kTaskGlyph = 0xE159;  // check_circle
constexpr char32_t kNoteGlyph = 0xEFAE;  // description
constexpr char32_t kDateGlyph = 0xE23E;  // event
// Diameter of the filled circle. The button is 8 larger, 36, which leaves 4 on each side for the
// ring of the chosen one.
constexpr int kSwatch = 28;

theme::TextLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new theme::TextLabel(text.toUpper(), theme::TextStyle{11, 600, 0.8}.withColor(
                                                           theme::appColorsOf(parent).textMuted),
                                       parent);
    return label;
}

// One colour choice: a filled circle, "No colour" a slashed ring; the chosen one has a thick ring.
class SwatchButton final : public interaction::Pressable {
public:
    SwatchButton(FilterSwatch swatch, std::function<void()> onTap, QWidget *parent)
        : interaction::Pressable(nullptr, parent), m_swatch(std::move(swatch))
    {
        setFixedSize(kSwatch + 8, kSwatch + 8);
        setCornerRadius((kSwatch + 8) / 2.0);
        setLabel(m_swatch.name);
        setTooltipText(m_swatch.name);
        setRadioMark(true);
        setOnTap(std::move(onTap));
    }
    // The ring is drawn in paintEvent from isSelected(), so a change of selection needs a repaint.
    void setChosen(bool chosen)
    {
        setSelected(chosen);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base paints first, so the circle and its ring lie on top of whatever it draws.
        interaction::Pressable::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const theme::AppColors colors = theme::appColorsOf(this);
        const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
        if (m_swatch.color) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(*m_swatch.color));
            p.drawEllipse(circle);
        } else {
            p.setPen(QPen(colors.textMuted, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            // The slash runs from lower left to upper right. In a button of 36 the circle spans 4
            // to 32, so the line goes from (10, 26) to (26, 10), inside the ring.
            p.drawLine(QPointF(circle.left() + 6, circle.bottom() - 6), QPointF(circle.right() - 6, circle.top() + 6));
        }
        if (isSelected()) {
            p.setPen(QPen(colors.text, 3));
            p.setBrush(Qt::NoBrush);
            // The ring hugs the circle without covering it: the radius grows from 14 to 15.5, and
            // a pen of 3 covers 14 to 17, still inside the button's 18.
            p.drawEllipse(circle.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }

private:
    FilterSwatch m_swatch;
};

QLineEdit *lineField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    return field;
}

} // namespace

// Built once and returned by reference, so iterators taken from separate calls belong to the same
// list. The first entry has no colour and so matches a filter without one.
const QList<FilterSwatch> &filterSwatches()
{
    static const QList<FilterSwatch> swatches{
        {QStringLiteral("No colour"), std::nullopt},
        {QStringLiteral("Red"), QStringLiteral("#EF4444")},
        {QStringLiteral("Orange"), QStringLiteral("#F59E0B")},
        {QStringLiteral("Green"), QStringLiteral("#10B981")},
        {QStringLiteral("Blue"), QStringLiteral("#3B82F6")},
        {QStringLiteral("Purple"), QStringLiteral("#8B5CF6")},
        {QStringLiteral("Pink"), QStringLiteral("#EC4899")},
    };
    return swatches;
}

// The id of a new filter is made once per editor, so saving again after a failure sends the same
// id instead of asking for a second filter. Its initialiser reads m_filter, which therefore has to
// stay declared before m_newId.
FilterEditor::FilterEditor(ts::Container &container, std::optional<models::PinnedFilter> filter,
                           overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_filter(std::move(filter))
    , m_newId(m_filter ? QString() : QUuid::createUuid().toString(QUuid::WithoutBraces)), m_surface(surface)
    , m_watch(container)
{
    setObjectName(QStringLiteral("filterEditor"));
    // The starting point stays in m_initial even when a draft is found, because syncDraft hands it
    // over with every later edit. A stored draft takes precedence over it for what the form shows.
    m_initial = initialDraftOf(m_filter);
    const std::optional<PinnedFilterDraft> draft = container.notifier(filterDraftsProvider).draftOf(draftKey());
    m_fields = FilterFields::of(draft.value_or(m_initial));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("filterEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On the surface's own card colour.
    scroll->viewport()->setObjectName(QStringLiteral("filterEditorViewport"));
    // The selectors go by object name, so only these three widgets turn transparent and the fields
    // and chips inside keep their own backgrounds.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#filterEditorScroll, QWidget#filterEditorViewport, "
                                         "QWidget#filterEditorBody { background: transparent; }"));
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("filterEditorBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(6);

    column->addWidget(sectionLabel(QStringLiteral("Filter Name"), body));
    m_name = lineField(QStringLiteral("e.g., High Priority Work Tasks"), body);
    m_name->setObjectName(QStringLiteral("filterName"));
    m_name->setMaxLength(100);
    // Set before textChanged is connected further down, so filling in the form does not count as
    // an edit. The same holds for the text field.
    m_name->setText(m_fields.name);
    column->addWidget(m_name);
    column->addSpacing(10);

    column->addWidget(sectionLabel(QStringLiteral("Color (optional)"), body));
    auto *swatches = new QHBoxLayout;
    swatches->setSpacing(4);
    for (const FilterSwatch &swatch : filterSwatches()) {
        // The colour is captured by value; change() runs the inner lambda before it returns, so
        // that one may hold it by reference.
        auto *button = new SwatchButton(swatch, [this, color = swatch.color] {
            change([&](FilterFields &f) { f.color = color; });
        }, body);
        button->setObjectName(QStringLiteral("swatch:") + swatch.name);
        swatches->addWidget(button);
    }
    swatches->addStretch(1);
    column->addLayout(swatches);
    column->addSpacing(10);

    column->addWidget(sectionLabel(QStringLiteral("Contains text"), body));
    m_text = lineField(QStringLiteral("e.g., \"1:1\" or \"standup\""), body);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_text->addAction(icons::icon(kSearchGlyph, 18, theme::appColorsOf(body).textMuted), QLineEdit::LeadingPosition);
    m_text->setText(m_fields.text);
    column->addWidget(m_text);
    column->addSpacing(10);

    // Added empty to fix its place in the column. rebuildChips creates the sections in it, in the
    // order they are first needed.
    m_chips = new QWidget(body);
    m_chipsLayout = new QVBoxLayout(m_chips);
    m_chipsLayout->setContentsMargins(0, 0, 0, 0);
    m_chipsLayout->setSpacing(6);
    column->addWidget(m_chips);

    // Starts without inputs; the rebuildChips call at the end of the constructor supplies them and
    // decides whether the field is visible.
    m_places = new pickers::AreaProjectFilterField({}, body);
    m_places->setObjectName(QStringLiteral("filterPlaces"));
    column->addWidget(m_places);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The bar.
    auto *barBox = new QWidget(this);
    barBox->setObjectName(QStringLiteral("filterEditorBar"));
    auto *barColumn = new QVBoxLayout(barBox);
    barColumn->setContentsMargins(20, 10, 20, 12);
    barColumn->setSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_apply = new QPushButton(QStringLiteral("Apply"), barBox);
    m_apply->setObjectName(QStringLiteral("filterApply"));
    theme::setButtonVariant(m_apply, theme::ButtonVariant::outlined);
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    buttons->addWidget(m_apply, 1);
    m_save = new QPushButton(m_filter ? QStringLiteral("Save changes") : QStringLiteral("Save filter"), barBox);
    m_save->setObjectName(QStringLiteral("filterSave"));
    theme::setButtonVariant(m_save, theme::ButtonVariant::filled);
    m_save->setMinimumWidth(140);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // A child of the save button but in no layout, so syncBar positions it by hand.
    m_spinner = new loading::LoadingSpinner(16, m_save);
    m_spinner->setLabel(QStringLiteral("Saving filter"));
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    buttons->addWidget(m_save, 1);
    barColumn->addLayout(buttons);
    m_validation = new theme::TextLabel(QString(), theme::TextStyle{12, 400}.withColor(theme::appColorsOf(this).textMuted),
                                        barBox);
    m_validation->setObjectName(QStringLiteral("filterValidation"));
    m_validation->setAlignment(Qt::AlignHCenter);
    barColumn->addWidget(m_validation);
    outer->addWidget(barBox);

    // Typing updates the draft and the bar but skips rebuildChips, as no chip depends on the name
    // or the text.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_fields.name = text;
        syncDraft();
        syncBar();
    });
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_fields.text = text;
        syncDraft();
        syncBar();
    });
    // Return reaches save() even while the button is disabled, so save() has to check the
    // conditions itself.
    for (QLineEdit *field : {m_name, m_text})
        connect(field, &QLineEdit::returnPressed, this, [this] { save(); });

    // The value passed in is ignored: rebuildChips reads the providers itself, so one handler body
    // serves types that differ.
    m_watch.on(tags::tagsProvider, [this](const auto &) { rebuildChips(); });
    const auto places = [this](const auto &) { rebuildChips(); };
    m_watch.on(storage::areasWithProjectsProvider, places);
    m_watch.on(organize::standaloneProjectsProvider, places);
    // Both run once by hand to bring the form to its first state. They need the widgets created
    // above, so they come after the layout is complete.
    rebuildChips();
    syncBar();
    surface.setInitialFocus(m_name);
}

FilterEditor::~FilterEditor() = default;

// Each existing filter has a draft of its own, while all new filters share one key: a new editor
// picks up what an earlier unsaved one left.
QString FilterEditor::draftKey() const
{
    return m_filter ? m_filter->id : kNewFilterKey;
}

// Searches by visible text, choice chips before removable ones, and gives the first match or null.
// Area and project choices are not covered, because m_places is a sibling of m_chips and not
// inside it.
QWidget *FilterEditor::chip(const QString &label) const
{
    for (auto *chip : m_chips->findChildren<controls::ChoiceChip *>())
        if (chip->text() == label)
            return chip;
    for (auto *chip : m_chips->findChildren<pickers::FilterChoiceChip *>())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

// The way in for all edits but typing. The edit has to come first, since the three steps after it
// read m_fields.
void FilterEditor::change(const std::function<void(FilterFields &)> &edit)
{
    edit(m_fields);
    syncDraft();
    rebuildChips();
    syncBar();
}

void FilterEditor::syncDraft()
{
    syncDraftEntry(m_container.notifier(filterDraftsProvider), draftKey(), m_fields.draft(), m_initial);
}

// Can run any number of times: widgets are looked up by object name and created only when missing,
// then set to match m_fields. The object names are therefore keys, and two chips under m_chips
// must not share one. It also runs from inside a chip's own tap, through change(), so a chip must
// not be deleted directly here.
void FilterEditor::rebuildChips()
{
    // Chips that exist keep their motion: only the selection changes on them.
    const auto chipFor = [this](const QString &key, const QString &label, bool selected, std::function<void()> tap,
                                QWidget *parent) {
        // The tap handler is used only when the chip is created. It must capture ids or values and
        // look at m_fields when tapped, not carry along the state of this run.
        auto *chip = m_chips->findChild<controls::ChoiceChip *>(key);
        if (!chip) {
            chip = new controls::ChoiceChip(label, selected, std::move(tap), parent);
            chip->setObjectName(key);
        }
        chip->setChipSelected(selected);
        return chip;
    };
    // Returns the existing box or appends a new one, so a section created late, as the tags are
    // once loaded, lands below the earlier ones.
    const auto section = [this](const QString &key, const QString &title) {
        auto *box = m_chips->findChild<QWidget *>(key);
        if (box)
            return box;
        box = new QWidget(m_chips);
        box->setObjectName(key);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 4, 0, 6);
        column->setSpacing(6);
        column->addWidget(sectionLabel(title, box));
        auto *row = new QWidget(box);
        row->setObjectName(key + QStringLiteral(":row"));
        new structure::FlowLayout(row, 8, 8);
        column->addWidget(row);
        m_chipsLayout->addWidget(box);
        return box;
    };
    // The row's name is derived from its box: "section:type" holds "section:type:row".
    const auto rowOf = [](QWidget *box) { return box->findChild<QWidget *>(box->objectName() + QStringLiteral(":row")); };
    // Reused chips are already in the row's layout; the index check keeps them from being added a
    // second time.
    const auto place = [](QWidget *row, QWidget *chip) {
        if (row->layout()->indexOf(chip) < 0)
            row->layout()->addWidget(chip);
    };

    QWidget *types = rowOf(section(QStringLiteral("section:type"), QStringLiteral("Item Type")));
    for (const QString &type : {kTaskType, kNoteType}) {
        // entityTypes is a set of toggles: both chips can be on together, or neither, which leaves
        // the type unrestricted.
        auto *chip = chipFor(QStringLiteral("type:") + type, entityTypeLabel(type), m_fields.entityTypes.contains(type),
                             [this, type] { change([&](FilterFields &f) { toggleIn(f.entityTypes, type); }); }, types);
        chip->setIcons(type == kTaskType ? kTaskGlyph : kNoteGlyph);
        place(types, chip);
    }

    QWidget *dates = rowOf(section(QStringLiteral("section:date"), QStringLiteral("Date")));
    // "Any" is on exactly when no preset is set. A custom range is held apart from the preset, so
    // it does not switch this chip off.
    place(dates, chipFor(QStringLiteral("date:any"), QStringLiteral("Any"), !m_fields.dueDatePreset,
                         [this] { change([](FilterFields &f) { f.dueDatePreset.reset(); }); }, dates));
    for (const auto &entry : models::EnumTraits<DueDatePreset>::entries) {
        const DueDatePreset preset = entry.value;
        // The wire text is passed with its length, so it need not end in a null character. Since
        // the preset is a single optional value, choosing one replaces the last.
        place(dates, chipFor(QStringLiteral("date:") + QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size())),
                             presetLabel(preset), m_fields.dueDatePreset == preset,
                             [this, preset] { change([&](FilterFields &f) { f.dueDatePreset = preset; }); }, dates));
    }
    // A range from a stored filter stays until its chip is removed.
    auto *range = dates->findChild<pickers::FilterChoiceChip *>(QStringLiteral("date:range"));
    // Created only when a range is set and no chip stands for it yet. No chip here sets a range,
    // so this one offers nothing but its removal.
    if (m_fields.dueDateRange && !range) {
        range = new pickers::FilterChoiceChip(QStringLiteral("Custom date range"), kDateGlyph, [this] {
            change([](FilterFields &f) { f.dueDateRange.reset(); });
        }, dates);
        range->setObjectName(QStringLiteral("date:range"));
        place(dates, range);
    } else if (!m_fields.dueDateRange && range) {
        // The removal may come from this chip's own tap, so it has to outlive the handler. It is
        // hidden at once because the deletion waits for the event loop.
        range->deleteLater();
        range->hide();
    }

    QWidget *priorities = rowOf(section(QStringLiteral("section:priority"), QStringLiteral("Priority")));
    for (const auto &entry : models::EnumTraits<models::TaskPriority>::entries) {
        const QString wire = QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size()));
        // A copy, since wire itself is the key and the stored value and must keep its case: "none"
        // is shown as "None". Indexing the first character needs a wire text that is not empty.
        QString label = wire;
        label[0] = label[0].toUpper();
        auto *chip = chipFor(QStringLiteral("priority:") + wire, label, m_fields.priorities.contains(wire),
                             [this, wire] { change([&](FilterFields &f) { toggleIn(f.priorities, wire); }); }, priorities);
        // "None" has no colour of its own: the muted text's.
        chip->setDotColor(theme::appColorsOf(this).priorityColor(entry.value).value_or(theme::appColorsOf(this).textMuted));
        place(priorities, chip);
    }

    QWidget *statuses = rowOf(section(QStringLiteral("section:status"), QStringLiteral("Status")));
    // Exactly one status is selected at a time, because completionStatus is a plain value and not
    // a list.
    for (const auto &entry : models::EnumTraits<CompletionStatus>::entries) {
        const CompletionStatus status = entry.value;
        place(statuses, chipFor(QStringLiteral("status:") + QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size())),
                                statusLabel(status), m_fields.completionStatus == status,
                                [this, status] { change([&](FilterFields &f) { f.completionStatus = status; }); },
                                statuses));
    }

    // Areas and projects: nothing while loading; a failure only in its own section.
    const auto areas = m_container.read(storage::areasWithProjectsProvider);
    // The inputs are put together afresh on each run, so the field gets the current selection
    // along with the current areas and projects. While the areas are loading its list simply stays
    // empty.
    pickers::AreaProjectFilterInputs places;
    if (const QList<models::AreaWithProjects> *list = areas.valueOrNull())
        places.areas = *list;
    places.standaloneProjects = m_container.read(organize::standaloneProjectsProvider);
    places.selectedAreaIds = m_fields.areaIds;
    places.selectedProjectIds = m_fields.projectIds;
    // Taps in the field come back through change(), which rebuilds these inputs with the new
    // selection.
    places.onToggleArea = [this](const QString &id) { change([&](FilterFields &f) { toggleIn(f.areaIds, id); }); };
    places.onToggleProject = [this](const QString &id) {
        change([&](FilterFields &f) { toggleIn(f.projectIds, id); });
    };
    // The error box sits beside m_places in the scrolled body, not among the chips, so the search
    // starts at the parent.
    auto *placesError = m_chips->parentWidget()->findChild<QWidget *>(QStringLiteral("filterPlacesError"));
    // Only a failure without any value counts: when a reload fails but earlier areas are still
    // held, the field stays in use with those.
    if (areas.hasError() && !areas.hasValue()) {
        m_places->hide();
        if (!placesError) {
            placesError = new QWidget(m_chips->parentWidget());
            placesError->setObjectName(QStringLiteral("filterPlacesError"));
            auto *column = new QVBoxLayout(placesError);
            column->setContentsMargins(0, 4, 0, 4);
            column->addWidget(sectionLabel(QStringLiteral("Areas & Projects"), placesError));
            column->addWidget(new feedback::ErrorView(areas.error()->exception, [this] {
                m_container.invalidate(storage::areasWithProjectsProvider);
            }, true, placesError));
            // Inserted at the index of m_places, so the message appears where the field would have
            // been. The cast is needed because insertWidget is not part of QLayout; it holds as
            // long as the constructor gives the body a QVBoxLayout.
            static_cast<QVBoxLayout *>(m_chips->parentWidget()->layout())
                ->insertWidget(m_chips->parentWidget()->layout()->indexOf(m_places), placesError);
        }
    } else {
        // Deleted later rather than at once, as the change may have been set off by the retry
        // action inside this very box.
        if (placesError)
            placesError->deleteLater();
        // Without a value the areas are still loading, and the field stays hidden until they
        // arrive.
        m_places->setVisible(areas.hasValue());
        m_places->setInputs(std::move(places));
    }

    // Tags: nothing while loading or without tags.
    const auto tagList = m_container.read(tags::tagsProvider);
    auto *tagsBox = m_chips->findChild<QWidget *>(QStringLiteral("section:tags"));
    if (tagList.hasError() && !tagList.hasValue()) {
        if (!tagsBox) {
            tagsBox = section(QStringLiteral("section:tags"), QStringLiteral("Tags"));
            // Retrying only invalidates the provider; m_watch listens to that same provider, and
            // its handler leads back into this function.
            rowOf(tagsBox)->layout()->addWidget(new feedback::ErrorView(tagList.error()->exception, [this] {
                m_container.invalidate(tags::tagsProvider);
            }, true, rowOf(tagsBox)));
        }
    } else if (const QList<models::Tag> *list = tagList.valueOrNull(); list && !list->isEmpty()) {
        tagsBox = section(QStringLiteral("section:tags"), QStringLiteral("Tags"));
        QWidget *row = rowOf(tagsBox);
        for (const models::Tag &tag : *list) {
            // Keyed by tag id, so two tags with the same name get separate chips. The id is copied
            // into the handler because the list read above is gone by the time of a tap.
            auto *chip = chipFor(QStringLiteral("tag:") + tag.id, tag.name, m_fields.tagIds.contains(tag.id),
                                 [this, id = tag.id] { change([&](FilterFields &f) { toggleIn(f.tagIds, id); }); }, row);
            chip->setDotColor(pickers::itemColorOrDefault(tag.color.value_or(QString())));
            place(row, chip);
        }
    } else if (tagsBox) {
        tagsBox->hide();
    }

    // SwatchButton has no meta-object of its own: found among the pressables by name.
    const auto chosen = std::find_if(filterSwatches().cbegin(), filterSwatches().cend(),
                                     [&](const FilterSwatch &swatch) { return swatch.color == m_fields.color; });
    // The search covers every pressable in the editor, so the name prefix decides what the cast
    // may touch: only SwatchButton objects may carry a name starting with "swatch:". A stored
    // colour that matches no swatch leaves them all unchosen.
    for (auto *pressable : findChildren<interaction::Pressable *>())
        if (pressable->objectName().startsWith(QLatin1String("swatch:")))
            static_cast<SwatchButton *>(pressable)->setChosen(
                chosen != filterSwatches().cend() && pressable->objectName() == QStringLiteral("swatch:") + chosen->name);
}

// Derives the whole bar from m_fields and m_saving, so it has to be called after either of them
// changes.
void FilterEditor::syncBar()
{
    const bool canSave = m_fields.canSave() && !m_saving;
    // Apply needs conditions but no name, as nothing is stored under one. It is offered only while
    // making a new filter.
    m_apply->setVisible(isNew() && m_fields.criteria().hasConditions());
    m_save->setEnabled(canSave);
    // The caption is emptied during a save to make room for the spinner in the middle of the
    // button.
    m_save->setText(m_saving ? QString() : (m_filter ? QStringLiteral("Save changes") : QStringLiteral("Save filter")));
    m_spinner->setVisible(m_saving);
    // Centred by hand at each start of a save, from the button's present size: with a button 140
    // wide and a spinner 16 wide, x is 62.
    if (m_saving)
        m_spinner->move((m_save->width() - m_spinner->width()) / 2, (m_save->height() - m_spinner->height()) / 2);
    const std::optional<QString> message = m_fields.validationMessage();
    m_validation->setText(message.value_or(QString()));
    m_validation->setVisible(bool(message));
}

void FilterEditor::apply()
{
    // The same conditions that make the button visible, checked again so a call from elsewhere
    // cannot close the editor with empty criteria.
    if (!isNew() || !m_fields.criteria().hasConditions())
        return;
    // The result must be in place before close(), because the handler of the closed signal copies
    // it. Nothing is written to the server; the caller receives the bare criteria.
    m_result = FilterEditorResult{FilterEditorResult::Kind::applied, std::nullopt, m_fields.criteria()};
    m_surface.close(true);
}

void FilterEditor::save()
{
    if (!m_fields.canSave() || m_saving)
        return;
    // Set before the coroutine starts, so a second Return or click is turned away by the check
    // above while the first save is under way.
    m_saving = true;
    syncBar();
    // The lambda has no captures on purpose of lifetime: parameters are copied into the
    // coroutine's frame, while captures would live in the lambda object, which is gone after this
    // statement. The fields are a snapshot of the moment of saving, and self may be used after an
    // await only once the guard has been tested.
    toolkit::async::runDetached(
        [](FilterEditor *self, toolkit::async::Lifetime::Guard alive, ts::Container &container,
           std::optional<QString> id, QString newId, QString key, FilterFields fields) -> QCoro::Task<> {
            FilterDrafts &drafts = container.notifier(filterDraftsProvider);
            const auto draftsAlive = drafts.lifetime();
            // Lives in the outer coroutine's frame, so the inner one can fill it by reference. It
            // stays empty when the write throws, which is how success and failure are told apart
            // below.
            std::optional<models::PinnedFilter> saved;
            QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
                self, container, [&container, &saved, id, newId, fields]() -> QCoro::Task<> {
                    FilterMutations &writes = container.notifier(filterMutationsProvider);
                    // An id means an existing filter and an update; otherwise the editor's own new
                    // id goes into the create. In both cases the name loses its surrounding spaces
                    // here, not while typing.
                    if (id) {
                        QCoro::Task<models::PinnedFilter> updating = writes.updateFilter(
                            *id, models::UpdatePinnedFilterRequest{fields.name.trimmed(), fields.color, fields.criteria(), {}});
                        saved = co_await std::move(updating);
                    } else {
                        models::CreatePinnedFilterRequest request{fields.name.trimmed(), fields.color, fields.criteria(), newId};
                        QCoro::Task<models::PinnedFilter> creating = writes.createFilter(std::move(request));
                        saved = co_await std::move(creating);
                    }
                });
            co_await std::move(guarded);
            if (!alive)
                co_return; // closed meanwhile: the draft stays
            // Cleared on both outcomes, and only after the guard has shown that the editor still
            // exists.
            self->m_saving = false;
            if (saved) {
                // The draft goes only after a successful save, so a failed one loses no input. The
                // draft store has a lifetime separate from the editor's, hence its own check.
                if (draftsAlive)
                    drafts.removeDraft(key);
                self->m_result = FilterEditorResult{FilterEditorResult::Kind::saved, saved, {}};
                self->m_surface.close(true);
                co_return;
            }
            // After a failure the form stays open as it was; this brings back the caption and
            // takes the spinner away so the user can try again.
            self->syncBar();
        }(this, m_lifetime.guard(), m_container, m_filter ? std::optional(m_filter->id) : std::nullopt, m_newId,
          draftKey(), m_fields),
        QStringLiteral("[FilterEditor] save"));
}

namespace {

// The sheet's own title row: the frame's handle is the only one.
QWidget *sheetTitle(const QString &title, overlay::Surface &surface, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 12, 4);
    layout->addWidget(new theme::TextLabel(title, theme::tokensOf(parent).text.surfaceTitle, row), 1);
    auto *close = new interaction::Pressable(nullptr, row);
    close->setObjectName(QStringLiteral("filterEditorClose"));
    close->setLabel(QStringLiteral("Close"));
    close->setFixedSize(40, 40);
    close->setCornerRadius(20);
    // The icon is a plain child placed by geometry: 20 in a button of 40 leaves 10 on each side.
    // The pixmap is made for the parent's device pixel ratio at this moment.
    auto *mark = new QLabel(close);
    mark->setPixmap(icons::pixmap(icons::glyphs::close, 20, theme::appColorsOf(parent).textSecondary,
                                  parent->devicePixelRatioF()));
    mark->setGeometry(10, 10, 20, 20);
    // Goes through dismiss() and sets no result, unlike apply() and save(), which call close(true)
    // with one in place.
    close->setOnTap([&surface] { surface.dismiss(); });
    layout->addWidget(close);
    return row;
}

} // namespace

QCoro::Task<std::optional<FilterEditorResult>> openFilterEditor(QWidget *context, ts::Container &container,
                                                                std::optional<models::PinnedFilter> filter)
{
    // Shared between this coroutine and the signal handler, so it does not matter which of them is
    // finished first. It stays empty when the editor is closed without applying or saving.
    auto result = std::make_shared<std::optional<FilterEditorResult>>();
    const QString title = filter ? QStringLiteral("Edit filter") : QStringLiteral("New filter");
    // The outcome is copied when the surface closes, so it can still be read after the editor is
    // destroyed. With the editor as context object, the connection ends with it and the handler
    // cannot reach a dead pointer.
    const auto keepResult = [result](overlay::Surface &surface, FilterEditor *editor) {
        QObject::connect(&surface, &overlay::Surface::closed, editor, [editor, result] { *result = editor->result(); });
    };
    // The width is checked once at opening; the choice between sheet and dialog is not revisited
    // while the editor is shown.
    if (overlay::isCompactWidth(context)) {
        // A sheet at 85 % of the window's height, dragged between 50 % and 95 %.
        QCoro::Task<overlay::SurfaceResult> showing = overlay::showAdaptiveSurface(
            context,
            [&container, filter, title, keepResult](overlay::Surface &surface) -> QWidget * {
                auto *frame = new overlay::FractionSheetFrame(nullptr, 0.85, 0.50, 0.95, &surface);
                auto *content = new QWidget(frame);
                auto *column = new QVBoxLayout(content);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(0);
                column->addWidget(sheetTitle(title, surface, content));
                auto *editor = new FilterEditor(container, filter, surface, content);
                column->addWidget(editor, 1);
                frame->setContent(content);
                keepResult(surface, editor);
                return frame;
            },
            overlay::SurfaceIntent::compose);
        (void)co_await std::move(showing);
        // The surface's own result is ignored: what the user chose is in the shared value, filled
        // by the closed handler.
        co_return *result;
    }
    overlay::TitledOptions options;
    options.dialogMaxWidth = kDialogWidth;
    // No padding from the surface, since the editor's scrolled body and its bar bring margins of
    // their own.
    options.contentPadding = QMargins(0, 0, 0, 0);
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showTitledSurface(
        [&container, filter, keepResult](overlay::Surface &surface) -> QWidget * {
            auto *editor = new FilterEditor(container, filter, surface);
            editor->setMinimumWidth(kDialogWidth - 40);
            editor->setMinimumHeight(560);
            keepResult(surface, editor);
            return editor;
        },
        context, overlay::SurfaceIntent::compose, title, options);
    (void)co_await std::move(showing);
    co_return *result;
}

} // namespace filters
