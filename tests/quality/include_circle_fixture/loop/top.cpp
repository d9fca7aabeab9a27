#include "loop/top.h"
