#pragma once
#include "engine/E.h"
