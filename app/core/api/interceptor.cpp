/*
 * Builds the results by which an interceptor tells the chain how to go on: each factory sets the
 * action and fills only the member that belongs to it. The default steps of Interceptor hand their
 * value on through next(), so a subclass overrides just the phases it cares about.
 */
#include "app/core/api/interceptor.h"

namespace api {

RequestStep RequestStep::next(ApiRequest request)
{
    RequestStep step;
    // The action keeps its default, StepAction::next; the same holds for the other two next()
    // factories.
    step.request = std::move(request);
    return step;
}

RequestStep RequestStep::answer(ApiResponse response)
{
    RequestStep step;
    step.action = StepAction::answer;
    step.response = std::move(response);
    return step;
}

RequestStep RequestStep::fail(HttpError error, bool callFollowingErrorSteps)
{
    RequestStep step;
    step.action = StepAction::fail;
    step.error = std::move(error);
    // Only carried here, for the code that runs the chain to read.
    step.callFollowingErrorSteps = callFollowingErrorSteps;
    return step;
}

ReplyStep ReplyStep::next(ApiResponse response)
{
    ReplyStep step;
    step.response = std::move(response);
    return step;
}

ReplyStep ReplyStep::answer(ApiResponse response)
{
    ReplyStep step;
    step.action = StepAction::answer;
    step.response = std::move(response);
    return step;
}

ReplyStep ReplyStep::fail(HttpError error, bool callFollowingErrorSteps)
{
    ReplyStep step;
    step.action = StepAction::fail;
    step.error = std::move(error);
    step.callFollowingErrorSteps = callFollowingErrorSteps;
    return step;
}

ErrorStep ErrorStep::next(HttpError error)
{
    ErrorStep step;
    step.error = std::move(error);
    return step;
}

ErrorStep ErrorStep::answer(ApiResponse response)
{
    ErrorStep step;
    step.action = StepAction::answer;
    step.response = std::move(response);
    return step;
}

// Takes no callFollowingErrorSteps, unlike the other two: the kind of the error alone decides
// whether later error steps run.
ErrorStep ErrorStep::fail(HttpError error)
{
    ErrorStep step;
    step.action = StepAction::fail;
    step.error = std::move(error);
    return step;
}

QCoro::Task<RequestStep> Interceptor::onRequest(ApiRequest request)
{
    co_return RequestStep::next(std::move(request));
}

QCoro::Task<ReplyStep> Interceptor::onResponse(ApiResponse response)
{
    co_return ReplyStep::next(std::move(response));
}

QCoro::Task<ErrorStep> Interceptor::onError(HttpError error)
{
    co_return ErrorStep::next(std::move(error));
}

} // namespace api
