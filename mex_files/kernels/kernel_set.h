// The kernel set: small single-precision matrix and vector operations with
// status codes and per-processor variants. Callers select the processor slot
// at the start of every entry call, before any operation runs.
#pragma once

#include "data_cache_size.h"
#include "kernel_status.h"
#include "matrix_moves.h"
#include "matrix_products.h"
#include "processor_slot.h"
#include "vector_ops.h"
