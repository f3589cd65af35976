#pragma once
// One link of the client's interceptor chain. Request steps run first to last before sending,
// reply steps first to last on a success, error steps first to last on a failure.
//
// A request step passes the request on, answers it (the reply goes straight to the caller) or
// fails it. Its failure skips every error step, except a cancel-kind error or one failed with
// callFollowingErrorSteps, which go through all error steps from the first.
// A reply step passes the reply on, answers (skipping the later reply steps) or fails (straight
// to the caller unless callFollowingErrorSteps).
// An error step passes the error on, answers with a reply (straight to the caller) or fails,
// which skips the remaining error steps unless the error is of the cancel kind.

#include "app/core/api/http_types.h"

#include <QCoroTask>

#include <optional>

namespace api {

enum class StepAction { next, answer, fail };

struct RequestStep final {
    StepAction action = StepAction::next;
    std::optional<ApiRequest> request;
    std::optional<ApiResponse> response;
    std::optional<HttpError> error;
    bool callFollowingErrorSteps = false;

    static RequestStep next(ApiRequest request);
    static RequestStep answer(ApiResponse response);
    static RequestStep fail(HttpError error, bool callFollowingErrorSteps = false);
};

struct ReplyStep final {
    StepAction action = StepAction::next;
    std::optional<ApiResponse> response;
    std::optional<HttpError> error;
    bool callFollowingErrorSteps = false;

    static ReplyStep next(ApiResponse response);
    static ReplyStep answer(ApiResponse response);
    static ReplyStep fail(HttpError error, bool callFollowingErrorSteps = false);
};

struct ErrorStep final {
    StepAction action = StepAction::next;
    std::optional<ApiResponse> response;
    std::optional<HttpError> error;

    static ErrorStep next(HttpError error);
    static ErrorStep answer(ApiResponse response);
    static ErrorStep fail(HttpError error);
};

// Steps take their values by value: they are coroutines, and nothing of the caller's may be
// referenced across a suspension. The defaults pass everything on.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<RequestStep> onRequest(ApiRequest request);
    virtual QCoro::Task<ReplyStep> onResponse(ApiResponse response);
    virtual QCoro::Task<ErrorStep> onError(HttpError error);
};

} // namespace api
