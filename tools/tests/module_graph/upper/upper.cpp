#include "lower/internal.h"
