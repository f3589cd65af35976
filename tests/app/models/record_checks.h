#pragma once
// Checks shared by the record tests.

#include "app/models/record.h"
#include "app/models/record_text.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace record_checks {

// The two text readers agree on the text: the same record, or the same error (the on-demand
// reader declining). `mustVouch`: a valid record the on-demand reader has to read itself.
template<typename R>
void expectReadersAgree(std::string_view text, bool mustVouch)
{
    const std::optional<R> fast = models::readers::onDemand<R>(text);
    std::optional<R> tree;
    QString treeError;
    try {
        tree = models::readers::tree<R>(text);
    } catch (const models::RecordReadError &e) {
        treeError = e.message();
    }
    if (tree) {
        if (mustVouch)
            EXPECT_TRUE(fast) << R::kRecordName << ": the on-demand reader declined " << text;
        if (fast) {
            EXPECT_EQ(*fast, *tree) << R::kRecordName << ": " << text;
            // Equal is not enough: a record writes back what it read.
            EXPECT_EQ(models::encode(*fast), models::encode(*tree)) << R::kRecordName << ": " << text;
        }
    } else {
        EXPECT_FALSE(fast) << R::kRecordName << ": read what the tree reader refused: " << text;
        QString error;
        EXPECT_FALSE(models::tryDecode<R>(text, &error));
        EXPECT_EQ(error.toStdString(), treeError.toStdString()) << R::kRecordName;
    }
}

// fromJson of a value, with the two text readers held to the same answer on its text. Where the
// tree reader reads it without dropping anything (no log line), the on-demand reader must read
// it itself.
template<typename R>
std::optional<R> tryReadBoth(const models::Json &json, QString *error = nullptr)
{
    std::optional<R> record;
    bool dropped = false;
    {
        toolkit::log::Capture log;
        record = models::tryFromJson<R>(json, error);
        dropped = !log.lines().isEmpty();
    }
    expectReadersAgree<R>(json.dump(), record && !dropped);
    return record;
}

template<typename R>
R readBoth(const models::Json &json)
{
    QString error;
    std::optional<R> record = tryReadBoth<R>(json, &error);
    if (!record)
        throw models::RecordReadError(error);
    return std::move(*record);
}

inline std::vector<std::string> keysOf(const models::Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Reads the server's object and writes it back: same keys, same order, same values; and what
// is written reads back into an equal record.
template<typename R>
R expectRoundTrip(const models::Json &server)
{
    const R record = models::fromJson<R>(server);
    expectReadersAgree<R>(server.dump(), true);
    const models::Json written = models::toJson(record);
    EXPECT_EQ(keysOf(written), keysOf(server)) << R::kRecordName;
    EXPECT_EQ(written, server) << R::kRecordName << ": " << written.dump();
    EXPECT_EQ(models::fromJson<R>(models::Json::parse(models::encode(record))), record)
        << R::kRecordName;
    return record;
}

template<typename R>
R roundTrip(std::string_view text)
{
    return expectRoundTrip<R>(models::Json::parse(text));
}

// A required key that is missing, null or of another JSON type fails the whole read.
template<typename R>
void expectRequired(const models::Json &full, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        for (const models::Json &bad :
             {models::Json(nullptr), models::Json(42), models::Json::array()}) {
            models::Json object = full;
            object[key] = bad;
            expectReadersAgree<R>(object.dump(), false);
            EXPECT_FALSE(models::tryFromJson<R>(object))
                << R::kRecordName << "." << key << " = " << bad.dump();
        }
        models::Json object = full;
        object.erase(key);
        expectReadersAgree<R>(object.dump(), false);
        EXPECT_FALSE(models::tryFromJson<R>(object)) << R::kRecordName << "." << key << " missing";
    }
}

} // namespace record_checks
