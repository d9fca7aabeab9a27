#include "upper/view.h"

#include "lower/store.h"
