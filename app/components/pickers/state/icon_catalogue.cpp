/*
 * Holds the table of icons that can be picked and answers lookups, searches and suggestions over
 * it. The raw tables are turned into QString lists once, on first use, and later calls share them.
 * A stored value resolves through the id index or, failing that, as a decimal code point.
 * Suggestions split a name into words, match these against the keyword table, and fill up from the
 * first match's group. The order of both tables shows in the results, so moving a row changes what
 * users see.
 */
#include "app/components/pickers/state/icon_catalogue.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace pickers {

namespace {

// One row of the table below. The label is not stored; labelOf() derives it from the id.
struct RawEntry {
    const char *id;
    const char *group;
    const char *iconName;
};

// Ids have to be unique, since the id index keeps the last row for a repeated one, while icon
// names may repeat. Ids are also what stored values are looked up by, so renaming one leaves
// values saved under the old id unresolved. Group names are compared as text and must be spelled
// the same in each row of a group.
constexpr RawEntry kEntries[] = {
    // Movement
    {"running", "Movement", "directions_run"},
    {"walking", "Movement", "directions_walk"},
    {"lifting", "Movement", "fitness_center"},
    {"meditating", "Movement", "self_improvement"},
    {"stretching", "Movement", "accessibility_new"},
    {"cycling", "Movement", "directions_bike"},
    {"swimming", "Movement", "pool"},
    {"hiking", "Movement", "hiking"},
    {"football", "Movement", "sports_soccer"},
    {"basketball", "Movement", "sports_basketball"},
    {"tennis", "Movement", "sports_tennis"},
    {"martial_arts", "Movement", "sports_martial_arts"},
    {"golf", "Movement", "golf_course"},
    {"volleyball", "Movement", "sports_volleyball"},
    {"skating", "Movement", "ice_skating"},
    {"skiing", "Movement", "downhill_skiing"},
    {"rowing", "Movement", "rowing"},
    {"surfing", "Movement", "surfing"},
    {"workout", "Movement", "sports_gymnastics"},
    {"sprint", "Movement", "run_circle"},
    {"steps", "Movement", "directions_walk"},
    // Health & body
    {"water", "Health & body", "water_drop"},
    {"hydration", "Health & body", "opacity"},
    {"water_bottle", "Health & body", "local_drink"},
    {"brush_teeth", "Health & body", "clean_hands"},
    {"floss", "Health & body", "linear_scale"},
    {"wash_hands", "Health & body", "wash"},
    {"sanitise", "Health & body", "sanitizer"},
    {"shower", "Health & body", "shower"},
    {"bath", "Health & body", "bathtub"},
    {"skincare", "Health & body", "face_retouching_natural"},
    {"self_care", "Health & body", "spa"},
    {"medication", "Health & body", "medication"},
    {"injection", "Health & body", "vaccines"},
    {"bedtime", "Health & body", "bedtime"},
    {"sleep", "Health & body", "hotel"},
    {"early_night", "Health & body", "nights_stay"},
    {"heart_rate", "Health & body", "monitor_heart"},
    {"weigh_in", "Health & body", "monitor_weight"},
    {"blood_sugar", "Health & body", "bloodtype"},
    {"blood", "Health & body", "water_drop"},
    {"breathing", "Health & body", "air"},
    {"eye_care", "Health & body", "visibility"},
    {"recovery", "Health & body", "healing"},
    // Food & drink
    {"eat_well", "Food & drink", "restaurant"},
    {"breakfast", "Food & drink", "free_breakfast"},
    {"lunch", "Food & drink", "lunch_dining"},
    {"dinner", "Food & drink", "dinner_dining"},
    {"noodles", "Food & drink", "ramen_dining"},
    {"rice_bowl", "Food & drink", "rice_bowl"},
    {"protein", "Food & drink", "egg"},
    {"bread", "Food & drink", "bakery_dining"},
    {"takeaway", "Food & drink", "takeout_dining"},
    {"snacks", "Food & drink", "cookie"},
    {"ice_cream", "Food & drink", "icecream"},
    {"sweets", "Food & drink", "cake"},
    {"coffee", "Food & drink", "coffee"},
    {"tea", "Food & drink", "emoji_food_beverage"},
    // Limits & quitting
    {"no_smoking", "Limits & quitting", "smoke_free"},
    {"no_alcohol", "Limits & quitting", "no_drinks"},
    {"no_snacking", "Limits & quitting", "no_food"},
    {"drinks", "Limits & quitting", "local_bar"},
    {"wine", "Limits & quitting", "wine_bar"},
    {"beer", "Limits & quitting", "sports_bar"},
    {"screen_time", "Limits & quitting", "phone_android"},
    {"phone_down", "Limits & quitting", "phonelink_erase"},
    {"no_tv", "Limits & quitting", "tv_off"},
    {"notifications_off", "Limits & quitting", "notifications_off"},
    {"cut_back", "Limits & quitting", "trending_down"},
    {"avoid", "Limits & quitting", "do_not_disturb_on"},
    // Mind & learning
    {"read", "Mind & learning", "menu_book"},
    {"study", "Mind & learning", "school"},
    {"class", "Mind & learning", "class"},
    {"language", "Mind & learning", "language"},
    {"translate", "Mind & learning", "translate"},
    {"code", "Mind & learning", "code"},
    {"practice", "Mind & learning", "repeat"},
    {"focus", "Mind & learning", "center_focus_strong"},
    {"mindfulness", "Mind & learning", "spa"},
    {"therapy", "Mind & learning", "psychology"},
    {"journal", "Mind & learning", "book"},
    {"speaking", "Mind & learning", "record_voice_over"},
    {"podcast", "Mind & learning", "podcasts"},
    {"music", "Mind & learning", "music_note"},
    {"instrument", "Mind & learning", "piano"},
    // Making things
    {"paint", "Making things", "palette"},
    {"colour", "Making things", "color_lens"},
    {"draw", "Making things", "draw"},
    {"write", "Making things", "edit"},
    {"photograph", "Making things", "photo_camera"},
    {"film", "Making things", "movie"},
    {"watch", "Making things", "live_tv"},
    {"puzzle", "Making things", "extension"},
    {"game", "Making things", "casino"},
    {"gaming", "Making things", "sports_esports"},
    // Work & money
    {"work", "Work & money", "work"},
    {"business", "Work & money", "business_center"},
    {"laptop", "Work & money", "laptop"},
    {"desk", "Work & money", "desk"},
    {"save_money", "Work & money", "savings"},
    {"banking", "Work & money", "account_balance"},
    {"bills", "Work & money", "receipt_long"},
    {"budget", "Work & money", "account_balance_wallet"},
    {"progress", "Work & money", "trending_up"},
    {"timebox", "Work & money", "timer"},
    {"plan_the_day", "Work & money", "event_note"},
    {"review", "Work & money", "rate_review"},
    {"science", "Work & money", "science"},
    {"engineering", "Work & money", "engineering"},
    {"event", "Work & money", "event"},
    // Home & chores
    {"home", "Home & chores", "home"},
    {"tidy_up", "Home & chores", "cleaning_services"},
    {"make_the_bed", "Home & chores", "bed"},
    {"sit_down", "Home & chores", "chair"},
    {"kitchen", "Home & chores", "kitchen"},
    {"laundry", "Home & chores", "local_laundry_service"},
    {"clothes", "Home & chores", "checkroom"},
    {"ironing", "Home & chores", "iron"},
    {"clean", "Home & chores", "soap"},
    {"recycle", "Home & chores", "recycling"},
    {"declutter", "Home & chores", "inventory_2"},
    {"sort_things", "Home & chores", "sort"},
    {"repairs", "Home & chores", "build"},
    {"farming", "Home & chores", "agriculture"},
    {"shopping", "Home & chores", "shopping_cart"},
    // People & pets
    {"walk_the_dog", "People & pets", "pets"},
    {"kindness", "People & pets", "volunteer_activism"},
    {"someone_you_love", "People & pets", "favorite"},
    {"meet_up", "People & pets", "groups"},
    {"friends", "People & pets", "people"},
    {"family", "People & pets", "family_restroom"},
    {"community", "People & pets", "emoji_people"},
    {"call_someone", "People & pets", "call"},
    {"message", "People & pets", "chat"},
    {"write_a_letter", "People & pets", "mail"},
    {"give", "People & pets", "redeem"},
    {"celebrate", "People & pets", "celebration"},
    {"prayer", "People & pets", "self_improvement"},
    // Outdoors & nature
    {"park", "Outdoors & nature", "park"},
    {"forest", "Outdoors & nature", "forest"},
    {"beach", "Outdoors & nature", "beach_access"},
    {"outside", "Outdoors & nature", "nature_people"},
    {"garden", "Outdoors & nature", "yard"},
    {"plants", "Outdoors & nature", "local_florist"},
    {"water_plants", "Outdoors & nature", "water_drop"},
    {"daylight", "Outdoors & nature", "wb_sunny"},
    {"cold_water", "Outdoors & nature", "ac_unit"},
    {"on_the_water", "Outdoors & nature", "kayaking"},
    {"fresh_air", "Outdoors & nature", "air"},
    // Places & travel
    {"flight", "Places & travel", "flight"},
    {"train", "Places & travel", "train"},
    {"driving", "Places & travel", "directions_car"},
    {"hotel", "Places & travel", "hotel"},
    {"map", "Places & travel", "map"},
    {"place", "Places & travel", "place"},
    {"apartment", "Places & travel", "apartment"},
    {"shop", "Places & travel", "store"},
    {"hospital", "Places & travel", "local_hospital"},
    {"library", "Places & travel", "local_library"},
    {"church", "Places & travel", "church"},
    {"mosque", "Places & travel", "mosque"},
    {"synagogue", "Places & travel", "synagogue"},
    {"temple", "Places & travel", "temple_buddhist"},
    // Marks & milestones
    {"something_new", "Marks & milestones", "fiber_new"},
    {"favourite", "Marks & milestones", "star"},
    {"energy", "Marks & milestones", "bolt"},
    {"streak", "Marks & milestones", "local_fire_department"},
    {"win", "Marks & milestones", "emoji_events"},
    {"discipline", "Marks & milestones", "fitness_center"},
    {"standard", "Marks & milestones", "verified"},
    {"milestone", "Marks & milestones", "flag"},
    {"start", "Marks & milestones", "play_arrow"},
    {"idea", "Marks & milestones", "lightbulb"},
    {"on_time", "Marks & milestones", "alarm_on"},
    {"non_negotiable", "Marks & milestones", "lock"},
    {"folder", "Marks & milestones", "folder"},
    {"category", "Marks & milestones", "category"},
    {"bookmark", "Marks & milestones", "bookmark"},
};

// Ties a lower-case word to the id of a catalogue entry. An id with no entry in the catalogue
// yields no suggestion. Several words may share one id.
struct Keyword {
    const char *word;
    const char *id;
};

// In order: the first keyword a word matches comes first.
constexpr Keyword kKeywords[] = {
    {"teeth", "brush_teeth"},   {"tooth", "brush_teeth"},   {"dentist", "brush_teeth"},
    {"floss", "floss"},         {"water", "water"},         {"drink", "water"},
    {"hydrate", "hydration"},   {"weigh", "weigh_in"},      {"weight", "weigh_in"},
    {"scale", "weigh_in"},      {"run", "running"},         {"jog", "running"},
    {"walk", "walking"},        {"steps", "steps"},         {"gym", "lifting"},
    {"lift", "lifting"},        {"workout", "workout"},     {"exercise", "workout"},
    {"stretch", "stretching"},  {"yoga", "meditating"},     {"meditate", "meditating"},
    {"breathe", "breathing"},   {"swim", "swimming"},       {"bike", "cycling"},
    {"cycle", "cycling"},       {"hike", "hiking"},         {"read", "read"},
    {"book", "read"},           {"study", "study"},         {"journal", "journal"},
    {"write", "write"},         {"code", "code"},           {"language", "language"},
    {"music", "music"},         {"piano", "instrument"},    {"guitar", "music"},
    {"draw", "draw"},           {"paint", "paint"},         {"photo", "photograph"},
    {"picture", "photograph"},  {"camera", "photograph"},   {"smoke", "no_smoking"},
    {"cigarette", "no_smoking"}, {"alcohol", "no_alcohol"}, {"beer", "beer"},
    {"wine", "wine"},           {"sugar", "no_snacking"},   {"snack", "no_snacking"},
    {"phone", "screen_time"},   {"screen", "screen_time"},  {"scroll", "phone_down"},
    {"sleep", "sleep"},         {"bed", "make_the_bed"},    {"wake", "on_time"},
    {"plants", "water_plants"}, {"plant", "water_plants"},  {"garden", "garden"},
    {"dog", "walk_the_dog"},    {"cat", "walk_the_dog"},    {"pet", "walk_the_dog"},
    {"call", "call_someone"},   {"family", "family"},       {"friend", "friends"},
    {"laundry", "laundry"},     {"dishes", "clean"},        {"clean", "clean"},
    {"tidy", "tidy_up"},        {"budget", "budget"},       {"save", "save_money"},
    {"money", "bills"},         {"bills", "bills"},         {"work", "work"},
    {"desk", "desk"},           {"vitamin", "medication"},  {"pill", "medication"},
    {"medication", "medication"}, {"skin", "skincare"},     {"shower", "shower"},
    {"sun", "daylight"},        {"outside", "outside"},     {"podcast", "podcast"},
    {"eat", "eat_well"},        {"coffee", "coffee"},       {"tea", "tea"},
    {"pray", "prayer"},         {"prayer", "prayer"},       {"travel", "flight"},
    {"shop", "shopping"},       {"game", "gaming"},
};
// Adding or removing a keyword stops the build until this count is changed too.
static_assert(std::size(kKeywords) == 89);

// The endings a word may have after a keyword. Those with a leading consonant cover doubled
// letters: "jogging" is "jog" + "ging", "swimming" is "swim" + "ming", and "shopping" is "shop" +
// "ping".
constexpr std::array<const char *, 9> kWordEndings = {"s",    "es",   "ed",   "ing", "ning",
                                                      "ping", "ging", "ming", "ting"};

// Limits both the filling from the group and the final cut in iconSuggestionsFor().
constexpr int kSuggestionCount = 6;

// Underscores become spaces and the first letter is raised, so "brush_teeth" gives "Brush teeth".
// The two ids handled first would otherwise come out as "No tv" and "Non negotiable".
QString labelOf(const QString &id)
{
    if (id == QLatin1String("no_tv"))
        return QStringLiteral("No TV");
    if (id == QLatin1String("non_negotiable"))
        return QStringLiteral("Non-negotiable");
    QString label = id;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// Maps an id to its index in iconCatalogue(). The indexes stay valid because the catalogue is
// built once and handed out as const. Building this table calls iconCatalogue(), so that function
// must not call back into this one while it is building its list.
const QHash<QString, qsizetype> &positionById()
{
    static const QHash<QString, qsizetype> table = [] {
        QHash<QString, qsizetype> out;
        const QList<IconCatalogueEntry> &all = iconCatalogue();
        for (qsizetype i = 0; i < all.size(); ++i)
            out.insert(all[i].id, i);
        return out;
    }();
    return table;
}

// A keyword row as QStrings, so that matching does not convert the raw table again for every word.
struct PreparedKeyword {
    QString word;
    QString id;
};

// The keyword table as texts, made once.
const QList<PreparedKeyword> &preparedKeywords()
{
    static const QList<PreparedKeyword> table = [] {
        QList<PreparedKeyword> out;
        // Table order is kept, as it decides which of several matching keywords is suggested
        // first.
        for (const Keyword &keyword : kKeywords)
            out.append({QString::fromLatin1(keyword.word), QString::fromLatin1(keyword.id)});
        return out;
    }();
    return table;
}

// The word must be the keyword itself or the keyword plus exactly one listed ending. For "run",
// "runs" and "running" match, while "runner" leaves "ner" and does not. This keeps "teapot" from
// matching "tea".
bool keywordMatches(QStringView word, const QString &keyword)
{
    if (word.size() < keyword.size() || !word.startsWith(keyword))
        return false;
    const QStringView rest = word.mid(keyword.size());
    if (rest.isEmpty())
        return true;
    return std::any_of(kWordEndings.begin(), kWordEndings.end(),
                       [rest](const char *ending) { return rest == QLatin1String(ending); });
}

// The runs of letters a to z of the lower-cased name, longer than two letters.
QList<QStringView> wordsOf(const QString &lowered)
{
    // The views point into the text passed in, so the caller has to keep that string alive and
    // unchanged while it uses them.
    QList<QStringView> words;
    qsizetype start = -1;
    // The loop runs one step past the end, where `letter` is false, so that a word ending the text
    // is closed as well. The size test comes first in the condition, so that extra step reads no
    // character.
    for (qsizetype i = 0; i <= lowered.size(); ++i) {
        const bool letter = i < lowered.size() && lowered[i] >= QLatin1Char('a') && lowered[i] <= QLatin1Char('z');
        if (letter && start < 0)
            start = i;
        if (!letter && start >= 0) {
            // "go for a run" yields "for" and "run". No keyword is shorter than three letters, so
            // nothing that could match is lost.
            if (i - start > 2)
                words.append(QStringView(lowered).mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

} // namespace

// Built on the first call and shared from then on, in table order. The last field is 0 for these
// entries, which are drawn by icon name; iconEntryForStoredValue() fills it for entries known just
// by a code point.
const QList<IconCatalogueEntry> &iconCatalogue()
{
    static const QList<IconCatalogueEntry> catalogue = [] {
        QList<IconCatalogueEntry> out;
        for (const RawEntry &raw : kEntries) {
            const QString id = QString::fromLatin1(raw.id);
            out.append({id, labelOf(id), QString::fromUtf8(raw.group), QString::fromLatin1(raw.iconName), 0});
        }
        return out;
    }();
    return catalogue;
}

// Groups come in the order of their first row in the table, each once. A new group therefore
// appears where its first entry is placed, with no second list to keep in step.
const QStringList &iconGroups()
{
    static const QStringList groups = [] {
        QStringList out;
        for (const RawEntry &raw : kEntries)
            if (!out.contains(QString::fromUtf8(raw.group)))
                out.append(QString::fromUtf8(raw.group));
        return out;
    }();
    return groups;
}

// Exact, case-sensitive lookup by id. A missing, empty or unknown id gives nullopt, and a hit is
// returned as a copy of the catalogue entry.
std::optional<IconCatalogueEntry> habitIconByName(const std::optional<QString> &id)
{
    if (!id || id->isEmpty())
        return std::nullopt;
    const auto found = positionById().constFind(*id);
    if (found == positionById().constEnd())
        return std::nullopt;
    return iconCatalogue().at(*found);
}

// Tries the catalogue first, then reads the text as a decimal code point. "58714" becomes an entry
// with code point 0xE55A, an empty group and an empty icon name. Its id is the stored text itself,
// so choosing it again hands back the same value.
std::optional<IconCatalogueEntry> iconEntryForStoredValue(const std::optional<QString> &value)
{
    if (auto entry = habitIconByName(value))
        return entry;
    // Seven digits are enough for the highest Unicode code point, 1114111, and the largest
    // seven-digit number still fits in a uint, so the conversion below cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (!value || !digits.match(*value).hasMatch())
        return std::nullopt;
    const uint codePoint = value->toUInt();
    // Seven digits also allow numbers beyond Unicode: "1200000" passes the pattern and is turned
    // down here, as is "0".
    if (codePoint == 0 || codePoint > 0x10FFFF)
        return std::nullopt;
    return IconCatalogueEntry{*value, QStringLiteral("Current icon"), QString(), QString(),
                              char32_t(codePoint)};
}

// Suggests up to six entries for a name. "Run in the garden" matches "running" and then "garden";
// the first belongs to Movement, so the list is filled from there with walking, lifting,
// meditating and stretching. A name that matches no keyword gets an empty list, not a general
// selection.
QList<IconCatalogueEntry> iconSuggestionsFor(const QString &name)
{
    const QString lowered = name.toLower();
    QStringList ids;
    // Words are taken in the order of the name, and for each word the keywords in table order.
    // Different keywords can lead to one id: "plants" matches both "plants" and "plant" + "s", and
    // "water_plants" is still listed once.
    for (const QStringView word : wordsOf(lowered))
        for (const PreparedKeyword &keyword : preparedKeywords())
            if (keywordMatches(word, keyword.word) && !ids.contains(keyword.id))
                ids.append(keyword.id);
    QList<IconCatalogueEntry> held;
    for (const QString &id : std::as_const(ids))
        if (const auto found = positionById().constFind(id); found != positionById().constEnd())
            held.append(iconCatalogue().at(*found));
    // Without a match there is no first entry to take a group from, so this has to come before the
    // fill.
    if (held.isEmpty())
        return held;
    // Taken as a copy because the loop appends to `held`, which may move its elements and leave a
    // reference dangling.
    const QString group = held.first().group;
    for (const IconCatalogueEntry &entry : iconCatalogue()) {
        if (held.size() >= kSuggestionCount)
            break;
        // Entries already found by keyword are passed over, so filling up repeats none of them.
        if (entry.group == group && !ids.contains(entry.id)) {
            held.append(entry);
            ids.append(entry.id);
        }
    }
    // The fill stops at six by itself; the cut matters when the keywords alone found more than
    // that.
    return held.mid(0, kSuggestionCount);
}

// Remembers the result for the last name only, so asking repeatedly with an unchanged name does
// the matching once. The returned reference is to the cache's own list, and its contents change
// when another name is asked for.
const QList<IconCatalogueEntry> &IconSuggestionCache::suggestionsFor(const QString &name)
{
    // The optional name separates "nothing asked yet" from an empty name, which is cached like any
    // other.
    if (!m_name || *m_name != name) {
        m_suggestions = iconSuggestionsFor(name);
        m_name = name;
    }
    return m_suggestions;
}

// Puts the icon in use in front of the suggestions unless it is already among them, in which case
// their order is left alone. The result can thus be one longer than the suggestions: six of them
// and a different current icon make seven. A value that resolves to no entry adds nothing.
QList<IconCatalogueEntry> shownIconSuggestions(const std::optional<QString> &value,
                                               const QList<IconCatalogueEntry> &suggestions)
{
    QList<IconCatalogueEntry> shown;
    const std::optional<IconCatalogueEntry> current = iconEntryForStoredValue(value);
    // `current` is tested before the search runs, so the lambda reads its id only when there is an
    // entry.
    const bool suggested = current && std::any_of(suggestions.begin(), suggestions.end(),
                                                  [&](const IconCatalogueEntry &e) {
                                                      return e.id == current->id;
                                                  });
    if (current && !suggested)
        shown.append(*current);
    shown.append(suggestions);
    return shown;
}

// Typed text searches the whole catalogue and sets the group filter aside; the filter counts only
// while the search is blank. Results keep the table's order.
QList<IconCatalogueEntry> browseIconEntries(const QString &search, const QString &groupFilter)
{
    // Trimmed and lower-cased to compare with the lower-cased label and the ids, which the table
    // keeps in lower case.
    const QString query = search.trimmed().toLower();
    QList<IconCatalogueEntry> out;
    for (const IconCatalogueEntry &entry : iconCatalogue()) {
        if (!query.isEmpty()) {
            const QStringList parts = entry.id.split(QLatin1Char('_'));
            const bool byPart = std::any_of(parts.begin(), parts.end(),
                                            [&query](const QString &p) { return p.startsWith(query); });
            // The label may match anywhere in its text, while an id part has to start with the
            // query. A query with a space, such as "tidy up", can match only through the label,
            // since the id is split at its underscores.
            if (entry.label.toLower().contains(query) || byPart)
                out.append(entry);
        } else if (groupFilter == QLatin1String(kAllIconGroups) || entry.group == groupFilter) {
            // An exact group name is needed here; one that no entry carries gives an empty list.
            out.append(entry);
        }
    }
    return out;
}

// Each column takes the touch target plus 8, and a partial column is dropped. With a target of 48,
// a width of 360 gives 360 / 56 = 6 columns. A width of 40 would give 0 and is raised to 1, and a
// width of 1000 would give 17 and is held at 10.
int iconGridColumns(double width, int touchTarget)
{
    const int columns = int(width / double(touchTarget + 8));
    return std::clamp(columns, 1, 10);
}

} // namespace pickers
