// Arbitrary bytes into the JSON readers of the records that come from the server. A read may
// fail, but must never crash, leak or trip a sanitizer; what reads must write, print and hash.
#include "app/models/chat.h"
#include "app/models/habit.h"
#include "app/models/note.h"
#include "app/models/task.h"

#include <cstdint>

namespace {

template<typename R>
void exercise(const models::Json &json)
{
    if (auto record = models::tryFromJson<R>(json)) {
        const models::Json written = models::toJson(*record);
        (void)models::toString(*record);
        (void)models::hashRecord(*record);
        // What a record writes, it reads back equal.
        auto again = models::tryFromJson<R>(written);
        if (!again || !(*again == *record))
            __builtin_trap();
    }
}

void readStreamEvent(const models::Json &json)
{
    try {
        const auto event = models::ChatStreamEvent::fromJson(json);
        (void)models::toString(event);
        (void)models::hashRecord(event);
        if (!(event == event))
            __builtin_trap();
    } catch (const models::RecordReadError &) {
    }
}

void readAll(const models::Json &json)
{
    exercise<models::Task>(json);
    exercise<models::Note>(json);
    exercise<models::Habit>(json);
    readStreamEvent(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = toolkit::json::tryParse(
        std::string_view(reinterpret_cast<const char *>(data), size));
    if (!json)
        return 0;
    readAll(*json);
    if (json->is_array())
        for (const auto &element : *json)
            readAll(element);
    return 0;
}
