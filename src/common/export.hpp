#pragma once
// Marks a procedure that another library of the suite (or a caller) reaches by
// name: C linkage, default visibility. Everything else stays hidden.
#define ENTHALPIX_EXPORT extern "C" __attribute__((visibility("default")))
