#pragma once
// The other app's CSV export read into typed rows, and what the mapping needs of a row: its
// stable outside id, a checklist's items and the check of its kind. Pure functions of the text;
// findings that do not stop the import go to the caller's warning sink, in the order met.

#include "app/models/enums/tick_tick_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace data_import {

// The file cannot be used at all (no header, a required column missing).
class TickTickParseException final : public std::runtime_error {
public:
    explicit TickTickParseException(const QString &message);
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One finding of the preview.
struct ImportWarning {
    QString code;
    QString message;
    std::optional<QString> subject;

    bool operator==(const ImportWarning &) const = default;
};
using WarningSink = std::function<void(ImportWarning)>;

using models::TickTickKind;

// One data record; every text is the cell as read (untrimmed), empty when the column is absent or
// the record shorter.
struct TickTickRow {
    QString folderName;
    QString listName;
    QString title;
    TickTickKind kind = TickTickKind::text;
    QStringList tags;
    QString content;
    QString startDate;
    QString dueDate;
    QString reminder;
    QString repeat;
    int priority = 0;
    int status = 0;
    QString createdTime;
    QString completedTime;
    QString timezone;
    bool isAllDay = false;
    QString columnName;
    QString taskId;
    QString parentId;
    bool isFloating = false;
    QString viewMode;
    // The Kind cell as read, for the kind check and the fingerprint.
    QString kindText;

    bool operator==(const TickTickRow &) const = default;
};

struct ImportChecklistItem {
    QString text;
    QString externalId;

    bool operator==(const ImportChecklistItem &) const = default;
};

struct ChecklistSplit {
    std::optional<QString> description;
    QList<ImportChecklistItem> items;
};

inline constexpr char kNoHeaderMessage[] =
    "No TickTick CSV header record found (expected a record whose first column is \"Folder Name\", is "
    "this a TickTick export?)";

// The whole file's text, decoded; its rows in file order. Throws TickTickParseException.
[[nodiscard]] QList<TickTickRow> readTickTickCsv(const QString &text);

// CR LF, then every lone CR, as LF.
[[nodiscard]] QString normaliseLineEnds(QString text);

// 16 lower-case hex digits of the SHA-256 over "<UTF-16 length>:<segment>" for every segment; the
// server stores ids made with it, so the encoding is fixed.
[[nodiscard]] QString importDigest(const QStringList &segments);

// Each row's external id, by position; rows alike on the id's fields get "-2", "-3"… in the order
// of their whole contents, whatever their order in the file.
[[nodiscard]] QStringList assignRowExternalIds(const QList<TickTickRow> &rows, const WarningSink &warn);

// A checklist row's description (the lines before its first item) and its items.
[[nodiscard]] ChecklistSplit splitChecklist(const TickTickRow &row, const QString &externalId, const WarningSink &warn);

// Warns about a Kind cell that is none of the three known words.
void checkKind(const TickTickRow &row, const WarningSink &warn);

// The import's white space: TAB to CR, the Unicode spaces and separators, and U+FEFF.
[[nodiscard]] bool isImportWhiteSpace(QChar c);
[[nodiscard]] QString trimImportWhiteSpace(QStringView text);

} // namespace data_import
