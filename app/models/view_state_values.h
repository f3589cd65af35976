#pragma once
// Values that exist to be compared: state units and caches keep them and rebuild only when the
// new value differs. Each defines equality and a hash agreeing with it, and no printed form.

#include "app/models/pinned_filter.h"
#include "app/models/record.h"

#include <QTime>

#include <variant>

namespace models {

struct WeatherLocation {
    QString displayName;
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const WeatherLocation &, const WeatherLocation &) = default;
};
std::size_t qHash(const WeatherLocation &location, std::size_t seed = 0);

struct DeadlineReminderSettings {
    bool notify = true;
    QTime timeOfDay = QTime(9, 0); // only the hour and minute count
    QList<qint64> daysBefore = {0, 1};

    friend bool operator==(const DeadlineReminderSettings &a, const DeadlineReminderSettings &b);
};
std::size_t qHash(const DeadlineReminderSettings &settings, std::size_t seed = 0);

// The presets use control, shift and alt; the others are named on the key caps only.
enum class HotkeyModifier { control, shift, alt, meta, fn, capsLock };

// A system-wide shortcut: the modifiers and a physical key. The label only names the key on screen,
// so it takes no part in equality or the hash.
struct HotkeyPreset {
    QList<HotkeyModifier> modifiers;
    quint32 key = 0; // the key's usage on the USB HID keyboard page (0x07)
    QString label;

    friend bool operator==(const HotkeyPreset &a, const HotkeyPreset &b)
    {
        return a.key == b.key && a.modifiers == b.modifiers;
    }
};
std::size_t qHash(const HotkeyPreset &preset, std::size_t seed = 0);

// Whether each system-wide shortcut is registered and active.
struct ShortcutSettingsStatus {
    bool scratchPadActive = false;
    bool createTaskActive = false;

    friend bool operator==(const ShortcutSettingsStatus &,
                           const ShortcutSettingsStatus &) = default;
};
std::size_t qHash(const ShortcutSettingsStatus &status, std::size_t seed = 0);

// The unsaved state of the saved-filter editor.
struct PinnedFilterDraft {
    QString name; // as typed, not trimmed
    std::optional<QString> color;
    FilterCriteria criteria;

    friend bool operator==(const PinnedFilterDraft &, const PinnedFilterDraft &) = default;
};
std::size_t qHash(const PinnedFilterDraft &draft, std::size_t seed = 0);

// The habit editor's fields as they stood when it closed unsaved.
struct HabitDraft {
    QString title;
    QString unit;
    QString target; // as typed
    bool isMeasurable = false;
    bool isQuit = false;
    QString scheduleChoice = QStringLiteral("daily");
    QSet<qint64> weekdays = {1, 2, 3, 4, 5}; // 1 Monday ... 7 Sunday
    QString period = QStringLiteral("week");
    qint64 timesPerPeriod = 3;
    qint64 intervalDays = 3;
    bool afterCompletion = false;
    bool allowMultiplePerDay = false;
    std::optional<QString> color;
    std::optional<QString> icon;

    friend bool operator==(const HabitDraft &, const HabitDraft &) = default;
};
std::size_t qHash(const HabitDraft &draft, std::size_t seed = 0);

// The goal editor's fields as they stood when it closed unsaved.
struct FormDraftSnapshot {
    QString title;
    QString description;
    QString goalType = QStringLiteral("binary");
    QString targetValue; // as typed
    QString unit;
    std::optional<Timestamp> targetDate;

    friend bool operator==(const FormDraftSnapshot &, const FormDraftSnapshot &) = default;
};
std::size_t qHash(const FormDraftSnapshot &draft, std::size_t seed = 0);

// What a laid-out graph label depends on; the key of the label cache.
struct GraphLabelStyleKey {
    QString text;
    double fontSize = 0;
    quint32 color = 0; // ARGB
    qint64 fontWeight = 400;
    std::optional<QString> fontFamily;
    std::optional<double> letterSpacing;

    friend bool operator==(const GraphLabelStyleKey &, const GraphLabelStyleKey &) = default;
};
std::size_t qHash(const GraphLabelStyleKey &key, std::size_t seed = 0);

// A block of the document on screen: its position, and its top and bottom as fractions of the
// viewport height.
struct VisibleBlockSpan {
    qint64 position = 0;
    double top = 0;
    double bottom = 0;

    friend bool operator==(const VisibleBlockSpan &, const VisibleBlockSpan &) = default;
};
std::size_t qHash(const VisibleBlockSpan &span, std::size_t seed = 0);

// How the detail and assistant panels fit beside the content; widths in logical pixels.
struct PanelLayout {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    bool assistantFits = false;
    bool assistantOpen = false;
    bool assistantShown = false;
    double assistantWidth = 0;
    double assistantMaxWidth = 0;
    double contentWidth = 0;
    bool detailFits = false; // the content is at least 1100 wide
    bool detailRequested = false;
    bool detailShown = false;
    double detailWidth = 0;
    double detailMaxWidth = 0;

    friend bool operator==(const PanelLayout &, const PanelLayout &) = default;
};
std::size_t qHash(const PanelLayout &layout, std::size_t seed = 0);

// Where a dragged item may land: equal when of the same kind with equal ids.
struct DropTarget {
    struct Project {
        QString projectId;
        friend bool operator==(const Project &, const Project &) = default;
    };
    struct Section {
        QString projectId;
        std::optional<QString> sectionId; // none: the part of the project outside any section
        friend bool operator==(const Section &, const Section &) = default;
    };
    struct Area {
        QString areaId;
        friend bool operator==(const Area &, const Area &) = default;
    };
    struct Inbox {
        friend bool operator==(const Inbox &, const Inbox &) = default;
    };
    struct DocumentBlock {
        QString documentId;
        QString blockId;
        friend bool operator==(const DocumentBlock &, const DocumentBlock &) = default;
    };

    std::variant<Inbox, Area, Project, Section, DocumentBlock> place;

    DropTarget() = default;
    DropTarget(Inbox p) : place(p) {}
    DropTarget(Area p) : place(std::move(p)) {}
    DropTarget(Project p) : place(std::move(p)) {}
    DropTarget(Section p) : place(std::move(p)) {}
    DropTarget(DocumentBlock p) : place(std::move(p)) {}

    template<typename Kind>
    [[nodiscard]] const Kind *as() const
    {
        return std::get_if<Kind>(&place);
    }

    friend bool operator==(const DropTarget &, const DropTarget &) = default;
};
std::size_t qHash(const DropTarget &target, std::size_t seed = 0);

// The area and project of a move-to choice; neither for the Inbox.
struct MoveDestination {
    std::optional<QString> areaId;
    std::optional<QString> projectId;

    friend bool operator==(const MoveDestination &, const MoveDestination &) = default;
};
std::size_t qHash(const MoveDestination &destination, std::size_t seed = 0);

// Counts by key; equal when the same keys hold equal counts.
struct CountsByKey {
    QMap<QString, qint64> counts;

    friend bool operator==(const CountsByKey &, const CountsByKey &) = default;
};
std::size_t qHash(const CountsByKey &counts, std::size_t seed = 0);

struct IdSetValue {
    QSet<QString> ids;

    friend bool operator==(const IdSetValue &, const IdSetValue &) = default;
};
std::size_t qHash(const IdSetValue &value, std::size_t seed = 0);

} // namespace models
