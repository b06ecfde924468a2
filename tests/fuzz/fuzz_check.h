#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property ends the run with a message, as a crash would: libFuzzer keeps the
// input, and the regression run fails.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
