#pragma once
// Checks shared by the record tests.

#include "app/models/record.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace record_checks {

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
            EXPECT_FALSE(models::tryFromJson<R>(object))
                << R::kRecordName << "." << key << " = " << bad.dump();
        }
        models::Json object = full;
        object.erase(key);
        EXPECT_FALSE(models::tryFromJson<R>(object)) << R::kRecordName << "." << key << " missing";
    }
}

} // namespace record_checks
