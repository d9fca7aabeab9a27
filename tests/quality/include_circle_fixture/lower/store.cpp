#include "lower/store.h"

#include "upper/view.h"
