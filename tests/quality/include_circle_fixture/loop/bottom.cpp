#include "loop/bottom.h"

#include "loop/top.h"
