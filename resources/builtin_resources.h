#pragma once
// The table of every built-in asset, embedded by the build.
#include "platform/resources.h"

ResourceTable BuiltinResources();
