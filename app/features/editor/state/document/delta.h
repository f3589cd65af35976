#pragma once
// The text of one block: runs of UTF-16 text, each carrying a shared, immutable set of inline
// attributes. Runs are never empty and two neighbours never carry equal sets, so every text has
// exactly one form and an edit followed by its inverse gives back the same runs.

#include "toolkit/json/json.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::document {

using toolkit::json::Json;

// Appends a key the object (or null, for none yet) does not hold, without looking for it first.
inline void appendMember(Json &object, std::string key, Json value)
{
    if (object.is_null())
        object = Json::object();
    object.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

// An attribute object shared by every run (and every copy of a run) that carries it; null for
// none. Never changed once made.
using Attributes = std::shared_ptr<const Json>;

[[nodiscard]] Attributes makeAttributes(Json object); // null for an empty or non-object value
[[nodiscard]] bool sameAttributes(const Attributes &a, const Attributes &b);

// The placeholder character of an inline object (a mention, a tag or a priority).
inline constexpr char16_t kObjectReplacement = u'\uFFFC';

struct TextRun {
    QString text;
    Attributes attributes;
};

class Delta final {
public:
    Delta() = default;
    Delta(QString text, Attributes attributes = {});

    // None when the list holds something a run cannot carry (an entry that is not an object, an
    // insert that is not text, keys besides "insert" and "attributes", attributes that are not an
    // object): such a delta is kept as stored instead.
    [[nodiscard]] static std::optional<Delta> fromJson(const Json &list);
    // The same, taking the attribute objects over rather than copying them.
    [[nodiscard]] static std::optional<Delta> fromJson(Json &&list);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] const std::vector<TextRun> &runs() const { return m_runs; }
    [[nodiscard]] bool isEmpty() const { return m_runs.empty(); }
    [[nodiscard]] qsizetype length() const { return m_length; }
    [[nodiscard]] QString plainText() const;

    // Offsets are UTF-16 offsets; all throw std::out_of_range past the end.
    void insert(qsizetype offset, const Delta &text);
    void insert(qsizetype offset, const QString &text, const Attributes &attributes);
    void remove(qsizetype offset, qsizetype length);
    [[nodiscard]] Delta slice(qsizetype offset, qsizetype length) const;
    // Sets (or, for a null value, removes) the given keys over a range.
    void format(qsizetype offset, qsizetype length, const Json &changes);
    // Gives a range the attribute runs of `pattern` (same length), as a format's inverse does.
    void restoreAttributes(qsizetype offset, const Delta &pattern);
    // The attributes in force just before an offset (what typed text takes on).
    [[nodiscard]] Attributes attributesAt(qsizetype offset) const;

    void append(TextRun run);
    // Room for this many runs in all, for a reader that knows about how many it will append.
    void reserve(std::size_t runs) { m_runs.reserve(runs); }
    friend bool operator==(const Delta &a, const Delta &b);

private:
    // Splits the run holding `offset` so that a run starts there; returns that run's index.
    std::size_t splitAt(qsizetype offset);
    void mergeAround(std::size_t from, std::size_t to);
    void checkRange(qsizetype offset, qsizetype length) const;

    std::vector<TextRun> m_runs;
    qsizetype m_length = 0;
};

} // namespace editor::document
