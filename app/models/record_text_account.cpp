// The on-demand text readers of chat, the account, the app version and kept screen state
// (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/action_permission.h"
#include "app/models/app_version.h"
#include "app/models/auth.h"
#include "app/models/chat.h"
#include "app/models/user.h"
#include "app/models/view_state.h"

using namespace models;

// Builds, for each type named, the bodies of four readers: one record, a list, the members of an
// object, and a list with its elements' texts. record_text.h only declares these templates, so a
// caller that includes just that header compiles without a line here but links only if some group
// file has one for its type. The lines do not depend on each other's order.
MODELS_DEFINE_TEXT_READER(ActionPermission);
MODELS_DEFINE_TEXT_READER(AppVersionInfo);
MODELS_DEFINE_TEXT_READER(AuthResponse);
MODELS_DEFINE_TEXT_READER(AuthState);
MODELS_DEFINE_TEXT_READER(GoogleSignInResult);
MODELS_DEFINE_TEXT_READER(ChatMessage);
MODELS_DEFINE_TEXT_READER(ChatSession);
MODELS_DEFINE_TEXT_READER(ToolCallState);
// A nested type is written with its enclosing type, because the macro expands at global scope,
// where the using-directive above makes only the outer name visible.
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::MessageSaved);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::ToolCallStart);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::ToolApprovalRequired);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::ToolCallResult);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::ToolLimitReached);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::ContentDelta);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::MessageComplete);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::Error);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::SessionInfo);
MODELS_DEFINE_TEXT_READER(ChatStreamEvent::PersonaDetected);
MODELS_DEFINE_TEXT_READER(SessionSummary);
MODELS_DEFINE_TEXT_READER(User);
MODELS_DEFINE_TEXT_READER(GoalCelebration);
MODELS_DEFINE_TEXT_READER(InScreenFindState);
MODELS_DEFINE_TEXT_READER(MemoriesHistoryState);
MODELS_DEFINE_TEXT_READER(OnboardingState);
