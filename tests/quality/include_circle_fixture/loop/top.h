#pragma once
#include "loop/middle.h"
