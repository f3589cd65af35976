#pragma once
// The library is built with hidden visibility; only what carries this is exported.

#define VARNOSET_APP_EXPORT __attribute__((visibility("default")))
