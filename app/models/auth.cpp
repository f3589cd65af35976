#include "app/models/auth.h"

MODELS_DEFINE_RECORD(models::AuthResponse);
MODELS_DEFINE_RECORD(models::GoogleSignInResult);
template QString models::toString<models::AuthState>(const models::AuthState &);
template std::size_t models::hashRecord<models::AuthState>(const models::AuthState &);

namespace models {

AuthState AuthState::copyWith(const AuthStateChange &change) const
{
    AuthState copy = *this;
    if (change.user)
        copy.user = change.user;
    if (change.accessToken)
        copy.accessToken = change.accessToken;
    if (change.refreshToken)
        copy.refreshToken = change.refreshToken;
    return copy;
}

} // namespace models
