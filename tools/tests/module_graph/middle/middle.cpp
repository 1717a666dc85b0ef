// Past the door of a module below.
#include "lower/private.h"
#include "w32/nothing.h"
