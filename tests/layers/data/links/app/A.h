// Uses engine/ without a link to it.
#pragma once

#include "engine/E.h"
