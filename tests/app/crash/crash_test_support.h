/*
 * Helpers shared by the crash tests: they build errors and options to feed the reporter, then
 * list, read and check the files it wrote. Reports (.json) and crash files (.raw) share one folder
 * and are told apart by extension alone. The checks use EXPECT, so a bad file marks the test as
 * failed without stopping it.
 */
#pragma once
// Reading back what the crash reporter wrote to its folder.

#include "app/core/api/api_error.h"
#include "app/crash/crash_reporting.h"
#include "toolkit/json/json.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

// Makes failed comparisons print readable text. GoogleTest finds it by argument lookup, so it has
// to be in QString's own namespace, the global one.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace crash_test {

using toolkit::json::Json;

inline const QString kId = QStringLiteral("3f2b6c1e-8a4d-4e2f-9b7a-1c2d3e4f5a6b");

inline api::ApiRequestError apiError(std::optional<int> status, QString message,
                                     bool circuitOpen = false)
{
    api::ApiRequestError::Fields fields;
    fields.statusCode = status;
    fields.message = std::move(message);
    fields.isServiceUnavailable = circuitOpen;
    return api::ApiRequestError(std::move(fields));
}

// The application's options, writing to the folder and posting nowhere.
inline crash::CrashOptions localOptions(const QString &folder)
{
    crash::CrashOptions options = crash::defaultCrashOptions();
    options.dsn.clear();
    options.reportFolder = folder;
    return options;
}

inline QStringList reportFiles(const QString &folder)
{
    // Sorted by name, and readReports takes its order from this. A missing folder gives an empty
    // list.
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

inline QStringList crashFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.raw")}, QDir::Files, QDir::Name);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The written reports, oldest first.
inline std::vector<Json> readReports(const QString &folder)
{
    std::vector<Json> reports;
    for (const QString &name : reportFiles(folder)) {
        const auto parsed = toolkit::json::tryParse(fileBytes(folder + QLatin1Char('/') + name));
        // An unreadable report fails the test but is skipped, so the result can be shorter than
        // the file list.
        EXPECT_TRUE(parsed) << name.toStdString();
        if (parsed)
            reports.push_back(*parsed);
    }
    return reports;
}

inline std::string exceptionValue(const Json &report)
{
    return report["exception"]["values"][0]["value"].get<std::string>();
}

// No report in the folder holds a query, a fragment or a UUID anywhere in its text.
inline void expectNothingIdentifying(const QString &folder)
{
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : reportFiles(folder)) {
        const QString text = QString::fromUtf8(fileBytes(folder + QLatin1Char('/') + name));
        // The whole file text is searched, so even a harmless question mark or a "#0" in a stack
        // trace would fail. An empty folder passes, so callers check the number of reports first.
        EXPECT_FALSE(text.contains(QLatin1Char('?'))) << name.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('#'))) << name.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(uuid.match(text).hasMatch()) << name.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace crash_test
