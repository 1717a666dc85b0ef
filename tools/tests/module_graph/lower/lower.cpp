// Goes up a layer: what the check exists to refuse.
#include "upper/internal.h"
