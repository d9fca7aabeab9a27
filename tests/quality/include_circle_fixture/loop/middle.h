#pragma once
#include "loop/bottom.h"
